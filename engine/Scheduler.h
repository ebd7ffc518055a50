#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"

namespace cb {

class Behaviour;
class GameObject;

// One step of a routine: a call, or a wait in scaled or real time, or a wait
// until a condition holds (checked once per frame).
struct RoutineStep {
    enum class Kind { Call, Wait, WaitRealtime, WaitUntil, WaitFrame };
    Kind kind = Kind::Call;
    double seconds = 0;
    std::function<void()> call;
    std::function<bool()> until;
};

// A routine is built as a list of steps and started on a behaviour.
class Routine {
public:
    Routine& Then(std::function<void()> f) { steps_.push_back({RoutineStep::Kind::Call, 0, std::move(f), {}}); return *this; }
    Routine& Wait(double s) { steps_.push_back({RoutineStep::Kind::Wait, s, {}, {}}); return *this; }
    Routine& WaitRealtime(double s) { steps_.push_back({RoutineStep::Kind::WaitRealtime, s, {}, {}}); return *this; }
    Routine& WaitUntil(std::function<bool()> f) { steps_.push_back({RoutineStep::Kind::WaitUntil, 0, {}, std::move(f)}); return *this; }
    Routine& WaitFrame() { steps_.push_back({RoutineStep::Kind::WaitFrame, 0, {}, {}}); return *this; }
    const std::vector<RoutineStep>& steps() const { return steps_; }

private:
    std::vector<RoutineStep> steps_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Delayed calls and routines of one game. Everything is owned by a behaviour:
// routines end when its object is deactivated or destroyed, delayed calls when
// it is destroyed.
class Scheduler {
public:
    void Invoke(Behaviour* owner, const std::string& name, double delay, std::function<void()> fn);
    void InvokeRepeating(Behaviour* owner, const std::string& name, double first, double rate, std::function<void()> fn);
    void CancelInvoke(Behaviour* owner, const std::string& name);
    void CancelInvoke(Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

    RoutineHandle StartRoutine(Behaviour* owner, Routine r, const std::string& name = {});
    void StopRoutine(RoutineHandle h);
    void StopRoutines(Behaviour* owner, const std::string& name = {});
    bool IsRunning(RoutineHandle h) const;

    // Runs what is due. `gameTime` and `realTime` are this frame's clocks.
    void Tick(double gameTime, double realTime);
    // Drops everything owned by objects that are gone or inactive.
    void OnObjectDeactivated(const GameObject* obj);
    void OnObjectDestroyed(const GameObject* obj);

    // Called as a frame begins; its Tick comes later in the same frame.
    void SetClocks(double gameTime, double realTime) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        tickDue_ = true;
    }
    size_t PendingCalls() const;
    size_t RunningRoutines() const;

private:
    struct Call {
        Behaviour* owner;
        const GameObject* object;
        std::string name;
        double due;
        double rate;  // < 0: once; 0: once a frame
        std::function<void()> fn;
        uint64_t seq;
        bool dead = false;
    };
    struct Running {
        uint64_t id;
        Behaviour* owner;
        const GameObject* object;
        std::string name;
        std::vector<RoutineStep> steps;
        size_t next = 0;
        double resumeGame = -1, resumeReal = -1;
        uint64_t frameArmed = 0;
        bool dead = false;
    };
    void Advance(Running& r);

    std::vector<Call> calls_;
    std::vector<Running> routines_;
    uint64_t seq_ = 0;
    uint64_t routineIds_ = 0;
    uint64_t frame_ = 0;
    bool tickDue_ = false;  // a frame has begun and its Tick has not run yet
    double gameTime_ = 0, realTime_ = 0;
};

}  // namespace cb
