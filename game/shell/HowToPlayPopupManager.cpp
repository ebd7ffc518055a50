/*
 * Runs a popup whose pages share one set of widgets, with the confirm button stepping through
 * them. Awake finds the widgets, stores the page texts and wires the button; ShowFirstPage then
 * resets the paging, both there and from OnEnable. Each press goes through ConfirmButtonAction,
 * which either has UpdateContents fill in the next page or asks the menu controller to hide the
 * popup. Between presses i_buttonIndex holds the page due next, not the one on screen.
 */
#include "game/shell/HowToPlayPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
// Gives an empty handle when the child or its component is missing; UpdateContents then skips that
// widget.
template <class T>
Handle<T> Part(GameObject* root, const char* name) {
    GameObject* o = root->FindChild(name);
    return Handle<T>(o ? o->GetComponent<T>() : nullptr);
}
}  // namespace

void HowToPlayPopupManager::Awake() {
    Context& c = ctx();
    GameObject* self = gameObject();
    const std::string clone = CDefine::CLONE;
    // The popup is later hidden by its object name, so the clone suffix has to go first.
    if (auto at = self->name.find(clone); at != std::string::npos) self->name.erase(at, clone.size());
    Menu();
    subTitleTxt = Part<Text>(self, "Sub Title Text");
    descriptionTxt = Part<Text>(self, CDefine::DESCRIPTION_TEXT);
    confirmText = Part<Text>(self, "Confirm Text");
    contentsImage = Part<Image>(self, "Contents Image");
    const int pages[][2] = {{TextCode::HOW_TO_PLAY_1_TITLE, TextCode::HOW_TO_PLAY_1_TEXT},
                            {TextCode::HOW_TO_PLAY_2_TITLE, TextCode::HOW_TO_PLAY_2_TEXT},
                            {TextCode::HOW_TO_PLAY_3_TITLE, TextCode::HOW_TO_PLAY_3_TEXT}};
    for (const auto& p : pages) {
        // The English wording serves as a key: UpdateContents looks it up again each time a page
        // is filled.
        s_tutorialSubTitles.push_back(CLanguageControl::EnglishText(c, p[0]));
        s_tutorialDescriptions.push_back(CLanguageControl::EnglishText(c, p[1]));
    }
    // A brick to drop, a bigger one from a merge, and the city's goal
    // building, in the current city's own art (filled at each showing).
    tutorialImages = {"", "", ""};
    // Every confirm button pages on, by the page due at the moment of the press.
    Handle<HowToPlayPopupManager> me(this);
    std::vector<GameObject*> stack{self};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& ch : o->children()) stack.push_back(ch.get());
        if (o->name != CDefine::CONFIRM_BUTTON) continue;
        if (auto* b = o->GetComponent<Button>()) {
            // Clearing first leaves one listener per button, so a press moves one page.
            b->RemoveAllListeners();
            b->AddListener([me] {
                if (HowToPlayPopupManager* h = me.get()) h->ConfirmButtonAction(h->i_buttonIndex);
            });
        }
    }
    if (self->activeInHierarchy()) ShowFirstPage();
}

void HowToPlayPopupManager::OnEnable() {
    // Before Awake has run there are no pages to show; Awake shows the first one itself.
    if (awoken()) ShowFirstPage();
}

void HowToPlayPopupManager::ShowFirstPage() {
    Context& c = ctx();
    if (tutorialImages.size() >= 3) {
        tutorialImages[0] = StageDataManager::ReturnSpriteImage(c, 4);
        tutorialImages[1] = StageDataManager::ReturnSpriteImage(c, 32);
        tutorialImages[2] = StageDataManager::ReturnSpriteImage(c, CDefine::ReturnLevelValue(StageDataManager::ReturnTargetLevel(c)));
    }
    i_buttonIndex = 0;
    // A single page says Close at once: its press closes the popup.
    UpdateContents(PageCount() > 1 ? "Next" : "Close");
    i_buttonIndex = 1;
}

void HowToPlayPopupManager::UpdateContents(const std::string& buttonText) {
    Context& c = ctx();
    // A negative index turns into a huge one here, so the single check below rejects both ends.
    const size_t i = static_cast<size_t>(i_buttonIndex);
    if (i >= tutorialImages.size()) return;
    auto set = [&](Handle<Text>& h, const std::string& s) {
        if (Text* t = h.get()) {
            t->text = s;
            LanguageCode::ApplyFont(c, t);
        }
    };
    if (i < s_tutorialSubTitles.size()) set(subTitleTxt, CLanguageControl::GetTextCode(c, s_tutorialSubTitles[i]));
    if (i < s_tutorialDescriptions.size()) set(descriptionTxt, CLanguageControl::GetTextCode(c, s_tutorialDescriptions[i]));
    if (Image* img = contentsImage.get()) {
        img->sprite = tutorialImages[i];
        img->color.a = img->sprite.empty() ? 0.0f : 1.0f;
    }
    set(confirmText, CLanguageControl::GetTextCode(c, buttonText));
}

// With three pages, the presses arrive with 1, 2 and 3: the first shows page 1 with "Next", the
// second page 2 with "Close", and the third hides the popup.
void HowToPlayPopupManager::ConfirmButtonAction(int i_index) {
    Context& c = ctx();
    if (AudioPlayer* a = AudioPlayer::Shared(c)) a->PlayInstance(item_touch_sound, 1);
    if (i_index >= PageCount()) {
        if (MenuController* m = Menu()) m->HideMyPopup(gameObject()->name);
        return;
    }
    // The page is filled before the index moves on, since UpdateContents reads i_buttonIndex.
    UpdateContents(i_buttonIndex + 1 == PageCount() ? "Close" : "Next");
    ++i_buttonIndex;
}

// Looks the controller up by tag while the handle is empty, and may return null.
MenuController* HowToPlayPopupManager::Menu() {
    if (!menuController)
        if (GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    return menuController.get();
}

}  // namespace cb
