/*
 * Moves the airship through a loop of timed calls: GetStartPosOfZeppelin sets the path,
 * InitialZeppelinPos parks it and draws a wait, StartToMove runs the tween, and CompleteToMove
 * schedules the parking again. The steps are linked by Invoke names, so cancelling a name breaks
 * the loop at that point. ResetZeppelin and GuideEnded enter the loop from outside.
 */
#include "game/menu/ZeppelinManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/InGameManager.h"

namespace cb {

void ZeppelinManager::Start() {
    Invoke("GetStartPosOfZeppelin", CDefine::ZEPPELIN_START_DELAY, [this] { GetStartPosOfZeppelin(); });
}

void ZeppelinManager::OnDestroy() { CancelInvoke("InitialZeppelinPos"); }

void ZeppelinManager::GetStartPosOfZeppelin() {
    Context& c = ctx();
    GameObject* mark = c.FindWithTag(CDefine::TAG_ZEPPELIN_START);
    // Without the mark nothing is scheduled, so the airship never starts its loop.
    if (!mark) return;
    const Vec3 at = mark->position();
    gameObject()->SetPosition(at);
    startPos = {at.x, at.y};
    // With the mark at x = 4 the path runs from 4 to -4, 8 units, and the duration is 3 * (4 + 4)
    // = 24 seconds.
    targetPos = {-at.x, at.y};
    // Three seconds a unit of the way across.
    f_moveDuration = 3 * (at.x + startPos.x);
    InitialZeppelinPos();
}

void ZeppelinManager::InitialZeppelinPos() {
    gameObject()->SetPosition({startPos.x, startPos.y, 0});
    if (InGameManager::Board(ctx()).isGameOvered) {
        CancelInvoke("StartToMove");
    } else {
        // The upper bound is excluded, so the wait is 45 to 89 whole seconds.
        const int wait = ctx().random.Range(45, 90);
        Invoke("StartToMove", wait, [this] { StartToMove(); });
    }
    // This method can also be called directly, and a parking still pending would then draw a
    // second wait.
    CancelInvoke("InitialZeppelinPos");
}

void ZeppelinManager::StartToMove() {
    // A start point on the centre line or left of it gives no crossing.
    if (f_moveDuration <= 0) return;
    if (GuideRunning()) {
        // Nothing is scheduled on this path; the flag is what lets GuideEnded restart the loop.
        heldForGuide_ = true;
        return;
    }
    // Ends the former sequence before its handle is replaced, so two tweens cannot pull at one
    // object.
    sq_ZeppelinMoveSequence.Kill();
    sq_ZeppelinMoveSequence = ctx().tweens.NewSequence(gameObject());
    sq_ZeppelinMoveSequence.Append(
        tw::Move(gameObject(), {targetPos.x, targetPos.y, 0}, f_moveDuration).SetEase(ease::Linear));
    sq_ZeppelinMoveSequence.OnComplete([this] { CompleteToMove(); });
    crossing = true;
}

void ZeppelinManager::CompleteToMove() {
    crossing = false;
    if (gameObject()->activeInHierarchy())
        Invoke("InitialZeppelinPos", CDefine::ZEPPELIN_INTERVAL_TIME, [this] { InitialZeppelinPos(); });
}

// Stops the tween before moving the airship, or the tween would carry it off again. The next
// crossing comes after the long interval plus a newly drawn wait.
void ZeppelinManager::ResetZeppelin() {
    sq_ZeppelinMoveSequence.Kill();
    crossing = false;
    // No crossing may be pending while it waits the long interval.
    CancelInvoke("StartToMove");
    gameObject()->SetPosition({startPos.x, startPos.y, 0});
    Invoke("InitialZeppelinPos", CDefine::ZEPPELIN_INTERVAL_TIME, [this] { InitialZeppelinPos(); });
}

// Counts as not running when no MenuController is found.
bool ZeppelinManager::GuideRunning() {
    GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER);
    const MenuController* m = o ? o->GetComponent<MenuController>() : nullptr;
    return m && m->isThisFirstPlay;
}

void ZeppelinManager::GuideEnded() {
    if (!heldForGuide_) return;
    heldForGuide_ = false;
    CancelInvoke("StartToMove");
    InitialZeppelinPos();
}

}  // namespace cb
