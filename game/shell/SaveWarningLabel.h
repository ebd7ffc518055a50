#pragma once
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/PlayerPrefs.h"

namespace cb {

class GameObject;
class Text;

// Tells the player, in a small banner at the top of the play screen, when
// their progress is not being saved: the save store could not be opened or
// has refused writes for a while, or another copy of the game holds it. The
// banner goes away once saving works again.
class SaveWarningLabel : public Behaviour {
public:
    Handle<GameObject> banner;  // shown only while there is something to tell
    Handle<Text> label;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

    // The text code for a warning, 0 for none.
    static int CodeFor(SaveWarning w);

private:
    void Refresh();
    bool started_ = false;
    SaveWarning shown_ = SaveWarning::None;
};

}  // namespace cb
