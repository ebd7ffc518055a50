/*
 * Builds a scrolling list with one row for each building level, once, and afterwards only swaps
 * the row pictures as levels are reached. Waking finds the title, wires the confirm button and
 * builds the rows; each later refresh walks the same rows again. Confirming stores the reached
 * count and has the menu update its notification.
 */
#include "game/progression/NewBuildingPopupListManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/LanguageCode.h"

namespace cb {

void NewBuildingPopupListManager::Awake() {
    if (GameObject* o = gameObject()->FindChild(CDefine::TITLE_TEXT)) titleTxt = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = gameObject()->FindChild(CDefine::CONFIRM_BUTTON))
        if (auto* b = o->GetComponent<Button>()) {
            // The listener holds a handle, not a raw pointer, so a click does nothing if the
            // manager no longer resolves.
            Handle<NewBuildingPopupListManager> self(this);
            b->AddListener([self] {
                if (auto* m = self.get()) m->ConfirmButtonAction();
            });
        }
    LoadRows();
}

void NewBuildingPopupListManager::LoadRows() {
    // The flag is set before the checks below, so a first call without a content object or row
    // builder is not retried: both must be assigned before waking.
    if (isLoadedData) return;
    isLoadedData = true;
    Context& c = ctx();
    const int city = StageDataManager::Data(c).i_currentStageDataNumber;
    if (Text* t = titleTxt.get()) {
        t->text = ProgressionTexts::BuildingListTitle(c, city);
        LanguageCode::ApplyFont(c, t);
    }
    GameObject* content = contentTf.get();
    if (!content || !buildingRowObj) return;
    const int count = StageDataManager::ReturnMaxBuildingValue(c);
    for (int i = 0; i < count; ++i) {
        GameObject* row = buildingRowObj(c, content, i, count);
        if (!row) continue;
        row->name = std::to_string(i);
        if (GameObject* label = row->child(1))
            if (auto* t = label->GetComponent<Text>()) t->text = ProgressionTexts::BuildingRow(c, i + 1);
        SetRowImage(row, i);
    }
}

void NewBuildingPopupListManager::SetRowImage(GameObject* row, int i) {
    Context& c = ctx();
    GameObject* pic = row->child(0);
    Image* img = pic ? pic->GetComponent<Image>() : nullptr;
    if (!img) return;
    // Rows count from 0 and levels from 1, so row i stands for level i + 1. With 3 levels
    // unlocked, rows 0 to 2 show buildings and row 3 the placeholder.
    const bool reached = i < StageDataManager::Data(c).i_UnlockedBuildingNumber;
    img->sprite = reached ? StageDataManager::ReturnSpriteImage(c, CDefine::ReturnLevelValue(i + 1)) : noCitySprite;
    img->color = {1, 1, 1, 1};
}

void NewBuildingPopupListManager::UpdateUnlockedBuildingList() {
    GameObject* content = contentTf.get();
    if (!content) return;
    // A row's place among the children is taken as its index, so the content must hold nothing but
    // these rows, in level order.
    for (size_t i = 0; i < content->childCount(); ++i) SetRowImage(content->child(i), static_cast<int>(i));
}

void NewBuildingPopupListManager::ConfirmButtonAction() {
    // The popup's own confirm closes it (with the touch sound); here the
    // levels reached are marked as seen.
    Context& c = ctx();
    // Stored before the menu is told, so its update can already read the new count.
    c.prefs().SetInt(StageDataManager::ReturnBuildingKeyValue(c), StageDataManager::Data(c).i_UnlockedBuildingNumber);
    if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
        if (auto* m = o->GetComponent<MenuController>()) m->UpdateNewBuildingNotification();
}

}  // namespace cb
