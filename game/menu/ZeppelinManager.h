#pragma once
#include "engine/Behaviour.h"

namespace cb {

// The airship that crosses the screen with a gift.
class ZeppelinManager : public Behaviour {
public:
    void InitialZeppelinPos();
    bool crossing = false;  // a crossing of the screen is under way
};

}  // namespace cb
