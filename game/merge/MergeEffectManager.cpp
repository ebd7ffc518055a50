/*
 * Plays a burst from the first particle system under its object, then a timer stops it and returns
 * the object to the pool.
 */
#include "game/merge/MergeEffectManager.h"

#include "engine/Context.h"
#include "game/merge/CObjectPoolingManager.h"

namespace cb {

void MergeEffectManager::PlayMergeEffect(float particlePlayDuration) {
    if (auto* ps = gameObject()->GetComponentInChildren<ParticleSystem>()) ps->Play();
    // The margin grows with the duration: 0.5 gives 0.6 s.
    Invoke("InactiveObjectInPool", particlePlayDuration * 1.2, [this] { InactiveObjectInPool(); });
}

void MergeEffectManager::InactiveObjectInPool() {
    if (auto* ps = gameObject()->GetComponentInChildren<ParticleSystem>()) ps->Stop();
    if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx())) pool->InactivateAGameObjectInPool(gameObject());
}

}  // namespace cb
