/*
 * Turns changes of the enabled flag into OnEnable and OnDisable, and passes delayed calls and
 * routines to the context's scheduler. This behaviour goes along as their owner, so names are
 * looked up per behaviour. StopRoutine is the exception, as its handle alone picks the routine.
 */
#include "engine/Behaviour.h"

#include "engine/Context.h"

namespace cb {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake or on an inactive object only the flag changes.
    if (!awoken_ || !gameObject()->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so a SetEnabled(false) inside OnEnable still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> fn) {
    ctx().scheduler.Invoke(this, name, delay, std::move(fn));
}
void Behaviour::InvokeRepeating(const std::string& name, double first, double rate, std::function<void()> fn) {
    ctx().scheduler.InvokeRepeating(this, name, first, rate, std::move(fn));
}
void Behaviour::CancelInvoke(const std::string& name) { ctx().scheduler.CancelInvoke(this, name); }
void Behaviour::CancelInvoke() { ctx().scheduler.CancelInvoke(this); }
bool Behaviour::IsInvoking(const std::string& name) const { return ctx().scheduler.IsInvoking(this, name); }
RoutineHandle Behaviour::StartRoutine(Routine r, const std::string& name) {
    return ctx().scheduler.StartRoutine(this, std::move(r), name);
}
void Behaviour::StopRoutine(RoutineHandle h) { ctx().scheduler.StopRoutine(h); }
void Behaviour::StopRoutines(const std::string& name) { ctx().scheduler.StopRoutines(this, name); }

}  // namespace cb
