#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// The behaviour of a question popup: wires and sizes its "Yes Button",
// "No Button" and "Confirm Button" when the popup is made, and answers
// through the menu controller by the popup's own name.
class PopupManager : public Behaviour {
public:
    Handle<MenuController> menuController;
    float f_popupWidth = 360;
    float f_popupHeight = 240;
    std::string complete_Sound = "applause";
    std::string item_touch_sound = "item_touch";

    void Awake() override;
    void OnEnable() override;

    void InitializeButtons();
    // The width of a button against the popup's: 0.91 for one button among
    // the popup's direct children, 0.46 for two, 0.32 for any other count.
    float ReturnButtonSizeRatio() const;
    void YesButtonAction();
    void NoButtonAction();
    void ConfirmButtonAction();

    // Popups stack in the order they open: the one opened last draws over the
    // others, and the backdrop sits right under it, so the popups below are
    // dimmed with the game and take no touches until it closes.
    static void StackBackdrop(GameObject* backdrop, const std::vector<Handle<GameObject>>& open);

private:
    MenuController* Menu();
    void PlayTouch();
    bool opened_ = false;
};

}  // namespace cb
