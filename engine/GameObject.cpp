/*
 * Keeps the tree of game objects. Ownership runs down through unique_ptr lists, from the context's
 * roots to the children, while parent_ points back up without owning. World position, scale and
 * activity are not cached but worked out through the parents on each call, so moving or scaling a
 * parent needs no refresh. Changes of activity reach the context by comparing the state before and
 * after.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Context.h"

namespace cb {

Context& Component::ctx() const { return object_->ctx(); }

const ObjectRegistry& RegistryOf(const Context& ctx) { return ctx.registry(); }

GameObject::GameObject(Context& ctx, std::string n) : name(std::move(n)), ctx_(&ctx) {
    id_ = ctx.registry().Add(this);
}

GameObject::~GameObject() {
    // Children first, so every object leaves the registry before its parent.
    children_.clear();
    // Destroyed while the object still has its registry slot; Remove comes last.
    components_.clear();
    ctx_->registry().Remove(id_);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Must be read before the flag changes, since PropagateActive compares it with the new state.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    // Under an inactive ancestor both states are false, so flipping the object's own flag notifies
    // nobody.
    if (now == wasActive) return;
    if (now) ctx_->OnActivated(this);
    else ctx_->OnDeactivated(this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    for (auto& c : children_)
        if (auto* f = c->FindChild(childName)) return f;
    return nullptr;
}

GameObject* GameObject::AddChild(const std::string& childName) { return ctx_->CreateObject(childName, this); }

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                // Ownership moves out before the erase; erasing the filled entry would destroy
                // this object.
                self = std::move(*it);
                list.erase(it);
                return;
            }
    };
    if (parent_) take(parent_->children_);
    else take(const_cast<std::vector<std::unique_ptr<GameObject>>&>(ctx_->roots()));
    // Not found in its list: parent_ is still untouched, so the tree stays as it was.
    if (!self) return;
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else const_cast<std::vector<std::unique_ptr<GameObject>>&>(ctx_->roots()).push_back(std::move(self));
    PropagateActive(was);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : ctx_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : const_cast<std::vector<std::unique_ptr<GameObject>>&>(ctx_->roots());
    auto it = std::find_if(list.begin(), list.end(), [this](const std::unique_ptr<GameObject>& o) { return o.get() == this; });
    if (it == list.end() || it + 1 == list.end()) return;
    // Later siblings move down one place and keep their order: A, this, B, C becomes A, B, C,
    // this.
    std::rotate(it, it + 1, list.end());
}

Vec3 GameObject::position() const {
    if (!parent_) return transform.localPosition;
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    // With the parent at 100 and its world scale 2, a local 10 lands at 120.
    return pp + transform.localPosition.Mul(ps);
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) { transform.localPosition = world; return; }
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    // A zero scale cannot be undone, so that axis gets local 0 and the object stays at its
    // parent's coordinate.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Vec3 d = world - pp;
    transform.localPosition = {div(d.x, ps.x), div(d.y, ps.y), div(d.z, ps.z)};
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = transform.localScale;
    for (const GameObject* o = parent_; o; o = o->parent_) s = s.Mul(o->transform.localScale);
    return s;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Set before the context hears of the component, because its ctx() goes through object_.
    c->object_ = this;
    Component* raw = c.get();
    // Looked up once here, so the frame need not test every component's type.
    if (dynamic_cast<ParticleSystem*>(raw) || dynamic_cast<TrailRenderer*>(raw)) hasParts_ = true;
    components_.push_back(std::move(c));
    // Comes after the push, so the component can already be found on its object during OnAttach.
    if (Behaviour* b = raw->AsBehaviour()) ctx_->OnAttach(b);
}

}  // namespace cb
