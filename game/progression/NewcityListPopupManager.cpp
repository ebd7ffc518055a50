/*
 * Lists every city as a clickable row and restyles the rows each time the popup is enabled. The
 * rows are built once on waking, and a click passes the row's index to the menu controller.
 * Enabling first clears the new-city mark, then has the menu refresh its notification, then
 * redraws each row from the stored city status and the current city number.
 */
#include "game/progression/NewcityListPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/progression/CityRowManager.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/LanguageCode.h"

namespace cb {

namespace {
// Looked up afresh at each use; null when no tagged object exists or it lacks the component, so
// callers must check.
MenuController* Menu(Context& c) {
    GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER);
    return o ? o->GetComponent<MenuController>() : nullptr;
}
}  // namespace

void NewcityListPopupManager::Awake() {
    if (isLoadedData) return;
    isLoadedData = true;
    Context& c = ctx();
    GameObject* content = contentTf.get();
    if (!content || !cityRowObj) return;
    const int count = StageDataManager::StageCount(c);
    for (int i = 0; i < count; ++i) {
        GameObject* row = cityRowObj(c, content, i, count);
        if (!row) continue;
        row->name = std::to_string(i);
        if (auto* b = row->GetComponent<Button>()) {
            // Drops listeners the row came with, so a click selects the city once and plays one
            // touch sound.
            b->RemoveAllListeners();
            // The button keeps this raw pointer, so the context must outlive the rows.
            Context* cp = &c;
            b->AddListener([cp, i] {
                if (MenuController* m = Menu(*cp)) {
                    m->PlayTouchSound();
                    m->SelectCityOnTheList(i);
                }
            });
        }
    }
}

void NewcityListPopupManager::OnEnable() {
    // The mark is cleared before the menu updates, so that the update can see the new state.
    HideNewMarksOnMapButton();
    if (MenuController* m = Menu(ctx())) m->UpdateNewCityNotification();
    UpdateUnlockedCityList();
}

void NewcityListPopupManager::HideNewMarksOnMapButton() {
    Context& c = ctx();
    // Only states of 2 or more are reset: 3 becomes -1, while 1 or -1 stays as it is.
    if (StageDataManager::ReadUnlockState(c) >= 2) StageDataManager::WriteUnlockState(c, -1);
}

void NewcityListPopupManager::UpdateUnlockedCityList() {
    Context& c = ctx();
    GameObject* content = contentTf.get();
    if (!content) return;
    const int current = StageDataManager::Data(c).i_currentStageDataNumber;
    for (size_t k = 0; k < content->childCount(); ++k) {
        GameObject* row = content->child(k);
        auto* rm = row->GetComponent<CityRowManager>();
        if (!rm) continue;
        const int i = static_cast<int>(k);
        const std::string status = StageDataManager::ReadStatus(c, i, CDefine::STAGE_LOCKED);
        Text* name = rm->stageNameText.get();
        Image* icon = rm->cityStatusImage.get();
        Image* under = rm->cityUnderbarImage.get();
        auto* button = row->GetComponent<Button>();
        auto* back = row->GetComponent<Image>();
        if (name) {
            name->text = ProgressionTexts::CityRowName(c, i);
            LanguageCode::ApplyFont(c, name);
        }
        std::string sprite;
        float size = kNameSize;
        Color color{0, 0, 0, 1};
        bool bold = false;
        // Tested before the status, so the city being played gets the playing icon whatever status
        // is stored for it.
        if (i == current) {
            sprite = playingIconSprite;
            size = kCurrentNameSize;
            bold = true;
        } else if (status == CDefine::STAGE_INPROGRESS) {
            sprite = inProgressIconSprite;
            color = {60.0f / 255, 60.0f / 255, 60.0f / 255, 1};
            bold = true;
        } else if (status == CDefine::STAGE_LOCKED) {
            sprite = lockedIconSprite;
            color = {0.5f, 0.5f, 0.5f, 1};
        } else {
            // Any status other than in progress or locked ends up here and shows as complete.
            sprite = completeIconSprite;
        }
        if (icon) icon->sprite = sprite;
        if (name) {
            name->fontSize = size;
            name->color = color;
            name->bold = bold;
        }
        // Both outcomes are written on every pass, so a row that was current at an earlier opening
        // loses its line and gets its background back.
        if (under) under->color = {1, 1, 1, i == current ? 1.0f : 0.0f};
        // The city being played cannot be picked, and its row stands clear.
        if (button) button->interactable = i != current;
        if (back) back->color.a = i == current ? 0.0f : 1.0f;
    }
}

}  // namespace cb
