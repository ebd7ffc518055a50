#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"

namespace cb {

namespace {
// Frame clocks are sums of 1/60 s steps; a due time is reached when the clock
// is within this of it, so "0.1 s later" lands on the sixth frame, not the seventh.
constexpr double kEps = 1e-6;
// How far a zero-rate repeating call moves on: past this frame's clock, so it
// runs once a frame while game time advances.
constexpr double kOnceAFrame = 2 * kEps;
}  // namespace

void Scheduler::Invoke(Behaviour* owner, const std::string& name, double delay, std::function<void()> fn) {
    calls_.push_back({owner, owner->gameObject(), name, gameTime_ + std::max(0.0, delay), -1, std::move(fn), ++seq_});
}

void Scheduler::InvokeRepeating(Behaviour* owner, const std::string& name, double first, double rate,
                                std::function<void()> fn) {
    // A rate of zero would run forever inside one frame; it runs once a frame
    // instead (rate 0 below), while game time goes on.
    calls_.push_back({owner, owner->gameObject(), name, gameTime_ + std::max(0.0, first), std::max(rate, 0.0),
                      std::move(fn), ++seq_});
}

void Scheduler::CancelInvoke(Behaviour* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.dead = true;
}

void Scheduler::CancelInvoke(Behaviour* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.dead = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& c : calls_)
        if (!c.dead && c.owner == owner && c.name == name) return true;
    return false;
}

RoutineHandle Scheduler::StartRoutine(Behaviour* owner, Routine r, const std::string& name) {
    if (!owner->gameObject()->activeInHierarchy()) return {};
    Running run;
    run.id = ++routineIds_;
    run.owner = owner;
    run.object = owner->gameObject();
    run.name = name;
    run.steps = r.steps();
    routines_.push_back(std::move(run));
    uint64_t id = routines_.back().id;
    // Like a routine in any engine: it runs at once up to its first wait.
    Advance(routines_.back());
    return {id};
}

void Scheduler::StopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r.id == h.id) r.dead = true;
}

void Scheduler::StopRoutines(Behaviour* owner, const std::string& name) {
    for (auto& r : routines_)
        if (r.owner == owner && (name.empty() || r.name == name)) r.dead = true;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    for (auto& r : routines_)
        if (r.id == h.id && !r.dead) return true;
    return false;
}

void Scheduler::Advance(Running& r) {
    // Note: `r` may be invalidated by a call that starts another routine, so
    // it is looked up again by id after every call.
    const uint64_t id = r.id;
    auto find = [this, id]() -> Running* {
        for (auto& x : routines_)
            if (x.id == id) return &x;
        return nullptr;
    };
    Running* cur = &r;
    while (cur && !cur->dead && cur->next < cur->steps.size()) {
        RoutineStep& s = cur->steps[cur->next];
        switch (s.kind) {
            case RoutineStep::Kind::Call: {
                auto fn = s.call;
                ++cur->next;
                if (fn) fn();
                cur = find();
                break;
            }
            case RoutineStep::Kind::Wait:
                if (cur->resumeGame < 0) cur->resumeGame = gameTime_ + s.seconds;
                if (gameTime_ + kEps < cur->resumeGame) return;
                cur->resumeGame = -1;
                ++cur->next;
                break;
            case RoutineStep::Kind::WaitRealtime:
                if (cur->resumeReal < 0) cur->resumeReal = realTime_ + s.seconds;
                if (realTime_ + kEps < cur->resumeReal) return;
                cur->resumeReal = -1;
                ++cur->next;
                break;
            case RoutineStep::Kind::WaitUntil: {
                bool ready = !s.until || s.until();
                cur = find();  // the condition may have started a routine
                if (!cur || !ready) return;
                ++cur->next;
                break;
            }
            case RoutineStep::Kind::WaitFrame:
                // Reached in a frame whose tick is still to come (from an
                // Update): that tick is this frame, so wait for the one after.
                if (cur->frameArmed == 0) { cur->frameArmed = frame_ + (tickDue_ ? 2 : 1); return; }
                if (frame_ < cur->frameArmed) return;
                cur->frameArmed = 0;
                ++cur->next;
                break;
        }
    }
    if (cur && cur->next >= cur->steps.size()) cur->dead = true;
}

void Scheduler::Tick(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    tickDue_ = false;
    ++frame_;
    // Delayed calls: all that are due, earliest first, then in scheduling order.
    // Calls scheduled while this runs take part if they are due already. An
    // object destroyed this frame runs nothing more, as it gets no Update.
    for (;;) {
        Call* best = nullptr;
        for (auto& c : calls_) {
            if (c.dead || c.due > gameTime_ + kEps) continue;
            if (c.object->pendingDestroy()) {
                c.dead = true;
                continue;
            }
            if (!best || c.due < best->due || (c.due == best->due && c.seq < best->seq)) best = &c;
        }
        if (!best) break;
        if (best->rate < 0) {
            best->dead = true;
        } else if (best->rate == 0) {
            best->due = gameTime_ + kOnceAFrame;
            best->seq = ++seq_;
        } else {
            best->due += best->rate;
            best->seq = ++seq_;
        }
        // The call may schedule more (moving `calls_`) or cancel this one;
        // a one-off can give its function away, a repeating one runs a copy.
        if (best->dead) {
            std::function<void()> fn = std::move(best->fn);
            if (fn) fn();
        } else {
            std::function<void()> fn = best->fn;
            if (fn) fn();
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }), calls_.end());

    // Routines, in the order they were started; routines started during this
    // pass already ran up to their first wait.
    uint64_t lastId = routineIds_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id > lastId) break;
        if (!routines_[i].dead && routines_[i].object->pendingDestroy()) routines_[i].dead = true;
        if (!routines_[i].dead) Advance(routines_[i]);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return r.dead; }),
                    routines_.end());
}

void Scheduler::OnObjectDeactivated(const GameObject* obj) {
    for (auto& r : routines_)
        if (r.object == obj) r.dead = true;
}

void Scheduler::OnObjectDestroyed(const GameObject* obj) {
    for (auto& r : routines_)
        if (r.object == obj) r.dead = true;
    for (auto& c : calls_)
        if (c.object == obj) c.dead = true;
}

size_t Scheduler::PendingCalls() const {
    return std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; });
}
size_t Scheduler::RunningRoutines() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.dead; });
}

}  // namespace cb
