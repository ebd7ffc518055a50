// The popups of buildings and cities: a new building, the buildings of the
// city, the city's target reached, the list of cities, travelling to a city
// and the target of a city.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/play/CDefine.h"
#include "game/progression/CityRowManager.h"
#include "game/progression/CityTargetBuildingPopupManager.h"
#include "game/progression/NewBuildingPopupListManager.h"
#include "game/progression/NewBuildingPopupManager.h"
#include "game/progression/NewcityListPopupManager.h"
#include "game/progression/NewcityUnlockPopupManager.h"
#include "game/shell/SceneBuilder.h"
#include "game/shell/TextCodes.h"

namespace cb {

using namespace popup;

namespace {

// Low enough that the picture stays on the panel's inner card, clear of its rim.
constexpr Vec2 kBuildingPicture{0, 50};
constexpr Vec2 kBuildingPictureSize{150, 150};

// A building in the list: its picture, then its level and brick.
GameObject* BuildBuildingRow(Context& ctx, GameObject* parent, int index, int count) {
    constexpr int kColumns = 4;
    const int rows = (count + kColumns - 1) / kColumns;
    const int row = index / kColumns, col = index % kColumns;
    const int inRow = row < rows - 1 ? kColumns : count - row * kColumns;
    const float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) / 2) * 86;
    // The first row's pictures start under the top edge of the panel's inner card.
    const float y = 94 - 64.0f * static_cast<float>(row);
    GameObject* cell = UI(ctx, parent, std::to_string(index), {x, y}, {84, 68});
    Picture(ctx, cell, "Building Image", "building_unknown", {0, 8}, {50, 50});
    Label(ctx, cell, "Level Text", 0, {0, -26}, {86, 16}, 11, kBodyColor, true);
    return cell;
}

// A city in the list: its background and button, status icon, name and the
// line under the city being played.
GameObject* BuildCityRow(Context& ctx, GameObject* parent, int index, int count) {
    (void)count;
    const float y = 138 - 38.0f * static_cast<float>(index);
    GameObject* row = ButtonAt(ctx, parent, std::to_string(index).c_str(), 0, {0, y}, {320, 34},
                               {0.95f, 0.92f, 0.86f, 1});
    if (auto* img = row->GetComponent<Image>()) img->cornerRadius = 12;
    Picture(ctx, row, "Status Image", "icon_status_locked", {-140, 0}, {26, 26});
    Text* name = Label(ctx, row, "City Text", 0, {14, 1}, {260, 30}, NewcityListPopupManager::kNameSize,
                       kBodyColor, false);
    name->align = 0;
    Picture(ctx, row, "Underbar Image", "", {14, -14}, {260, 2}, {1, 1, 1, 0});
    row->AddComponent<CityRowManager>();
    return row;
}

}  // namespace

GameObject* BuildNewBuildingPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_BUILDING_POPUP, kPanelSize);
    Title(ctx, p, TextCode::NEW_BUILDING_TITLE);
    Picture(ctx, p, "Brick Image", "", kBuildingPicture, kBuildingPictureSize);
    Description(ctx, p, 0, -70, 90);
    Confirm(ctx, p, TextCode::NEW_BUILDING_OK);
    p->AddComponent<NewBuildingPopupManager>();
    return p;
}

GameObject* BuildBuildingListPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_BUILDING_LIST_POPUP, kPanelSize);
    Title(ctx, p, 0)->fontSize = 24;
    GameObject* list = UI(ctx, p, "Buildings", {0, 0}, {360, 300});
    Confirm(ctx, p, TextCode::CLOSE);
    auto* m = p->AddComponent<NewBuildingPopupListManager>();
    m->contentTf = Handle<GameObject>(list);
    m->buildingRowObj = BuildBuildingRow;
    return p;
}

GameObject* BuildAchieveTargetPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_CITY_UNLOCK_POPUP, kPanelSize);
    // The composed title names the level and its brick: a smaller size fits it.
    Title(ctx, p, 0)->fontSize = 21;
    Picture(ctx, p, "Brick Image", "", kBuildingPicture, kBuildingPictureSize);
    Description(ctx, p, 0, -70, 90);
    RowButton(ctx, p, CDefine::STAY_BUTTON, TextCode::NEW_CITY_STAY, 0, 2, kNoColor);
    RowButton(ctx, p, "Next Button", TextCode::NEW_CITY_GO, 1, 2, kYesColor);
    p->AddComponent<NewcityUnlockPopupManager>();
    return p;
}

GameObject* BuildCityListPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NEW_CITY_LIST_POPUP, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, TextCode::CITY_LIST_TITLE);
    GameObject* rows = UI(ctx, p, "Cities", {0, -20}, {320, 320});
    auto* m = p->AddComponent<NewcityListPopupManager>();
    m->contentTf = Handle<GameObject>(rows);
    m->cityRowObj = BuildCityRow;
    return p;
}

GameObject* BuildGoToNewCityPopup(Context& ctx, GameObject* parent) {
    return Question(ctx, parent, CDefine::GO_TO_NEW_CITY_POPUP, TextCode::GO_TO_CITY_TITLE, TextCode::GO_TO_CITY_BODY);
}

GameObject* BuildCityTargetPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::CITY_TARGET_POPUP, kPanelSize);
    Title(ctx, p, TextCode::CITY_TARGET_TITLE);
    Picture(ctx, p, "Brick Image", "", kBuildingPicture, kBuildingPictureSize);
    Description(ctx, p, 0, -70, 90);
    Confirm(ctx, p);
    p->AddComponent<CityTargetBuildingPopupManager>();
    return p;
}

}  // namespace cb
