/*
 * Fills the popup for a reached target and turns its two buttons into menu actions. Awake finds
 * the widgets by name and records the template look of the stay button, which ShowNewCity needs to
 * undo its last-city styling, so Awake has to run first. ShowNewCity settles which city is
 * announced and keeps it in i_announcedStageNo, from where NextStageButtonAction hands it to the
 * menu. Both answers go through SaveUnlockNewCity before the menu is asked to do anything.
 */
#include "game/progression/NewcityUnlockPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
// The label is taken to be the button's first child. A null button or a missing child gives null,
// so callers can pass an unresolved button and need only test the result.
Text* LabelOf(Button* b) {
    GameObject* o = b ? b->gameObject()->child(0) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}
}  // namespace

void NewcityUnlockPopupManager::Awake() {
    GameObject* self = gameObject();
    auto find = [&](const char* name) { return self->FindChild(name); };
    if (GameObject* o = find("Next Button")) nextButton = Handle<Button>(o->GetComponent<Button>());
    if (GameObject* o = find(CDefine::STAY_BUTTON)) stayButton = Handle<Button>(o->GetComponent<Button>());
    if (GameObject* o = find(CDefine::TITLE_TEXT)) titleTxt = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = find(CDefine::DESCRIPTION_TEXT)) descriptionTxt = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = find("Brick Image")) brickImage = Handle<Image>(o->GetComponent<Image>());
    if (Button* b = stayButton.get()) {
        // Read before ShowNewCity can recolour the face; a later value might already be the
        // last-city colour.
        if (auto* face = b->gameObject()->GetComponent<Image>()) stayFace_ = face->color;
        if (Text* t = LabelOf(b)) labelSize_ = t->fontSize;
    }
    // The listeners hold a handle and test it at each press instead of keeping a raw this pointer.
    Handle<NewcityUnlockPopupManager> me(this);
    if (Button* b = stayButton.get())
        b->AddListener([me] {
            if (auto* m = me.get()) m->ConfirmButtonAction();
        });
    if (Button* b = nextButton.get())
        b->AddListener([me] {
            if (auto* m = me.get()) m->NextStageButtonAction();
        });
}

MenuController* NewcityUnlockPopupManager::Menu() {
    GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER);
    return o ? o->GetComponent<MenuController>() : nullptr;
}

// Every property that differs after the last city is set in both cases, so a popup shown again
// carries nothing over from its previous opening.
void NewcityUnlockPopupManager::ShowNewCity() {
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    MenuController* m = Menu();
    // The city the unlock opened; the menu remembers it from the unlock, so a
    // city picked in the list meanwhile changes nothing here.
    i_announcedStageNo = m && m->i_announcedStageNo >= 0 ? m->i_announcedStageNo : d.i_nextStageDataNumber;
    // This is the target of the city being played, not of the one announced: the title and the
    // brick picture speak of what was just reached.
    const int level = StageDataManager::ReturnTargetLevel(c);
    if (AudioPlayer* a = AudioPlayer::Shared(c)) {
        a->PlayInstance(new_city_claps, 1);
        a->PlayInstance(new_city_fireworks, 1);
    }
    // Rows count from 0, so a number equal to the row count lies past the table. With 12 cities,
    // finishing row 11 announces 12, and no city is left to open.
    const bool last = i_announcedStageNo >= StageDataManager::StageCount(c);
    if (Text* t = titleTxt.get()) {
        t->text = ProgressionTexts::TargetReachedTitle(c, level);
        LanguageCode::ApplyFont(c, t);
    }
    if (Text* t = descriptionTxt.get()) {
        t->text = ProgressionTexts::NewCityDescription(c, i_announcedStageNo);
        LanguageCode::ApplyFont(c, t);
    }
    if (Image* img = brickImage.get()) {
        img->sprite = StageDataManager::ReturnSpriteImage(c, CDefine::ReturnLevelValue(level));
        img->color = {1, 1, 1, 1};
    }
    Button* next = nextButton.get();
    Button* stay = stayButton.get();
    if (next) next->interactable = !last;
    if (Text* t = LabelOf(next)) {
        t->text = CLanguageControl::GetText(c, last ? TextCode::LAST_CITY_NEXT : TextCode::NEW_CITY_GO);
        t->color = last ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
        LanguageCode::ApplyFont(c, t);
    }
    if (Image* face = next ? next->gameObject()->GetComponent<Image>() : nullptr)
        face->color.a = last ? 0.45f : 1.0f;
    if (Text* t = LabelOf(stay)) {
        t->text = CLanguageControl::GetText(c, last ? TextCode::LAST_CITY_STAY : TextCode::NEW_CITY_STAY);
        t->color = last ? Color{135.0f / 255, 135.0f / 255, 1, 1} : Color{1, 1, 1, 1};
        LanguageCode::ApplyFont(c, t);
    }
    // After the last city the one answer left stands out: its light blue
    // label on a deep face, both labels a size smaller so they fit one line.
    if (Image* face = stay ? stay->gameObject()->GetComponent<Image>() : nullptr)
        face->color = last ? Color{0.2f, 0.18f, 0.42f, 1} : stayFace_;
    // The size is worked out from the stored template size, not from the current one, so repeated
    // openings do not shrink the text further: 24 gives 17.28 each time.
    for (Button* b : {next, stay})
        if (Text* t = LabelOf(b)) t->fontSize = last ? labelSize_ * 0.72f : labelSize_;
}

void NewcityUnlockPopupManager::SaveUnlockNewCity() {
    Context& c = ctx();
    const int state = StageDataManager::ReadUnlockState(c);
    // States -1, 0 and 1 are left alone; 2 becomes 3, and WriteUnlockState stops the count at
    // kMaxUnlockState.
    if (state >= 2) StageDataManager::WriteUnlockState(c, state + 1);
}

void NewcityUnlockPopupManager::ConfirmButtonAction() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
    SaveUnlockNewCity();
    if (MenuController* m = Menu()) m->HideMyPopup(gameObject()->name);
}

void NewcityUnlockPopupManager::NextStageButtonAction() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
    SaveUnlockNewCity();
    // The answer is already counted at this point, even when no menu is found.
    MenuController* m = Menu();
    if (!m) return;
    // "Yes" on the question goes to the city this popup announced.
    m->i_selectedStageNo = i_announcedStageNo >= 0 ? i_announcedStageNo : StageDataManager::Data(ctx()).i_nextStageDataNumber;
    // The selected city is set before the question opens, so it is in place when the popup is
    // shown.
    m->ShowPopup(CDefine::GO_TO_NEW_CITY_POPUP);
}

}  // namespace cb
