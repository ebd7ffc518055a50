#pragma once
#include "engine/Behaviour.h"

namespace cb {

// Sparks on a brick about to merge: play, then go back to the pool.
class InGameEffectManager : public Behaviour {
public:
    void PlayMergeEffect(float particlePlayDuration);
    void InactiveObjectInPool();
};

}  // namespace cb
