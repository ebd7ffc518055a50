#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// The notice of the first logo scene: the player ticks the box to agree,
// and the confirm button (usable only while the box is ticked) stores the
// agreement and closes the notice for good.
class NoticePopupManager : public Behaviour {
public:
    bool agreeNotice = false;
    Handle<Image> checkImage;  // the tick box
    std::string checkSprite = "checkbox_on";
    std::string unCheckSprite = "checkbox_off";
    Handle<Button> confirmButton;
    std::string item_touch_sound = "item_touch";

    // The confirm button's face while it can be pressed and while it cannot.
    Color confirmOn{0.26f, 0.77f, 0.39f, 1};
    Color confirmOff{0.72f, 0.74f, 0.8f, 1};

    void Awake() override;

    // The tick box: flips the agreement.
    void CheckBoxButton();
    void ConfirmButtonAction();

private:
    void ShowAgreement();
    void PlayTouch();
};

}  // namespace cb
