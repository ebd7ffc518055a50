/*
 * Hands out registry slots, reusing the most recently freed first; the generation tells a slot's
 * new owner from the old.
 */
#include "engine/Handle.h"

namespace cb {

ObjectRegistry::Id ObjectRegistry::Add(GameObject* obj) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].obj = obj;
    ++live_;
    return {slot, slots_[slot].gen};
}

void ObjectRegistry::Remove(Id id) {
    if (id.slot >= slots_.size() || slots_[id.slot].gen != id.gen) return;
    Slot& s = slots_[id.slot];
    s.obj = nullptr;
    ++s.gen;
    // Get treats generation 0 as an empty id, so a wrapped counter skips it.
    if (s.gen == 0) s.gen = 1;
    free_.push_back(id.slot);
    --live_;
}

}  // namespace cb
