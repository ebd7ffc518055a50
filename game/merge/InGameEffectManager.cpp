/*
 * Plays the first particle system under its object, then a named timer stops it and hands the
 * object back to the pool.
 */
#include "game/merge/InGameEffectManager.h"

#include "engine/Context.h"
#include "game/merge/CObjectPoolingManager.h"

namespace cb {

void InGameEffectManager::PlayMergeEffect(float particlePlayDuration) {
    if (auto* ps = gameObject()->GetComponentInChildren<ParticleSystem>()) ps->Play();
    // A duration of 0.5 gives the object back after 0.7 s.
    Invoke("InactiveObjectInPool", particlePlayDuration + 0.2, [this] { InactiveObjectInPool(); });
}

void InGameEffectManager::InactiveObjectInPool() {
    if (auto* ps = gameObject()->GetComponentInChildren<ParticleSystem>()) ps->Stop();
    if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx())) pool->InactivateAGameObjectInPool(gameObject());
}

}  // namespace cb
