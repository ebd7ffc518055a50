#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace cb {

class SpriteRenderer;
class TextRenderer;
class Image;
class Text;

// What one tween does: `begin` is called when the tween becomes active on its
// timeline; it reads the start value and returns the function that applies
// eased progress 0..1. A tween whose target object is gone just ends.
struct TweenSpec {
    Handle<GameObject> target;
    std::function<std::function<void(float)>()> begin;
    double duration = 0;
    EaseFn ease = ease::OutQuad;  // the default ease of a tween
    TweenSpec& SetEase(EaseFn e) { ease = e; return *this; }
};

namespace tw {
TweenSpec MoveX(GameObject* obj, float x, double duration);
TweenSpec MoveY(GameObject* obj, float y, double duration);
TweenSpec Move(GameObject* obj, Vec3 to, double duration);
TweenSpec LocalMove(GameObject* obj, Vec3 to, double duration);
TweenSpec LocalMoveY(GameObject* obj, float y, double duration);
TweenSpec Scale(GameObject* obj, Vec3 to, double duration);
TweenSpec ScaleY(GameObject* obj, float y, double duration);
TweenSpec Rotate(GameObject* obj, float degrees, double duration);
TweenSpec SpriteColor(SpriteRenderer* r, Color to, double duration);
TweenSpec SpriteFade(SpriteRenderer* r, float alpha, double duration);
TweenSpec TextColor(TextRenderer* t, Color to, double duration);
TweenSpec UITextColor(Text* t, Color to, double duration);
TweenSpec ImageColor(Image* i, Color to, double duration);
TweenSpec ImageFade(Image* i, float alpha, double duration);
TweenSpec ImageFill(Image* i, float to, double duration);
// Any float, read and written through the two functions, tied to `owner`'s life.
TweenSpec Float(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                double duration);
}  // namespace tw

// A timeline of tweens, intervals and callbacks.
class Sequence {
public:
    void Append(TweenSpec t);
    void Join(TweenSpec t);
    void Insert(double at, TweenSpec t);
    void AppendInterval(double d);
    void AppendCallback(std::function<void()> f);
    void InsertCallback(double at, std::function<void()> f);
    void SetEase(EaseFn e) { ease_ = e; }
    void SetRealtime(bool real) { realtime_ = real; }
    void OnStart(std::function<void()> f) { onStart_ = std::move(f); }
    void OnComplete(std::function<void()> f) { onComplete_ = std::move(f); }
    void Kill() { killed_ = true; }
    // Ties the timeline to an object: when the object is gone the timeline is
    // killed before it runs anything more, so no callback outlives its owner.
    void SetLink(GameObject* owner) { link_ = Handle<GameObject>(owner); linked_ = owner != nullptr; }
    bool LinkBroken() const { return linked_ && !link_; }

    double Duration() const;
    double Elapsed() const { return elapsed_; }
    bool realtime() const { return realtime_; }
    bool killed() const { return killed_; }
    bool finished() const { return finished_; }

    // Advances by dt seconds of its clock. Returns false once it has ended.
    bool Advance(double dt);

private:
    struct Item {
        enum class Kind { Tween, Callback, Interval } kind;
        double start = 0, duration = 0;
        TweenSpec tween;
        std::function<void()> callback;
        std::function<void(float)> apply;
        bool begun = false, done = false;
    };
    void Place(Item item);
    void Play(double playhead, bool atEnd, double tolerance);

    std::vector<Item> items_;  // kept in start order; equal starts keep insertion order
    double lastStart_ = 0;
    double end_ = 0;
    double elapsed_ = 0;
    EaseFn ease_ = ease::Linear;  // the default ease of a sequence
    bool realtime_ = false;
    bool started_ = false;
    bool killed_ = false;
    bool finished_ = false;
    std::function<void()> onStart_, onComplete_;
    Handle<GameObject> link_;
    bool linked_ = false;
};

class TweenSystem;

// A reference to a running or built sequence; empty once it has ended or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* sys, uint64_t id) : sys_(sys), id_(id) {}
    Sequence* get() const;
    bool IsActive() const { return get() != nullptr; }
    void Kill();

    TweenHandle& Append(TweenSpec t) { if (auto* s = get()) s->Append(std::move(t)); return *this; }
    TweenHandle& Join(TweenSpec t) { if (auto* s = get()) s->Join(std::move(t)); return *this; }
    TweenHandle& Insert(double at, TweenSpec t) { if (auto* s = get()) s->Insert(at, std::move(t)); return *this; }
    TweenHandle& AppendInterval(double d) { if (auto* s = get()) s->AppendInterval(d); return *this; }
    TweenHandle& AppendCallback(std::function<void()> f) { if (auto* s = get()) s->AppendCallback(std::move(f)); return *this; }
    TweenHandle& InsertCallback(double at, std::function<void()> f) { if (auto* s = get()) s->InsertCallback(at, std::move(f)); return *this; }
    TweenHandle& SetEase(EaseFn e) { if (auto* s = get()) s->SetEase(e); return *this; }
    TweenHandle& SetRealtime(bool r = true) { if (auto* s = get()) s->SetRealtime(r); return *this; }
    TweenHandle& OnStart(std::function<void()> f) { if (auto* s = get()) s->OnStart(std::move(f)); return *this; }
    TweenHandle& OnComplete(std::function<void()> f) { if (auto* s = get()) s->OnComplete(std::move(f)); return *this; }

private:
    TweenSystem* sys_ = nullptr;
    uint64_t id_ = 0;
};

// Every tween of one game. A sequence made during a frame first advances at
// the next tween pass after it was made.
class TweenSystem {
public:
    // `owner`: the object whose behaviour the callbacks belong to (see SetLink).
    TweenHandle NewSequence(GameObject* owner = nullptr);
    // A single tween on its own timeline (linear as a whole; the tween keeps its ease).
    TweenHandle Play(TweenSpec t, GameObject* owner = nullptr);
    void Tick(double scaledDt, double realDt);
    void KillAll();
    size_t ActiveCount() const { return order_.size() + pending_.size(); }

    // Capacity settings are recorded; they never drop a tween.
    void SetCapacity(int tweeners, int sequences) { capTweeners_ = tweeners; capSequences_ = sequences; }
    int capacityTweeners() const { return capTweeners_; }
    int capacitySequences() const { return capSequences_; }

private:
    friend class TweenHandle;
    std::unordered_map<uint64_t, std::unique_ptr<Sequence>> live_;
    struct Entry {
        uint64_t id;
        Sequence* seq;  // owned by `live_`
    };
    std::vector<Entry> order_;    // advancing, in creation order
    std::vector<Entry> pending_;  // made since the last pass
    uint64_t next_ = 0;
    bool ticking_ = false;
    int capTweeners_ = 200, capSequences_ = 50;
};

}  // namespace cb
