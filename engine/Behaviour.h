#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"

namespace cb {

// A game behaviour on an object. The engine calls Awake when its object is
// first active after creation (after the whole template or scene was built),
// OnEnable, then Start before its first Update; FixedUpdate at fixed steps of
// scaled time; OnDisable and OnDestroy as the object goes.
class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() override { return this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Delayed calls by name, on scaled game time.
    void Invoke(const std::string& name, double delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, double first, double rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Routines, ending with this object.
    RoutineHandle StartRoutine(Routine r, const std::string& name = {});
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const std::string& name = {});

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Context;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
};

}  // namespace cb
