#include "engine/Tween.h"

#include <algorithm>

#include "engine/Components.h"
#include "engine/UI.h"

namespace cb {

namespace {
// Times are authored as floats (0.3f is 0.30000001): a timeline item is
// reached when the playhead is within a microsecond of it, far below a frame.
constexpr double kEps = 1e-6;
// A few float steps of an ease's result, relative to the timeline's length.
constexpr double kFloatEps = 1e-6;

template <class Get, class Set, class V>
TweenSpec Make(GameObject* obj, Get get, Set set, V to, double duration) {
    TweenSpec t;
    t.target = Handle<GameObject>(obj);
    t.duration = duration;
    t.begin = [get, set, to]() -> std::function<void(float)> {
        V from = get();
        return [set, from, to](float k) { set(Lerp(from, to, k)); };
    };
    return t;
}
}  // namespace

namespace tw {
TweenSpec MoveX(GameObject* o, float x, double d) {
    return Make(o, [o] { return o->position().x; }, [o](float v) { Vec3 p = o->position(); p.x = v; o->SetPosition(p); }, x, d);
}
TweenSpec MoveY(GameObject* o, float y, double d) {
    return Make(o, [o] { return o->position().y; }, [o](float v) { Vec3 p = o->position(); p.y = v; o->SetPosition(p); }, y, d);
}
TweenSpec Move(GameObject* o, Vec3 to, double d) {
    return Make(o, [o] { return o->position(); }, [o](Vec3 v) { o->SetPosition(v); }, to, d);
}
TweenSpec LocalMove(GameObject* o, Vec3 to, double d) {
    return Make(o, [o] { return o->transform.localPosition; }, [o](Vec3 v) { o->transform.localPosition = v; }, to, d);
}
TweenSpec LocalMoveY(GameObject* o, float y, double d) {
    return Make(o, [o] { return o->transform.localPosition.y; }, [o](float v) { o->transform.localPosition.y = v; }, y, d);
}
TweenSpec Scale(GameObject* o, Vec3 to, double d) {
    return Make(o, [o] { return o->transform.localScale; }, [o](Vec3 v) { o->transform.localScale = v; }, to, d);
}
TweenSpec ScaleY(GameObject* o, float y, double d) {
    return Make(o, [o] { return o->transform.localScale.y; }, [o](float v) { o->transform.localScale.y = v; }, y, d);
}
TweenSpec Rotate(GameObject* o, float deg, double d) {
    return Make(o, [o] { return o->transform.localRotation; }, [o](float v) { o->transform.localRotation = v; }, deg, d);
}
TweenSpec SpriteColor(SpriteRenderer* r, Color to, double d) {
    return Make(r->gameObject(), [r] { return r->color; }, [r](Color c) { r->color = c; }, to, d);
}
TweenSpec SpriteFade(SpriteRenderer* r, float a, double d) {
    return Make(r->gameObject(), [r] { return r->color.a; }, [r](float v) { r->color.a = v; }, a, d);
}
TweenSpec TextColor(TextRenderer* t, Color to, double d) {
    return Make(t->gameObject(), [t] { return t->color; }, [t](Color c) { t->color = c; }, to, d);
}
TweenSpec UITextColor(Text* t, Color to, double d) {
    return Make(t->gameObject(), [t] { return t->color; }, [t](Color c) { t->color = c; }, to, d);
}
TweenSpec ImageColor(Image* i, Color to, double d) {
    return Make(i->gameObject(), [i] { return i->color; }, [i](Color c) { i->color = c; }, to, d);
}
TweenSpec ImageFade(Image* i, float a, double d) {
    return Make(i->gameObject(), [i] { return i->color.a; }, [i](float v) { i->color.a = v; }, a, d);
}
TweenSpec ImageFill(Image* i, float to, double d) {
    return Make(i->gameObject(), [i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, to, d);
}
TweenSpec Float(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to, double d) {
    return Make(owner, get, set, to, d);
}
}  // namespace tw

void Sequence::Place(Item item) {
    // Insert after every item starting at or before this one, so items that
    // share a start time run in the order they were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](double s, const Item& it) { return s < it.start; });
    lastStart_ = item.start;
    end_ = std::max(end_, item.start + item.duration);
    items_.insert(pos, std::move(item));
}

void Sequence::Append(TweenSpec t) {
    Item it{Item::Kind::Tween, end_, t.duration, std::move(t), {}, {}};
    Place(std::move(it));
}
void Sequence::Join(TweenSpec t) {
    Item it{Item::Kind::Tween, lastStart_, t.duration, std::move(t), {}, {}};
    Place(std::move(it));
}
void Sequence::Insert(double at, TweenSpec t) {
    Item it{Item::Kind::Tween, at, t.duration, std::move(t), {}, {}};
    Place(std::move(it));
}
void Sequence::AppendInterval(double d) {
    Item it{Item::Kind::Interval, end_, d, {}, {}, {}};
    Place(std::move(it));
}
void Sequence::AppendCallback(std::function<void()> f) {
    Item it{Item::Kind::Callback, end_, 0, {}, std::move(f), {}};
    Place(std::move(it));
}
void Sequence::InsertCallback(double at, std::function<void()> f) {
    Item it{Item::Kind::Callback, at, 0, {}, std::move(f), {}};
    Place(std::move(it));
}

double Sequence::Duration() const { return end_; }

void Sequence::Play(double playhead, bool atEnd, double tolerance) {
    // Objects are only freed at the end of a frame, so the owner found here
    // stays readable through the pass.
    const GameObject* owner = linked_ ? link_.get() : nullptr;
    if (linked_ && !owner) {
        killed_ = true;
        return;
    }
    for (size_t i = 0; i < items_.size() && !killed_; ++i) {
        // An owner destroyed during this pass (by a callback) stops the
        // timeline before its next item.
        if (owner && owner->pendingDestroy()) {
            killed_ = true;
            break;
        }
        Item& it = items_[i];
        if (it.done) continue;
        if (!atEnd && it.start > playhead + tolerance) break;  // items are in start order
        switch (it.kind) {
            case Item::Kind::Interval:
                it.done = true;
                break;
            case Item::Kind::Callback: {
                it.done = true;
                // Runs from a local: it may add items to this sequence.
                std::function<void()> cb = std::move(it.callback);
                if (cb) cb();
                break;
            }
            case Item::Kind::Tween: {
                if (!it.tween.target) { it.done = true; break; }
                if (!it.begun) {
                    it.begun = true;
                    if (it.tween.begin) it.apply = it.tween.begin();
                }
                double k = it.duration > 0 ? (playhead - it.start) / it.duration : 1.0;
                if (atEnd || playhead + tolerance >= it.start + it.duration) { k = 1; it.done = true; }
                if (k < 0) k = 0;
                if (it.apply) it.apply(it.tween.ease(static_cast<float>(k)));
                break;
            }
        }
    }
    // Gone through the last item run: no OnComplete either.
    if (owner && owner->pendingDestroy()) killed_ = true;
}

bool Sequence::Advance(double dt) {
    if (killed_ || finished_) return false;
    if (!started_) {
        started_ = true;
        if (onStart_) onStart_();
        if (killed_) return false;
    }
    elapsed_ += dt;
    const double len = end_;
    bool atEnd = elapsed_ >= len - kEps;
    // A linear timeline plays at its clock exactly, so a time that falls on a
    // frame is reached on that frame, as a delayed call is. An eased one goes
    // through the float ease and is only known to float precision.
    double playhead, tolerance = kEps;
    if (atEnd) {
        playhead = len;
    } else if (ease_ == ease::Linear) {
        playhead = elapsed_;
    } else {
        double u = len > 0 ? std::min(1.0, elapsed_ / len) : 1.0;
        playhead = len * ease_(static_cast<float>(u));
        tolerance += len * kFloatEps;
    }
    Play(playhead, atEnd, tolerance);
    if (killed_) return false;
    if (atEnd) {
        finished_ = true;
        if (onComplete_) onComplete_();
        return false;
    }
    return true;
}

Sequence* TweenHandle::get() const {
    if (!sys_) return nullptr;
    auto it = sys_->live_.find(id_);
    if (it == sys_->live_.end()) return nullptr;
    Sequence* s = it->second.get();
    return (s->killed() || s->finished()) ? nullptr : s;
}

void TweenHandle::Kill() {
    if (auto* s = get()) s->Kill();
}

TweenHandle TweenSystem::NewSequence(GameObject* owner) {
    uint64_t id = ++next_;
    auto seq = std::make_unique<Sequence>();
    if (owner) seq->SetLink(owner);
    pending_.push_back({id, seq.get()});
    live_.emplace(id, std::move(seq));
    return TweenHandle(this, id);
}

TweenHandle TweenSystem::Play(TweenSpec t, GameObject* owner) {
    TweenHandle h = NewSequence(owner);
    h.Append(std::move(t));
    return h;
}

void TweenSystem::Tick(double scaledDt, double realDt) {
    ticking_ = true;
    order_.insert(order_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Sequences live in `live_` until the drop below, so the pointers hold
    // through every callback of the pass.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence* s = order_[i].seq;
        if (s->killed() || s->finished()) continue;
        if (s->LinkBroken()) { s->Kill(); continue; }
        double dt = s->realtime() ? realDt : scaledDt;
        // Frozen at time scale 0, callbacks-only timelines too: game time stands still.
        if (dt <= 0) continue;
        s->Advance(dt);
    }
    // Drop what ended; keep order.
    size_t w = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i].seq->killed() || order_[i].seq->finished()) {
            live_.erase(order_[i].id);
            continue;
        }
        order_[w++] = order_[i];
    }
    order_.resize(w);
    ticking_ = false;
}

void TweenSystem::KillAll() {
    for (auto& [id, s] : live_) s->Kill();
    // From a callback during the pass: the running sequence must outlive its
    // call, so the pass drops the killed ones itself.
    if (ticking_) return;
    live_.clear();
    order_.clear();
    pending_.clear();
}

}  // namespace cb
