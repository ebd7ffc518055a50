#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// "Achieve_Target": the city's target building is reached. It announces the
// city opened by it and offers to go there or to stay; after the last city it
// says every city is complete and only stays.
class NewcityUnlockPopupManager : public Behaviour {
public:
    Handle<Button> nextButton;   // "Next Button"
    Handle<Button> stayButton;   // "Stay Button"
    Handle<Text> titleTxt;       // "Title Text"
    Handle<Text> descriptionTxt; // "Description Text"
    Handle<Image> brickImage;    // "Brick Image"
    std::string new_city_claps = "applause";
    std::string new_city_fireworks = "fireworks";
    std::string item_touch_sound = "item_touch";
    // The city this opening announces (the table's row count after the last city).
    int i_announcedStageNo = -1;

    void Awake() override;
    // Fills the popup as it opens, for the city the unlock opened.
    void ShowNewCity();
    void ConfirmButtonAction();    // stay
    void NextStageButtonAction();  // next
    // One more answer to the unlock: counted only once the unlock is done
    // (state 2 and up), so an answer never re-arms it.
    void SaveUnlockNewCity();

private:
    MenuController* Menu();
    Color stayFace_{1, 1, 1, 1};  // the template's look of the buttons
    float labelSize_ = 24;
};

}  // namespace cb
