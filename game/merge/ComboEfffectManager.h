#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Tween.h"

namespace cb {

// The combo text on show in the running game, so that a new one replaces it.
struct ComboTextState {
    Handle<GameObject> showing;
};

// The floating "Combo xN" text from the second merge of a chain on.
class ComboEfffectManager : public Behaviour {
public:
    void PlayComboEffect(Vec2 v2TargetPosition);
    // Ends the text at once and gives its object back to the pool.
    void StopComboEffect();

    // Where a merge's combo text starts. It stands in the launch row, which no
    // board brick ever fills, so it never hides a brick's number: over the
    // left pair of columns, the middle column or the right pair, on the
    // survivor's side, but never over the brick in hand (handColumn -1: none).
    static Vec2 ReturnComboTextPosition(const std::vector<Vec2>& launchPositions, int survivorColumn, int handColumn);

private:
    TweenHandle playing_;
};

}  // namespace cb
