#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/play/CDefine.h"

namespace cb {

// The airship: it waits at its start point, crosses to the mirrored point on
// the other side of the screen, waits there, and comes back to wait again.
// A tap while it crosses offers its gift. All its waits are on game time.
class ZeppelinManager : public Behaviour {
public:
    Vec2 startPos = CDefine::v2_zeppelinStartPos;
    Vec2 targetPos{0, 0};
    float f_moveDuration = 0;
    TweenHandle sq_ZeppelinMoveSequence;
    bool crossing = false;  // a crossing is under way: only then does a tap count

    void Start() override;
    void OnDestroy() override;

    // Takes the start point from the scene's "Z_StartPos" and the end point mirrored from it.
    void GetStartPosOfZeppelin();
    // Back to the start point; the next crossing after 45 to 89 s, none once the game is over.
    void InitialZeppelinPos();
    void StartToMove();
    void CompleteToMove();
    // After a granted gift: home at once, and waiting the long interval.
    void ResetZeppelin();
    // The guided first game has ended: a crossing it held back is drawn
    // anew, 45 to 89 s from now; one still pending keeps its time.
    void GuideEnded();

private:
    // The guided first game runs: its screen is not to be crossed, and its
    // player is not to be offered a gift before the end.
    bool GuideRunning();
    bool heldForGuide_ = false;  // a crossing fell due during the guide and waits for its end
};

}  // namespace cb
