#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// "New_Building": the building just reached, its picture and its sentence.
class NewBuildingPopupManager : public Behaviour {
public:
    Handle<Text> descriptionTxt;  // "Description Text"
    Handle<Image> brickImage;     // "Brick Image"
    std::string new_building_sound = "building";

    void Awake() override;
    // Fills the popup for building level `i_value` as it opens.
    void ShowNewBuildingImage(int i_value);
};

}  // namespace cb
