#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// "City_List": a row a city, in table order, with its status; a press on a
// row asks to travel there. The city being played cannot be pressed.
class NewcityListPopupManager : public Behaviour {
public:
    bool isLoadedData = false;
    // Builds one row under the content (it carries a CityRowManager, a Button
    // and a background Image).
    std::function<GameObject*(Context&, GameObject* parent, int index, int count)> cityRowObj;
    Handle<GameObject> contentTf;  // "Cities": the rows
    std::string completeIconSprite = "icon_status_complete";
    std::string inProgressIconSprite = "icon_status_inprogress";
    std::string lockedIconSprite = "icon_status_locked";
    std::string playingIconSprite = "icon_status_playing";

    // Sizes of the row names, popup units: the city being played and the others.
    static constexpr float kCurrentNameSize = 18;
    static constexpr float kNameSize = 15;

    void Awake() override;
    void OnEnable() override;
    void UpdateUnlockedCityList();
    // A city newly opened and announced is seen once the list shows: its
    // unlock state turns to -1 and the marks on the map button go.
    void HideNewMarksOnMapButton();
};

}  // namespace cb
