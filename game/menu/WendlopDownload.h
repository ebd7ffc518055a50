#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// The popup of the maker's other game: its download button records the press
// and opens the store's page the build names; its close button closes it.
// A build that names no page shows no download button.
class WendlopDownload : public Behaviour {
public:
    Handle<MenuController> menuController;
    Handle<Button> downloadButton;  // the child "Download Button"
    Handle<Button> closeButton;     // the child "Close Button"
    std::string item_touch_sound = "item_touch";

    void Awake() override;

    void DownloadButtonAction();
    void CloseButtonAction();

private:
    MenuController* Menu();
    void PlayTouch();
};

}  // namespace cb
