// The popups that hand out items and the rewarded offers: the daily bonus,
// the airship's gifts and offer, the preview reveal and the 256 head start.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/menu/templates/PopupTexts.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

namespace {
// A gift panel: a picture of the prize, its count and a claim button.
GameObject* PrizePopup(Context& ctx, GameObject* parent, const char* name, int titleCode, const char* title) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    Title(ctx, p, titleCode, title);
    Picture(ctx, p, "Gift Image", "gift_box", {0, 70}, {150, 150});
    Picture(ctx, p, "Item Image", "", {0, -40}, {80, 80});
    Label(ctx, p, "Count Text", 0, "", {0, -100}, {200, 40}, 26, kBodyColor, true);
    Confirm(ctx, p, TextCode::CLAIM, "Claim");
    return p;
}

GameObject* OfferPopup(Context& ctx, GameObject* parent, const char* name, int titleCode, const char* title,
                       int bodyCode, const char* body, int yesCode, const char* yes) {
    GameObject* p = Panel(ctx, parent, name);
    Title(ctx, p, titleCode, title);
    Description(ctx, p, bodyCode, body);
    YesNo(ctx, p, yesCode, yes, TextCode::NO_THANKS, "No thanks");
    return p;
}
}  // namespace

GameObject* BuildDailyBonusPopup(Context& ctx, GameObject* parent) {
    return PrizePopup(ctx, parent, CDefine::DAILY_BONUS_POPUP, TextCode::DAILY_BONUS_TITLE, "Daily bonus");
}

GameObject* BuildGetGiftsPopup(Context& ctx, GameObject* parent) {
    return PrizePopup(ctx, parent, CDefine::GIFT_POPUP, TextCode::GIFT_TITLE, "A gift for you");
}

GameObject* BuildZeppelinPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::ZEPPELIN_POPUP, TextCode::ZEPPELIN_TITLE, "Airship gift",
                      TextCode::ZEPPELIN_BODY, "Watch a short video to open the airship's gift?",
                      TextCode::ZEPPELIN_OPEN, "Open");
}

GameObject* BuildAdsForPreviewPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::PREVIEWAD_POPUP, TextCode::PREVIEW_TITLE, "See what's next",
                      TextCode::PREVIEW_BODY, "Watch a short video to see the coming bricks for a while?", TextCode::YES,
                      "Yes");
}

GameObject* BuildAds256BuildingPopup(Context& ctx, GameObject* parent) {
    return OfferPopup(ctx, parent, CDefine::AD_WITH256_BUILDING_POPUP, TextCode::HEAD_START_TITLE, "Head start",
                      TextCode::HEAD_START_BODY, "Watch a short video to start this game with a 256 brick?",
                      TextCode::YES, "Yes");
}

}  // namespace cb
