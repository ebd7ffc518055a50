#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace cb {

// One column pad: its arrow steps down the column while the finger is on it.
class TouchPadManager : public Behaviour {
public:
    std::vector<GameObject*> arrows;  // top to bottom
    void InitChildren();
    void TouchPadTouching();
    void TouchPadTouchUp();

private:
    RoutineHandle arrowRoutine_;
    int step_ = 0;
};

}  // namespace cb
