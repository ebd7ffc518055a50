#pragma once
#include <string>

namespace cb {

class Context;
class GameObject;
class MenuController;

// One popup of the in-game scene: its template and how it opens and answers.
// Adding a popup is one template and one entry of the table.
struct PopupEntry {
    using Build = GameObject* (*)(Context&, GameObject* parent);
    using Step = void (*)(MenuController&);

    const char* name;  // the popup's name, which is also its object's name
    Build build;
    // Seconds of game time between the request and the opening; 0 opens at once.
    float delay = 0;
    // Opened by the game itself, not by the player's press: held while the
    // guided first game runs, and asked for again once it is over.
    bool notice = false;
    // Opening at once: the touch sound and the selection vibration first.
    bool touchSound = true;
    bool vibrate = true;
    // Opening at once: whether the popup opens now; false keeps it closed
    // (what the request does instead is up to the step).
    bool (*opens)(MenuController&) = nullptr;
    Step beforeOpen = nullptr;  // runs before the popup shows (openings at once only)
    Step afterOpen = nullptr;   // runs once the popup shows and is listed
    Step yes = nullptr;         // the "yes" answer (PopupYesButtonAction); nothing when absent
    Step confirm = nullptr;     // the "confirm" answer; closing the popup when absent
};

// The entry of a popup name, or nullptr for a name that is no popup.
const PopupEntry* FindPopupEntry(const std::string& name);
// Every entry, in the order the popups are built.
const PopupEntry* PopupEntries(size_t& count);

}  // namespace cb
