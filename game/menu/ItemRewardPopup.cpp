/*
 * Turns a drawn item number and quantity into the popup's picture and text, and into stored
 * counts. Awake finds the widgets and the menu controller; a derived popup then sets the two drawn
 * fields before it calls ShowDrawn. On confirmation it calls GrantItem first and
 * RefreshItemButtons after, so that the buttons are refreshed with the new count already stored.
 */
#include "game/menu/ItemRewardPopup.h"

#include <algorithm>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/CPrefs.h"
#include "game/play/InGameManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

void ItemRewardPopup::Awake() {
    // A missing child leaves its handle empty, and ShowDrawn skips that part.
    if (GameObject* d = gameObject()->FindChild(CDefine::DESCRIPTION_TEXT))
        descriptionTxt = Handle<Text>(d->GetComponent<Text>());
    if (GameObject* i = gameObject()->FindChild(CDefine::ITEM_IMAGE))
        itemImage = Handle<Image>(i->GetComponent<Image>());
    if (GameObject* m = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER))
        menuController = Handle<MenuController>(m->GetComponent<MenuController>());
}

std::string ItemRewardPopup::ReturnItemKey(int itemNumber) {
    switch (itemNumber) {
        case 1: return CDefine::UNDO_ITEM_KEY;
        case 2: return CDefine::REMOVE_ITEM_KEY;
        case 3: return CDefine::UPGRADE_ITEM_KEY;
        default: return "Error Occured";
    }
}

bool ItemRewardPopup::GrantItem(Context& ctx, int itemNumber, int count) {
    // The zeros left by a confirmed popup stop here, so a repeated press stores nothing. The check
    // also keeps the error text of ReturnItemKey from becoming a storage key.
    if (itemNumber < 1 || itemNumber > 3 || count <= 0) return false;
    const std::string key = ReturnItemKey(itemNumber);
    // Both within the count's ceiling, so the sum stays an int; the ceiling
    // applies again when it is stored.
    const int have = CPrefs::LoadItemCount(ctx, key);
    CPrefs::SaveItemWithKey(ctx, key, have + std::min(count, CDefine::MAX_ITEM_COUNT));
    return true;
}

std::string ItemRewardPopup::Describe(Context& ctx, int itemNumber, int count) {
    const std::string name = CLanguageControl::GetText(ctx, CDefine::ReturnItemCode(itemNumber));
    const std::string unit = CLanguageControl::GetText(ctx, TextCode::DAILY_BONUS_GOT);
    const std::string q = std::to_string(count);
    const std::string lang = CLanguageControl::GetLanguageString(ctx);
    if (lang == CLanguageControl::kKorean) return name + " " + q + unit;
    if (lang == CLanguageControl::kJapanese) return name + q + unit;
    // No space is added between unit and number here, so any gap has to come from the translated
    // text itself.
    return unit + q + " " + name;
}

void ItemRewardPopup::RefreshItemButtons(Context& ctx) {
    // Without a board manager the refresh is skipped; the stored counts are unaffected.
    if (InGameManager* g = InGameManager::Board(ctx).manager.get()) {
        g->InitializeItemButtons();
        g->SetItemValueOnButtons();
    }
}

void ItemRewardPopup::ShowDrawn() {
    Context& c = ctx();
    if (Text* t = descriptionTxt.get()) {
        t->text = Describe(c, i_itemNumber, i_itemCount);
        LanguageCode::ApplyFont(c, t);
    }
    // Item 1 uses index 0 and item 3 index 2; any other number keeps the previous picture instead
    // of indexing outside the array.
    if (Image* img = itemImage.get(); img && i_itemNumber >= 1 && i_itemNumber <= 3) {
        img->sprite = itemSpriteArray[static_cast<size_t>(i_itemNumber - 1)];
        img->color = {1, 1, 1, 1};
    }
    RefreshItemButtons(c);
}

void ItemRewardPopup::PlaySound(const std::string& clip) {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(clip, 1);
}

}  // namespace cb
