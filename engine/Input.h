#pragma once
#include "engine/Math.h"

namespace cb {

// The pointer of one frame: the mouse or the first touch, in screen pixels.
struct InputState {
    bool down = false;   // went down this frame
    bool held = false;   // is down
    bool up = false;     // went up this frame
    Vec2 position{};     // screen pixels, origin top left
    bool back = false;   // the back key went down this frame
};

}  // namespace cb
