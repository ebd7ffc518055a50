#include "game/play/TouchPadManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"

namespace cb {

void TouchPadManager::InitChildren() {
    StopRoutine(arrowRoutine_);
    arrowRoutine_ = {};
    for (GameObject* a : arrows)
        if (auto* sr = a->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(0);
}

void TouchPadManager::TouchPadTouching() {
    if (arrowRoutine_ && ctx().scheduler.IsRunning(arrowRoutine_)) return;
    step_ = 0;
    Routine r;
    r.Wait(CDefine::f_mergeInterval);
    for (size_t k = 0; k < arrows.size(); ++k) {
        r.Then([this, k] {
            for (size_t j = 0; j < arrows.size(); ++j)
                if (auto* sr = arrows[j]->GetComponent<SpriteRenderer>())
                    sr->color = CDefine::ReturnAlphaColor(j == k ? 1.0f : (j + 1 == k ? 0.4f : 0.0f));
        });
        r.Wait(CDefine::SPEED_OF_ARROW * 2);
    }
    r.Then([this] { arrowRoutine_ = {}; TouchPadTouching(); });
    arrowRoutine_ = StartRoutine(std::move(r), "ArrowSteps");
}

void TouchPadManager::TouchPadTouchUp() { InitChildren(); }

}  // namespace cb
