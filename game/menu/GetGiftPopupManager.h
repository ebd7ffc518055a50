#pragma once
#include "game/menu/ItemRewardPopup.h"

namespace cb {

// The gift ("Get_Gifts"): one item in a quantity of 1 (60 %), 2 (30 %) or
// 3 (10 %), drawn anew at every opening.
class GetGiftPopupManager : public ItemRewardPopup {
public:
    void GenerateGifts(const std::string& s_titleTxt);
    void ConfirmButtonAction();
    static int ReturnProbability(float r);
};

}  // namespace cb
