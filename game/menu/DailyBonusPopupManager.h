#pragma once
#include "game/menu/ItemRewardPopup.h"

namespace cb {

// The daily bonus ("Daily_Bonus"): one item in a quantity of 1 (70 %), 2
// (20 %) or 3 (10 %). What is drawn is stored until it is claimed, so the
// popup shows the same bonus however often it opens, across restarts too.
class DailyBonusPopupManager : public ItemRewardPopup {
public:
    void GenerateGifts(const std::string& s_titleTxt);
    void ConfirmButtonAction();
    static int ReturnProbability(float r);
};

}  // namespace cb
