// The popups of buildings and cities: a new building, the buildings of the
// city, the city's target reached, the list of cities, travelling to a city
// and the target of a city.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/shell/TextCodes.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

GameObject* BuildNewBuildingPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_BUILDING_POPUP, kPanelSize);
    Title(ctx, p, TextCode::NEW_BUILDING_TITLE);
    Picture(ctx, p, "Building Image", "", {0, 60}, {170, 170});
    Description(ctx, p, 0, -70, 90);
    Confirm(ctx, p, TextCode::NEW_BUILDING_OK);
    return p;
}

GameObject* BuildBuildingListPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_BUILDING_LIST_POPUP, kPanelSize);
    Title(ctx, p, 0);
    // Seven slots for the buildings of levels 8 to 14, in rows of four and three.
    GameObject* list = ctx.CreateObject("Buildings", p);
    for (int k = 0; k < 7; ++k) {
        int row = k / 4, col = k % 4;
        int inRow = row == 0 ? 4 : 3;
        float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) / 2) * 80;
        float y = 110 - 120.0f * static_cast<float>(row);
        GameObject* slot = Picture(ctx, list, std::to_string(k).c_str(), "preview_slot", {x, y}, {74, 74})->gameObject();
        Picture(ctx, slot, "Building Image", "lock", {0, 0}, {48, 48});
        Label(ctx, slot, "Level Text", 0, {0, -50}, {80, 24}, 14, kBodyColor, true);
    }
    Confirm(ctx, p, TextCode::CLOSE);
    return p;
}

GameObject* BuildAchieveTargetPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_CITY_UNLOCK_POPUP, kPanelSize);
    Title(ctx, p, 0);  // composed with the city's name when it opens
    Picture(ctx, p, "City Image", "", {0, 60}, {170, 170});
    Description(ctx, p, 0, -70, 90);
    RowButton(ctx, p, "Stay Button", TextCode::NEW_CITY_STAY, 0, 2, kNoColor);
    RowButton(ctx, p, "Next Button", TextCode::NEW_CITY_GO, 1, 2, kYesColor);
    return p;
}

GameObject* BuildCityListPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_CITY_LIST_POPUP, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, TextCode::CITY_LIST_TITLE);
    // One row a city, "0" to "7", filled from the city table.
    GameObject* rows = ctx.CreateObject("Cities", p);
    for (int k = 0; k < 8; ++k) {
        float y = 140 - 40.0f * static_cast<float>(k);
        GameObject* row = ButtonAt(ctx, rows, std::to_string(k).c_str(), 0, {0, y}, {320, 36},
                                   {0.95f, 0.92f, 0.86f, 1});
        Label(ctx, row, "City Text", 0, {-30, 0}, {240, 30}, 16, kBodyColor, true);
        Picture(ctx, row, "Lock Image", "lock", {140, 0}, {26, 26});
    }
    return p;
}

GameObject* BuildGoToNewCityPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::GO_TO_NEW_CITY_POPUP);
    Title(ctx, p, TextCode::GO_TO_CITY_TITLE);
    Description(ctx, p, TextCode::GO_TO_CITY_BODY);
    YesNo(ctx, p);
    return p;
}

GameObject* BuildCityTargetPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::CITY_TARGET_POPUP, kPanelSize);
    Title(ctx, p, TextCode::CITY_TARGET_TITLE);
    Picture(ctx, p, "Target Image", "", {0, 60}, {170, 170});
    Description(ctx, p, 0, -70, 90);
    Confirm(ctx, p);
    return p;
}

}  // namespace cb
