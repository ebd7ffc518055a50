#pragma once

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// "City_Target": the building that completes the city, shown at the first
// game in a city.
class CityTargetBuildingPopupManager : public Behaviour {
public:
    Handle<Text> descriptionTxt;  // "Description Text"
    Handle<Image> brickImage;     // "Brick Image"

    void Awake() override;
    void CityTargetSetup();
};

}  // namespace cb
