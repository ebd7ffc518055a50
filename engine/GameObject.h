#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace cb {

class Context;
class GameObject;
class Behaviour;

// Anything attached to an object: behaviours and the engine's parts (renderers,
// colliders, interface widgets). Components live and die with their object.
class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject() const { return object_; }
    Context& ctx() const;
    virtual Behaviour* AsBehaviour() { return nullptr; }

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
};

struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z
};

class GameObject {
public:
    GameObject(Context& ctx, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    Context& ctx() const { return *ctx_; }
    ObjectRegistry::Id id() const { return id_; }

    // Activity: the object's own flag and whether every ancestor is active too.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    GameObject* FindChild(const std::string& childName) const;  // direct children first, then deeper
    // Moves this object under another parent (or to the root with nullptr), keeping its local transform.
    void SetParent(GameObject* newParent);
    GameObject* AddChild(const std::string& childName);
    // Index of this object among its siblings (scene order).
    int SiblingIndex() const;
    // Moves this object to the end of its siblings, so it draws over them and
    // takes touches before them. Call it outside a walk over the same siblings.
    void SetAsLastSibling();

    // World transform (rotation does not move children; the game never needs it).
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this object or any descendant, depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool dontDestroyOnLoad = false;
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Context;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);

    Context* ctx_;
    ObjectRegistry::Id id_{};
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool hasParts_ = false;  // a particle system or a trail: simulated each frame
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

const ObjectRegistry& RegistryOf(const Context& ctx);

template <class T>
Handle<T>::Handle(T* p) {
    if (!p) return;
    ptr_ = p;
    GameObject* obj;
    if constexpr (std::is_same_v<T, GameObject>) obj = p;
    else obj = p->gameObject();
    reg_ = &RegistryOf(obj->ctx());
    id_ = obj->id();
}

template <class T>
T* Handle<T>::get() const {
    if (!reg_) return nullptr;
    GameObject* obj = reg_->Get(id_);
    if (!obj || obj->pendingDestroy()) return nullptr;
    return ptr_;
}

}  // namespace cb
