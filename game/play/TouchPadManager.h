#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace cb {

class MenuController;
class TutorialManager;

// One column pad: while the finger holds it, an arrow made of several
// sprites runs down the column, one sprite lit at a time.
class TouchPadManager : public Behaviour {
public:
    std::vector<GameObject*> arrows;  // the arrow's sprites, top to bottom
    int i_arrowIndex = 0;             // the lit sprite
    std::string s_touchPadIndex;      // the pad's name, its column
    RoutineHandle arrowCoroutine;     // the last stepping routine started
    bool isCoroutineExecuting = false;
    Handle<MenuController> menuController;
    Handle<TutorialManager> tutorialManager;

    void Start() override;
    // Keeps the pad's face in step with its lock while the guide runs, and
    // leaves the pad dark once the game is over.
    void Update() override;

    // Every arrow sprite white and clear. A step still waiting is dropped
    // with it, so an arrow is dark on every frame the finger is off the pads.
    void InitChildren();
    // Each frame the finger holds this pad: lights the current sprite and
    // keeps the light stepping, at most once per finished 0.025 s wait.
    void TouchPadTouching();
    // The finger left this pad, or dropped on it.
    void TouchPadTouchUp();

    // The face of a pad the guide has locked: grey and faded, so the one
    // pad that takes the finger stands out.
    static constexpr Color kLockedFace{0.55f, 0.57f, 0.62f, 0.45f};

private:
    void SetArrowAlpha(size_t k, float a);
    void SetFace(const Color& c);
    // The pad and its column as they rest untouched, every arrow sprite dark.
    void ShowResting();
    bool everStarted_ = false;
    Handle<GameObject> face_;      // the pad's face, under its column
    bool faceLocked_ = false;
    bool darkAtOver_ = false;      // the end of the game has darkened the pad
};

}  // namespace cb
