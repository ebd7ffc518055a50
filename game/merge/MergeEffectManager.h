#pragma once
#include "engine/Behaviour.h"

namespace cb {

// The burst on a merged brick: play, then go back to the pool.
class MergeEffectManager : public Behaviour {
public:
    void PlayMergeEffect(float particlePlayDuration);
    void InactiveObjectInPool();
};

}  // namespace cb
