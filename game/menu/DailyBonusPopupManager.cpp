#include "game/menu/DailyBonusPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"

namespace cb {

int DailyBonusPopupManager::ReturnProbability(float r) {
    if (r < 0.7f) return 1;
    if (r < 0.9f) return 2;
    return 3;
}

void DailyBonusPopupManager::GenerateGifts(const std::string&) {
    Context& c = ctx();
    PlayerPrefs& p = c.prefs();
    PlaySound(get_items);
    int n = p.GetInt(CDefine::DAILY_BONUS_NAME, -1);
    int q = 0;
    if (n >= 1 && n <= 3) {
        q = p.GetInt(CDefine::DAILY_BONUS_VALUE, 1);
        if (q < 1 || q > 3) {
            c.log.Warn(std::string("stored ") + CDefine::DAILY_BONUS_VALUE + " = " + std::to_string(q) +
                       " is no bonus quantity: read as 1");
            q = 1;
        }
    } else {
        // Nothing drawn yet, or a stored number that is no item: draw now and
        // keep it until it is claimed.
        if (n != -1)
            c.log.Warn(std::string("stored ") + CDefine::DAILY_BONUS_NAME + " = " + std::to_string(n) +
                       " is no item: drawn anew");
        n = c.random.Range(1, 4);
        q = ReturnProbability(c.random.Range(0.0f, 1.0f));
        p.SetInt(CDefine::DAILY_BONUS_NAME, n);
        p.SetInt(CDefine::DAILY_BONUS_VALUE, q);
    }
    i_itemNumber = n;
    i_itemCount = q;
    ShowDrawn();
}

void DailyBonusPopupManager::ConfirmButtonAction() {
    Context& c = ctx();
    // The grant, the time of the claim and the end of the drawn bonus are
    // written in one frame, so they reach the store together.
    GrantItem(c, i_itemNumber, i_itemCount);
    RefreshItemButtons(c);
    CDefine::SaveCurrentTime(c, CDefine::LAUNCH_TIME, c.Now());
    if (MenuController* m = menuController.get()) m->HideMyPopup(CDefine::DAILY_BONUS_POPUP);
    i_itemNumber = 0;
    i_itemCount = 0;
    c.prefs().SetInt(CDefine::DAILY_BONUS_NAME, -1);
}

}  // namespace cb
