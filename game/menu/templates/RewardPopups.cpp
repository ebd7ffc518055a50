// The popups that hand out items and the rewarded offers: the daily bonus,
// the airship's gifts and offer, the preview reveal and the 256 head start.
#include "game/menu/DailyBonusPopupManager.h"
#include "game/menu/GetGiftPopupManager.h"
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/shell/TextCodes.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

namespace {
// A gift panel: the opened box with the item drawn, what it is and a claim
// button. The popup's behaviour fills the item's picture and description.
template <class Behaviour>
GameObject* PrizePopup(Context& ctx, GameObject* parent, const char* name, int titleCode) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    Title(ctx, p, titleCode);
    Picture(ctx, p, "Gift Image", "gift_box", {0, 75}, {150, 150});
    Picture(ctx, p, CDefine::ITEM_IMAGE, "", {0, -30}, {90, 90});
    Label(ctx, p, CDefine::DESCRIPTION_TEXT, 0, {0, -105}, {320, 44}, 24, kBodyColor, true);
    Confirm(ctx, p, TextCode::CLAIM);
    p->AddComponent<Behaviour>();
    return p;
}

GameObject* OfferPopup(Context& ctx, GameObject* parent, const char* name, int titleCode, int bodyCode, int yesCode) {
    GameObject* p = Panel(ctx, parent, name);
    Title(ctx, p, titleCode);
    Description(ctx, p, bodyCode);
    YesNo(ctx, p, yesCode, TextCode::NO_THANKS);
    return p;
}
}  // namespace

GameObject* BuildDailyBonusPopup(Context& ctx, GameObject* parent) {
    return PrizePopup<DailyBonusPopupManager>(ctx, parent, CDefine::DAILY_BONUS_POPUP, TextCode::DAILY_BONUS_TITLE);
}

GameObject* BuildGetGiftsPopup(Context& ctx, GameObject* parent) {
    return PrizePopup<GetGiftPopupManager>(ctx, parent, CDefine::GIFT_POPUP, TextCode::GIFT_TITLE);
}

GameObject* BuildZeppelinPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::ZEPPELIN_POPUP, TextCode::ZEPPELIN_TITLE,
                      TextCode::ZEPPELIN_BODY,
                      TextCode::ZEPPELIN_OPEN);
}

GameObject* BuildAdsForPreviewPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::PREVIEWAD_POPUP, TextCode::PREVIEW_TITLE,
                      TextCode::PREVIEW_BODY, TextCode::YES);
}

GameObject* BuildAds256BuildingPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::AD_WITH256_BUILDING_POPUP, TextCode::HEAD_START_TITLE,
                      TextCode::HEAD_START_BODY,
                      TextCode::YES);
}

}  // namespace cb
