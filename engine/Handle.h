#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cb {

class GameObject;

// Slots of every live object of one game. A handle names a slot and the slot's
// generation; when the object dies its slot's generation moves on, so every
// handle to it reads as empty from then on. No reference counting.
class ObjectRegistry {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t gen = 0;
    };
    Id Add(GameObject* obj);
    void Remove(Id id);
    GameObject* Get(Id id) const {
        if (id.gen == 0 || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.gen == id.gen ? s.obj : nullptr;
    }
    size_t LiveCount() const { return live_; }

private:
    struct Slot {
        GameObject* obj = nullptr;
        uint32_t gen = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// A non-owning reference to an object (or to a component of it) that knows
// when the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(T* p);  // defined in GameObject.h
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    void reset() { ptr_ = nullptr; reg_ = nullptr; }

private:
    T* ptr_ = nullptr;
    const ObjectRegistry* reg_ = nullptr;
    ObjectRegistry::Id id_{};
};

}  // namespace cb
