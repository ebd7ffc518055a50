/*
 * Draws an item and a quantity at each opening, holds them in the inherited fields while the popup
 * shows them, and on confirmation grants them, clears them and closes the popup.
 */
#include "game/menu/GetGiftPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"

namespace cb {

int GetGiftPopupManager::ReturnProbability(float r) {
    // Cumulative bounds: 0.59 gives 1, 0.6 gives 2, and 0.95 gives 3.
    if (r < 0.6f) return 1;
    if (r < 0.9f) return 2;
    return 3;
}

void GetGiftPopupManager::GenerateGifts(const std::string&) {
    Context& c = ctx();
    PlaySound(get_items);
    i_itemNumber = c.random.Range(1, 4);
    i_itemCount = ReturnProbability(c.random.Range(0.0f, 1.0f));
    ShowDrawn();
}

void GetGiftPopupManager::ConfirmButtonAction() {
    Context& c = ctx();
    // Granted once: a second press before the popup has closed finds nothing drawn.
    GrantItem(c, i_itemNumber, i_itemCount);
    i_itemNumber = 0;
    i_itemCount = 0;
    RefreshItemButtons(c);
    if (MenuController* m = menuController.get()) m->HideMyPopup(CDefine::GIFT_POPUP);
}

}  // namespace cb
