#pragma once

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// One row of the city list: the city's status icon, its name and the line
// under the city being played. The row's own button and background are on
// the row object.
class CityRowManager : public Behaviour {
public:
    Handle<Image> cityStatusImage;    // "Status Image"
    Handle<Text> stageNameText;       // "City Text"
    Handle<Image> cityUnderbarImage;  // "Underbar Image"

    void Awake() override;
};

}  // namespace cb
