#pragma once
#include "engine/Behaviour.h"

namespace cb {

// The guided first game.
class TutorialManager : public Behaviour {
public:
    void UpdateTouchProcess() {}
    void ShowFingerGuide(int step) { (void)step; }
    void HideFingerGuide() {}
};

}  // namespace cb
