// Frame timing: the lifecycle of behaviours, delayed calls and routines, the
// time scale, and what ends with an object or a scene.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Context.h"

namespace cb {
namespace {

// The tests here drive a Context with frames of known length and check when things happen, either
// as an ordered text log or as the frame number on which something first fires. Probe supplies the
// lifecycle lines, and its hooks let a test act from inside a frame; Env.Mark writes the test's
// own lines into the same log, so both kinds can be ordered against each other. Table-driven cases
// build a fresh Env per row, so clocks, objects and logs do not carry over. Delays are chosen
// against the 1/60 s frame or an explicit longer one, which makes the expected frame a matter of
// counting.
constexpr double kFrame = 1.0 / 60;
using Log_ = std::vector<std::string>;

// How much a probe writes to the log.
enum class Logs { Nothing, Lifecycle, Updates, All };  // All: FixedUpdate too

// Writes "<id>.<Event>" for each lifecycle call it is set to log, and runs an
// optional hook after each call.
class Probe : public Behaviour {
public:
    Probe(std::string id_, Log_* log_, Logs logs_) : id(std::move(id_)), log(log_), logs(logs_) {}
    std::string id;
    // May be null: Note then skips the writing but still runs the hook.
    Log_* log;
    Logs logs;
    // The key is the bare event name, such as "Update", without the id. Assigning a second hook
    // for the same event replaces the first.
    std::map<std::string, std::function<void(Probe&)>> on;
    // Both counters go up whatever the log level, so a test can count hundreds of calls without
    // filling the log.
    int updates = 0, fixedUpdates = 0;

    // On an active object outside a build this runs before Env::Add returns, so a hook set on the
    // returned pointer comes too late. The tests that hook it therefore add the probe inside an
    // Instantiate or scene build.
    void Awake() override { Note("Awake", Logs::Lifecycle); }
    void OnEnable() override { Note("OnEnable", Logs::Lifecycle); }
    void Start() override { Note("Start", Logs::Lifecycle); }
    void Update() override {
        // Counted before Note, so a hook or a wait condition that reads the counter already sees
        // this call.
        ++updates;
        Note("Update", Logs::Updates);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate", Logs::All);
    }
    void OnDisable() override { Note("OnDisable", Logs::Lifecycle); }
    void OnDestroy() override { Note("OnDestroy", Logs::Lifecycle); }

private:
    // The line is written before the hook runs, so whatever the hook marks or causes appears after
    // the event that triggered it.
    void Note(const std::string& ev, Logs level) {
        // The comparison relies on the order of the Logs values. A probe at Updates writes
        // Lifecycle and Updates events, but not FixedUpdate, which asks for All.
        if (log && logs >= level) log->push_back(id + "." + ev);
        // Looked up with find because operator[] would add an empty function for the event, and
        // calling an empty std::function throws.
        auto it = on.find(ev);
        if (it != on.end()) it->second(*this);
    }
};

// One game with a log, and a few helpers a case script uses.
struct Env {
    // Must stay above ctx: members are initialised in declaration order, and ctx is constructed
    // from it.
    PlatformServices platform;
    Context ctx{platform};
    Log_ log;

    Probe* Add(GameObject* o, const std::string& id, Logs logs = Logs::Updates) {
        return o->AddComponent<Probe>(id, &log, logs);
    }
    // The object gets the same name as the probe's id, so FindByName("b") finds the object whose
    // log lines begin with "b.".
    Probe* Make(const std::string& id, Logs logs = Logs::Updates, GameObject* parent = nullptr) {
        return Add(ctx.CreateObject(id, parent), id, logs);
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) ctx.Frame(dt);
    }
    // Reads 0 before the first frame and 1 during it, which is why the hooks below compare with 1
    // to act in the first frame.
    uint64_t FrameNo() const { return ctx.time().frameCount; }
    void Mark(const std::string& s) { log.push_back(s); }
};

// ------------------------------------------------------------ lifecycle

struct ScriptCase {
    const char* name;
    std::function<void(Env&)> script;
    Log_ log;
};

// Compares the complete log, so an extra event fails a case just as a missing or misplaced one
// does. EXPECT_EQ lets the remaining cases run after a failure.
void RunScripts(const std::vector<ScriptCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        c.script(env);
        EXPECT_EQ(env.log, c.log);
    }
}

TEST(Lifecycle, RunsAwakeEnableStartUpdateDisableDestroyInOrder) {
    RunScripts({
        {"awake after the whole build, start before the first update",
         [](Env& e) {
             // The lambda builds a tree and returns its root. Behaviours added in it stay asleep
             // until it returns, then go through Awake and OnEnable one behaviour at a time,
             // parent before child.
             e.ctx.Instantiate([&e](Context& c, GameObject*) {
                 GameObject* parent = c.CreateObject("parent");
                 Probe* p = e.Add(parent, "p");
                 // Set after the add, yet in time, because the build is still going on. The child
                 // is created further down, so finding it here shows that the tree was complete
                 // before the first Awake.
                 p->on["Awake"] = [&e](Probe& self) {
                     GameObject* child = self.gameObject()->FindChild("child");
                     if (child && child->GetComponent<Probe>()) e.Mark("p sees c");
                 };
                 e.Add(parent->AddChild("child"), "c");
                 return parent;
             });
             // Stands after both OnEnable lines in the expected log, so the waking happens inside
             // Instantiate and does not wait for a frame.
             e.Mark("built");
             e.Frames(1);
         },
         {"p.Awake", "p sees c", "p.OnEnable", "c.Awake", "c.OnEnable", "built", "p.Start", "c.Start", "p.Update",
          "c.Update"}},
        {"outside a build a behaviour wakes as it is added",
         [](Env& e) {
             e.Make("a");
             e.Mark("added");
             // Two frames give two updates but a single Start, which falls in the first of them.
             e.Frames(2);
         },
         {"a.Awake", "a.OnEnable", "added", "a.Start", "a.Update", "a.Update"}},
        {"made inactive: nothing until activated",
         [](Env& e) {
             GameObject* o = e.ctx.CreateObject("a");
             // Has to come before the probe is added, since adding it to an active object would
             // wake it on the spot.
             o->SetActive(false);
             e.Add(o, "a");
             e.Frames(2);
             e.Mark("activate");
             o->SetActive(true);
             e.Frames(1);
         },
         {"activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update"}},
        {"deactivated and back: no second awake or start",
         [](Env& e) {
             Probe* a = e.Make("a");
             e.Frames(1);
             a->gameObject()->SetActive(false);
             // These two frames leave no line: the expected log has one update before the pause
             // and one after it.
             e.Frames(2);
             a->gameObject()->SetActive(true);
             e.Frames(1);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}},
        {"an inactive parent keeps a child asleep",
         [](Env& e) {
             GameObject* parent = e.ctx.CreateObject("parent");
             parent->SetActive(false);
             // The child is never made inactive itself; its parent's state alone holds back its
             // Awake.
             e.Make("c", Logs::Updates, parent);
             e.Frames(1);
             e.Mark("activate parent");
             parent->SetActive(true);
             e.Frames(1);
         },
         {"activate parent", "c.Awake", "c.OnEnable", "c.Start", "c.Update"}},
        {"disabled in its build: awakes, starts once enabled",
         [](Env& e) {
             Probe* a = nullptr;
             e.ctx.Instantiate([&](Context& c, GameObject*) {
                 GameObject* o = c.CreateObject("a");
                 a = e.Add(o, "a");
                 // Disabling the behaviour differs from deactivating its object: Awake still runs
                 // at the end of the build, while OnEnable and Start wait for SetEnabled(true).
                 a->SetEnabled(false);
                 return o;
             });
             e.Frames(2);
             e.Mark("enable");
             a->SetEnabled(true);
             e.Frames(1);
         },
         {"a.Awake", "enable", "a.OnEnable", "a.Start", "a.Update"}},
        {"destroyed in an update: goes at the end of the frame, no update after",
         [](Env& e) {
             e.Make("a")->on["Update"] = [&e](Probe&) {
                 // Limits the hook to the first frame, because by the second one "b" is gone and
                 // the lookup would find nothing.
                 if (e.FrameNo() != 1) return;
                 // "a" was made first and updates first, so "b" is still waiting for its update of
                 // this frame. It must lose that update although its OnDisable and OnDestroy come
                 // only at the end of the frame.
                 e.ctx.Destroy(e.ctx.FindByName("b"));
                 e.Mark("destroy b");
             };
             e.Make("b");
             e.Frames(2);
         },
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "destroy b",
          "b.OnDisable", "b.OnDestroy", "a.Update"}},
        {"destroyed in its start: no fixed update, no update",
         [](Env& e) {
             // Logs::All is needed here: at a lower level a stray FixedUpdate would go unseen and
             // the case would pass.
             e.Make("a", Logs::All)->on["Start"] = [&e](Probe& self) { e.ctx.Destroy(self.gameObject()); };
             e.Frames(2, 0.05);  // two fixed steps a frame
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}},
        {"destroyed before its first frame: never starts",
         [](Env& e) {
             Probe* a = e.Make("a", Logs::All);
             // Destroyed between frames, after it woke but before it started. It still gets
             // OnDisable and OnDestroy, to pair with the OnEnable and Awake it had.
             e.ctx.Destroy(a->gameObject());
             e.Frames(2, 0.05);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}},
        {"added during an update: starts next frame",
         [](Env& e) {
             e.Make("a")->on["Update"] = [&e](Probe&) {
                 // The new probe wakes inside this update, but its Start waits for frame 2, where
                 // it comes before the second update of "a". The frame check keeps a second "late"
                 // from being made.
                 if (e.FrameNo() == 1) e.Make("late");
             };
             e.Frames(2);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake", "late.OnEnable", "late.Start", "a.Update",
          "late.Update"}},
    });
}

TEST(Lifecycle, FixedUpdateRunsFiftyTimesASimulatedSecond) {
    struct Case {
        double scale, dt;
        int frames, fixed;
    };
    // The expected count is scale * dt * frames / 0.02. For scale 0.5 and 60 frames of 1/60 s that
    // is 0.5 s of game time, or 25 steps; ten frames of 0.1 s run 5 steps each. Sums of 1/60 or
    // 1/144 are not exact in floating point, yet the count has to be.
    const std::vector<Case> cases = {
        {1, 1.0 / 60, 60, 50},   {1, 1.0 / 30, 30, 50}, {1, 1.0 / 144, 144, 50}, {1, 0.1, 10, 50},
        {0.5, 1.0 / 60, 60, 25}, {2, 1.0 / 60, 60, 100}, {0, 1.0 / 60, 60, 0},   {1, 1.0 / 60, 600, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " dt " + std::to_string(c.dt) + " frames " +
                     std::to_string(c.frames));
        Env e;
        Probe* p = e.Make("p", Logs::Nothing);
        // Set before the first frame, so the scale covers the whole run; a change made during a
        // frame would apply from the next one.
        e.ctx.SetTimeScale(c.scale);
        e.Frames(c.frames, c.dt);
        EXPECT_EQ(p->fixedUpdates, c.fixed);
    }
}

TEST(Lifecycle, FixedStepsOfAFrameRunBeforeItsUpdate) {
    Env e;
    e.Make("p", Logs::All);
    // A frame of 0.05 s holds two steps of 0.02 s and leaves 0.01 s over. Start comes before the
    // first of those steps, not just before Update.
    e.Frames(1, 0.05);
    EXPECT_EQ(e.log, (Log_{"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.FixedUpdate", "p.Update"}));
}

// ------------------------------------------------------------ delayed calls and routines

TEST(Scheduler, DueCallsRunByDueTimeThenSchedulingOrder) {
    // Everything is armed before two frames of 0.5 s; "|" marks the frame boundary.
    struct Case {
        const char* name;
        // Called once at clock 0, so a delay passed here is also the due time.
        std::function<void(Env&, Probe&)> arm;
        Log_ log;
    };
    const std::vector<Case> cases = {
        {"due time first, then the order they were made",
         [](Env& e, Probe& b) {
             // All four come due within the first frame of 0.5 s. "b" and "d" share 0.1 s, so the
             // order in which they were made decides between them.
             b.Invoke("a", 0.3, [&e] { e.Mark("a"); });
             b.Invoke("b", 0.1, [&e] { e.Mark("b"); });
             b.Invoke("c", 0.2, [&e] { e.Mark("c"); });
             b.Invoke("d", 0.1, [&e] { e.Mark("d"); });
         },
         {"b", "d", "c", "a", "|"}},
        {"a repeating call takes its turn each time it comes due",
         [](Env& e, Probe& b) {
             // The next due time counts from the previous due time, not from the end of the frame.
             // That is how three runs fit into the first frame, and why the run due at 1.0 s still
             // belongs to the second.
             b.InvokeRepeating("r", 0.1, 0.15, [&e] { e.Mark("r"); });
             b.Invoke("x", 0.2, [&e] { e.Mark("x"); });
         },
         {"r", "x", "r", "r", "|", "r", "r", "r", "r"}},  // 0.1 0.2 0.25 0.4 | 0.55 0.7 0.85 1.0
        {"cancelled by an earlier call of the frame: never runs",
         [](Env& e, Probe& b) {
             b.Invoke("a", 0.1, [&e, &b] {
                 e.Mark("a");
                 // "b" is already due in this frame when it is cancelled, so cancelling has to
                 // reach calls that the current pass has yet to run.
                 b.CancelInvoke("b");
             });
             b.Invoke("b", 0.2, [&e] { e.Mark("b"); });
             b.Invoke("c", 0.3, [&e] { e.Mark("c"); });
         },
         {"a", "c", "|"}},
        {"cancelling every call of the owner",
         [](Env& e, Probe& b) {
             b.Invoke("a", 0.1, [&e, &b] {
                 e.Mark("a");
                 // Without a name the cancel covers single and repeating calls alike, so "r" never
                 // gets its first run.
                 b.CancelInvoke();
             });
             b.Invoke("b", 0.2, [&e] { e.Mark("b"); });
             b.InvokeRepeating("r", 0.3, 0.1, [&e] { e.Mark("r"); });
         },
         {"a", "|"}},
        {"made by a call and already due: runs after those due earlier",
         [](Env& e, Probe& b) {
             b.Invoke("a", 0.1, [&e, &b] {
                 e.Mark("a");
                 // The delay counts from the frame's clock, 0.5 s, not from the 0.1 s at which "a"
                 // was due. So "n" is due at 0.5 s and follows "b", due at 0.3 s, but still runs
                 // in this frame.
                 b.Invoke("n", 0, [&e] { e.Mark("n"); });
             });
             b.Invoke("b", 0.3, [&e] { e.Mark("b"); });
         },
         {"a", "b", "n", "|"}},
        {"made by a call and not yet due: waits for its time",
         [](Env& e, Probe& b) {
             b.Invoke("a", 0.1, [&e, &b] {
                 e.Mark("a");
                 // Counted from the due time of "a" this would be 0.2 s and would run before the
                 // frame boundary; counted from the frame's clock it falls in the second frame.
                 b.Invoke("m", 0.1, [&e] { e.Mark("m"); });  // due 0.6
             });
         },
         {"a", "|", "m"}},
        {"a repeating call that cancels itself stops",
         [](Env& e, Probe& b) {
             // Shared ownership, because the arming lambda returns before any frame runs and a
             // plain local would no longer exist when the call fires.
             auto n = std::make_shared<int>(0);
             b.InvokeRepeating("r", 0.1, 0.1, [&e, &b, n] {
                 e.Mark("r");
                 // Stops after the runs due at 0.1 and 0.2 s. Without the cancel, those due at 0.3
                 // and 0.4 s would follow in the same frame.
                 if (++*n == 2) b.CancelInvoke("r");
             });
         },
         {"r", "r", "|"}},
        {"a zero rate runs once a frame",
         [](Env& e, Probe& b) { b.InvokeRepeating("z", 0, 0, [&e] { e.Mark("z"); }); },
         {"z", "|", "z"}},
        {"only the named call is cancelled",
         [](Env& e, Probe& b) {
             b.Invoke("keep", 0.2, [&e] { e.Mark("keep"); });
             b.Invoke("drop", 0.1, [&e] { e.Mark("drop"); });
             b.CancelInvoke("drop");
             // Checked before any frame runs, so IsInvoking has to reflect the cancel at once
             // rather than after the next pass.
             e.Mark(b.IsInvoking("keep") && !b.IsInvoking("drop") ? "ok" : "wrong");
         },
         {"ok", "keep", "|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        Probe* b = e.Make("b", Logs::Nothing);
        e.log.clear();
        c.arm(e, *b);
        e.ctx.Frame(0.5);
        e.Mark("|");
        e.ctx.Frame(0.5);
        EXPECT_EQ(e.log, c.log);
    }
}

// One row for ExpectFiringFrames: what to arm, from where, and when it should fire. The expected
// frame counts from the start of the run, not from the arming: 0.1 s armed on frame 3 gives 9.
struct Arming {
    const char* name;
    // Arms something on `b` that calls `fired` once; runs before the frames,
    // or from b's Update or a delayed call on frame `at`.
    enum class From { Setup, Update, DelayedCall } from;
    // Not read for From::Setup, where the rows pass 0.
    uint64_t at;
    std::function<void(Probe& b, std::function<void()> fired)> arm;
    uint64_t frame;  // the frame on which it fires
};

// Runs each case for `frames` frames (`during` before each) and checks the
// first frame on which it fired.
void ExpectFiringFrames(const std::vector<Arming>& cases, int frames,
                        const std::function<void(Env&)>& during = nullptr) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        Probe* b = e.Make("b", Logs::Nothing);
        // Zero stands for "has not fired", so a case that never fires fails with 0 against its
        // expected frame.
        uint64_t firedAt = 0;
        auto fired = [&e, &firedAt] {
            // Keeps the first firing only, since a repeating call or a fixed update fires many
            // times. Something that fires during Setup would record frame 0, which looks like no
            // firing, so the routine without waits is armed from an update instead.
            if (!firedAt) firedAt = e.FrameNo();
        };
        auto arm = [&] { c.arm(*b, fired); };
        switch (c.from) {
            case Arming::From::Setup: arm(); break;
            case Arming::From::Update:
                // Captures this iteration's locals by reference, which works because all the
                // frames run before the iteration ends.
                b->on["Update"] = [&](Probe&) {
                    if (e.FrameNo() == c.at) arm();
                };
                break;
            case Arming::From::DelayedCall:
                b->Invoke("arm", c.at * kFrame, arm);  // due on frame `at`
                break;
        }
        for (int i = 0; i < frames; ++i) {
            // Comes before the frame, so a time scale set here governs the very frame that
            // follows.
            if (during) during(e);
            e.Frames(1);
        }
        EXPECT_EQ(firedAt, c.frame);
    }
}

TEST(Scheduler, WaitsEndOnTheFrameTheirTimeIsReached) {
    using F = Arming::From;
    // These helpers take a delay and return an arming function, so the rows can differ in their
    // delay alone.
    auto invoke = [](double d) {
        return [d](Probe& b, std::function<void()> f) { b.Invoke("x", d, f); };
    };
    auto wait = [](double d) {
        return [d](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().Wait(d).Then(f)); };
    };
    auto waitReal = [](double d) {
        return [d](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().WaitRealtime(d).Then(f)); };
    };
    auto waitFrame = [](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().WaitFrame().Then(f)); };
    // 0.1 s is six frames, so the wait ends on frame 6 from Setup and on frame 9 when armed on
    // frame 3. A WaitFrame armed in the update or a delayed call of frame 3 must not end in that
    // same frame, even though routines are still to be run in it; it ends on frame 4.
    ExpectFiringFrames(
        {
            {"delayed call of 0.1 s", F::Setup, 0, invoke(0.1), 6},
            {"routine wait of 0.1 s", F::Setup, 0, wait(0.1), 6},
            {"routine real-time wait of 0.1 s", F::Setup, 0, waitReal(0.1), 6},
            {"delayed call of 0.1 s from an update", F::Update, 3, invoke(0.1), 9},
            {"routine wait of 0.1 s from an update", F::Update, 3, wait(0.1), 9},
            {"delayed call of 0 from an update: this frame", F::Update, 3, invoke(0), 3},
            {"routine without waits: at once", F::Update, 3,
             [](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().Then(f)); }, 3},
            {"wait for a frame, armed between frames", F::Setup, 0, waitFrame, 1},
            {"wait for a frame, armed in an update", F::Update, 3, waitFrame, 4},
            {"wait for a frame, armed in a delayed call", F::DelayedCall, 3, waitFrame, 4},
            {"wait of 0.1 s from a delayed call", F::DelayedCall, 3, wait(0.1), 9},
            {"wait until a condition: checked each frame", F::Setup, 0,
             [](Probe& b, std::function<void()> f) {
                 // The update of a frame comes before its routines are checked, so the fourth
                 // update and the passing check both fall on frame 4.
                 b.StartRoutine(Routine().WaitUntil([&b] { return b.updates >= 4; }).Then(f));
             },
             4},
        },
        12);
}

TEST(Scheduler, RoutinesRunTheirStepsInOrderAndCanBeStopped) {
    Env e;
    Probe* b = e.Make("b", Logs::Nothing);
    // The lambdas write to the log as the steps run. The trailing name is what StopRoutines uses,
    // while the handle serves IsRunning.
    RoutineHandle h = b->StartRoutine(Routine()
                                          .Then([&] { e.Mark("1"); })
                                          .Wait(0.05)
                                          .Then([&] { e.Mark("2"); })
                                          .Then([&] { e.Mark("3"); })
                                          .Wait(0.05)
                                          .Then([&] { e.Mark("4"); }),
                                      "steps");
    EXPECT_EQ(e.log, (Log_{"1"}));  // runs at once up to its first wait
    b->StartRoutine(Routine().Wait(0.05).Then([&] { e.Mark("other"); }), "other");
    e.Frames(3);  // 0.05 s
    // Steps 2 and 3 run in the same frame, because only a wait pauses a routine. "other" ends its
    // wait on that frame too and comes after, having been started later.
    EXPECT_EQ(e.log, (Log_{"1", "2", "3", "other"}));
    EXPECT_TRUE(e.ctx.scheduler.IsRunning(h));
    b->StopRoutines("steps");
    // Ten frames are about 0.17 s, well past the remaining 0.05 s wait, so the missing "4" is due
    // to the stop and not to a short run.
    e.Frames(10);
    EXPECT_EQ(e.log, (Log_{"1", "2", "3", "other"}));
    EXPECT_FALSE(e.ctx.scheduler.IsRunning(h));
    EXPECT_EQ(e.ctx.scheduler.RunningRoutines(), 0u);
}

TEST(Scheduler, ARoutineMayStartAnotherFromAnyStep) {
    // Starting one moves the running ones in memory; the starter must go on.
    for (bool fromCondition : {false, true}) {
        SCOPED_TRACE(fromCondition ? "from a wait condition" : "from a call");
        Env e;
        Probe* b = e.Make("b", Logs::Nothing);
        // The started routine has no waits, so its whole body runs inside this StartRoutine call,
        // while the starter is in the middle of a step.
        auto startOther = [&] { b->StartRoutine(Routine().Then([&] { e.Mark("other"); })); };
        Routine r;
        if (fromCondition) {
            r.WaitUntil([&] {
                startOther();
                // Returning true on the first check means the condition starts the other routine
                // once; returning false would start one more at each check.
                return true;
            });
        } else {
            r.Then(startOther);
        }
        r.Wait(0.05).Then([&] { e.Mark("starter done"); });
        b->StartRoutine(std::move(r));
        // The starter's 0.05 s wait takes three frames, so five leave room for it to finish.
        e.Frames(5);
        EXPECT_EQ(e.log, (Log_{"other", "starter done"}));
    }
}

// ------------------------------------------------------------ time scale

TEST(TimeScale, AtZeroScaledClocksFreezeAndRealTimeGoesOn) {
    // Scale 0 for frames 1-30, then 1 again: everything armed for 0.1 s fires
    // on frame 6 if it runs on real time, on frame 36 if it runs on game time.
    using F = Arming::From;
    // The tween has an empty setter because only its completion matters. It is played as a
    // sequence linked to the probe's object, and SetRealtime picks which clock that sequence
    // follows.
    auto tween = [](bool realtime) {
        return [realtime](Probe& b, std::function<void()> f) {
            TweenHandle s = b.ctx().tweens.Play(
                tw::Float(b.gameObject(), [] { return 0.0f; }, [](float) {}, 1, 0.1), b.gameObject());
            s.SetRealtime(realtime).OnComplete(f);
        };
    };
    // The last argument runs before each frame, when FrameNo still holds the previous number. The
    // values 0 to 29 therefore set scale 0 for frames 1 to 30, and 30 sets scale 1 for frame 31.
    // Six more frames give the 36 expected of anything on game time.
    ExpectFiringFrames(
        {
            {"delayed call", F::Setup, 0, [](Probe& b, std::function<void()> f) { b.Invoke("x", 0.1, f); }, 36},
            {"repeating call", F::Setup, 0,
             [](Probe& b, std::function<void()> f) { b.InvokeRepeating("x", 0.1, 0.1, f); }, 36},
            {"routine wait", F::Setup, 0,
             [](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().Wait(0.1).Then(f)); }, 36},
            {"routine real-time wait", F::Setup, 0,
             [](Probe& b, std::function<void()> f) { b.StartRoutine(Routine().WaitRealtime(0.1).Then(f)); }, 6},
            {"fixed update", F::Setup, 0,
             [](Probe& b, std::function<void()> f) { b.on["FixedUpdate"] = [f](Probe&) { f(); }; },
             32},  // two frames of 1/60 s make the first 0.02 s step
            {"scaled tween", F::Setup, 0, tween(false), 36},
            {"real-time tween", F::Setup, 0, tween(true), 6},
            {"scaled sequence callback", F::Setup, 0,
             [](Probe& b, std::function<void()> f) { b.ctx().tweens.NewSequence().InsertCallback(0.1, f); }, 36},
        },
        40, [](Env& e) { e.ctx.SetTimeScale(e.FrameNo() < 30 ? 0 : 1); });
}

TEST(TimeScale, ANewScaleTakesEffectFromTheNextFrame) {
    for (double scale : {0.0, 0.5, 2.0}) {
        SCOPED_TRACE(scale);
        Env e;
        Probe* p = e.Make("p", Logs::Nothing);
        std::vector<double> dts;
        p->on["Update"] = [&](Probe&) {
            dts.push_back(e.ctx.time().deltaTime);
            if (e.FrameNo() == 2) {
                e.ctx.SetTimeScale(scale);
                // The context reports the new scale at once, while time() keeps the one this frame
                // was run with.
                EXPECT_EQ(e.ctx.timeScale(), scale);
                EXPECT_EQ(e.ctx.time().timeScale, 1);
            }
        };
        e.Frames(4);
        ASSERT_EQ(dts.size(), 4u);
        EXPECT_DOUBLE_EQ(dts[0], kFrame);
        EXPECT_DOUBLE_EQ(dts[1], kFrame);
        EXPECT_DOUBLE_EQ(dts[2], kFrame * scale);
        EXPECT_DOUBLE_EQ(dts[3], kFrame * scale);
        EXPECT_DOUBLE_EQ(e.ctx.time().realtime, 4 * kFrame);
        // Two frames at full speed plus two at the new scale: at 0.5 game time comes to 3 frames,
        // while real time stays at 4.
        EXPECT_DOUBLE_EQ(e.ctx.time().time, (2 + 2 * scale) * kFrame);
    }
}

TEST(TimeScale, EffectsRunOnScaledTimeAndOnlyWhileActive) {
    // A burst of 20 particles living 0.3..0.5 s, then 0.6 s of frames.
    struct Case {
        const char* name;
        double scale;
        // Runs after the burst; a null function means the case leaves the object as it is.
        std::function<void(GameObject* fx)> setup;
        size_t alive;
    };
    const std::vector<Case> cases = {
        {"running", 1, nullptr, 0},
        {"at time scale 0", 0, nullptr, 20},
        {"slowed to 0.4: 0.24 s old, younger than any life", 0.4, nullptr, 20},
        {"inactive", 1, [](GameObject* fx) { fx->SetActive(false); }, 20},
        {"under an inactive parent", 1, [](GameObject* fx) { fx->parent()->SetActive(false); }, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        // The effect sits under a holder so that one case can switch off the parent while the
        // effect's own flag stays on.
        GameObject* fx = e.ctx.CreateObject("fx", e.ctx.CreateObject("holder"));
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->minLifetime = 0.3f;
        ps->startLifetime = 0.5f;
        ps->Play();
        // Comes after Play, so the inactive cases hold on to particles that exist already instead
        // of preventing the burst.
        if (c.setup) c.setup(fx);
        e.ctx.SetTimeScale(c.scale);
        // 36 frames are 0.6 s. At full scale that outlasts the longest life of 0.5 s and no
        // particle is left.
        e.Frames(36);
        EXPECT_EQ(ps->particles.size(), c.alive);
    }
}

TEST(TimeScale, ATrailFollowsItsObjectWhileActive) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        Env e;
        GameObject* holder = e.ctx.CreateObject("holder");
        GameObject* o = e.ctx.CreateObject("o", holder);
        auto* trail = o->AddComponent<TrailRenderer>();
        // The holder is switched, not the object with the trail, so the trail has to follow the
        // state of the whole chain of parents.
        holder->SetActive(active);
        for (int i = 0; i < 5; ++i) {
            // Moves to 0, 0.1, 0.2, 0.3 and 0.4, one step before each frame. One point per frame
            // gives five points, the newest at 0.4.
            o->transform.localPosition.x = 0.1f * i;
            e.Frames(1);
        }
        EXPECT_EQ(trail->points.size(), active ? 5u : 0u);
        // Guards the call to back(), which is undefined on an empty vector.
        if (active) {
            EXPECT_FLOAT_EQ(trail->points.back().pos.x, 0.4f);
        }
    }
}

// ------------------------------------------------------------ what ends with an object

TEST(ObjectEnd, DelayedCallsEndWithTheObjectRoutinesAlsoWithItsActivity) {
    // On frame 3 something happens to `o` (a child of `parent`); its delayed
    // call and its routine were both due at 0.1 s (frame 6).
    struct Case {
        const char* name;
        uint64_t frame;
        std::function<void(Env&, GameObject* o)> act;
        bool callRuns, routineRuns;
    };
    // Destroying or unloading ends both, deactivating ends the routine but lets the delayed call
    // run, and disabling the behaviour ends neither. In the row for frame 6 the object is
    // destroyed before that frame's due calls run, so even a call due right then is dropped.
    const std::vector<Case> cases = {
        {"destroyed", 3, [](Env& e, GameObject* o) { e.ctx.Destroy(o); }, false, false},
        {"parent destroyed", 3, [](Env& e, GameObject* o) { e.ctx.Destroy(o->parent()); }, false, false},
        {"destroyed on the frame both are due", 6, [](Env& e, GameObject* o) { e.ctx.Destroy(o); }, false, false},
        {"deactivated", 3, [](Env&, GameObject* o) { o->SetActive(false); }, true, false},
        {"parent deactivated", 3, [](Env&, GameObject* o) { o->parent()->SetActive(false); }, true, false},
        {"deactivated and at once active again", 3,
         [](Env&, GameObject* o) {
             // The routine ends at the moment of deactivation. Were activity checked only on frame
             // 6, the object would be active again and the routine would run.
             o->SetActive(false);
             o->SetActive(true);
         },
         true, false},
        {"behaviour disabled", 3, [](Env&, GameObject* o) { o->GetComponent<Probe>()->SetEnabled(false); }, true,
         true},
        {"scene unloaded", 3, [](Env& e, GameObject*) { e.ctx.LoadScene("next"); }, false, false},
        {"scene unloaded, kept across loads", 3,
         [](Env& e, GameObject* o) {
             // The mark goes to the root, so "parent" survives the load together with "o".
             e.ctx.DontDestroyOnLoad(o);
             e.ctx.LoadScene("next");
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        e.ctx.RegisterScene("next", [](Context&) {});
        Probe* actor = e.Make("actor", Logs::Nothing);  // acts from its Update, before the scheduler runs
        GameObject* parent = e.ctx.CreateObject("parent");
        Probe* b = e.Make("o", Logs::Nothing, parent);
        bool callRan = false, routineRan = false;
        // The two flags are locals captured by reference; the frames that may set them all run
        // within this iteration.
        b->Invoke("call", 0.1, [&] { callRan = true; });
        b->StartRoutine(Routine().Wait(0.1).Then([&] { routineRan = true; }));
        actor->on["Update"] = [&](Probe&) {
            if (e.FrameNo() == c.frame) c.act(e, b->gameObject());
        };
        // Twice the six frames needed, so a call or routine that ran late would show up as well.
        e.Frames(12);
        EXPECT_EQ(callRan, c.callRuns);
        EXPECT_EQ(routineRan, c.routineRuns);
    }
}

TEST(ObjectEnd, ACallMadeOnTheDyingTreeFromOnDestroyNeverRuns) {
    // The parent goes first; its child's OnDestroy then arms a call and a
    // routine on the parent, which is about to be freed.
    Env e;
    Probe* parent = e.Make("parent", Logs::Nothing);
    Probe* child = e.Make("child", Logs::Nothing, parent->gameObject());
    // The hook uses the parent's pointer while the child's OnDestroy is running; the parent is
    // then being destroyed but is not yet freed.
    child->on["OnDestroy"] = [&e, parent](Probe&) {
        parent->Invoke("late", 0.05, [&e] { e.Mark("late call"); });
        parent->StartRoutine(Routine().Wait(0.05).Then([&e] { e.Mark("late routine"); }));
    };
    e.Frames(1);
    e.ctx.Destroy(parent->gameObject());
    e.Frames(10);
    EXPECT_TRUE(e.log.empty());
    // The counts show that the late entries are gone altogether, not merely waiting; ten frames
    // would have covered their 0.05 s.
    EXPECT_EQ(e.ctx.scheduler.PendingCalls(), 0u);
    EXPECT_EQ(e.ctx.scheduler.RunningRoutines(), 0u);
}

TEST(ObjectEnd, HandlesReadEmptyFromTheMomentOfDestroy) {
    Env e;
    Probe* p = e.Make("p", Logs::Nothing);
    GameObject* child = p->gameObject()->AddChild("child");
    Handle<GameObject> obj(p->gameObject()), kid(child);
    Handle<Probe> comp(p);
    e.Frames(1);
    ASSERT_TRUE(obj && kid && comp);
    e.ctx.Destroy(p->gameObject());
    // No frame has run since Destroy, yet the object, its child and its component already read as
    // empty, and the name lookup finds nothing. The count of live objects is checked only after
    // the next frame, once the removal is done.
    EXPECT_FALSE(obj);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(comp);
    EXPECT_EQ(e.ctx.FindByName("p"), nullptr);
    e.Frames(1);
    EXPECT_EQ(e.ctx.LiveObjects(), 0u);
    // A new object in the freed slot is not the old one.
    GameObject* fresh = e.ctx.CreateObject("fresh");
    EXPECT_FALSE(obj);
    EXPECT_FALSE(kid);
    EXPECT_EQ(Handle<GameObject>(fresh).get(), fresh);
}

// ------------------------------------------------------------ scenes

TEST(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsWhatIsMarked) {
    Env e;
    // The builder runs when the scene is loaded, not when it is registered, so the two objects do
    // not exist yet.
    e.ctx.RegisterScene("menu", [&e](Context& c) {
        GameObject* root = c.CreateObject("menu");
        // The button is added after this hook is set, so finding it in Awake shows that a scene
        // build holds back waking in the same way as Instantiate.
        e.Add(root, "menu")->on["Awake"] = [&e](Probe&) {
            if (e.ctx.FindByName("button")) e.Mark("menu sees button");
        };
        e.Add(root->AddChild("button"), "button");
    });
    Probe* keep = e.Make("keep", Logs::Nothing);
    e.ctx.DontDestroyOnLoad(keep->gameObject()->AddChild("music"));  // marks its root
    Probe* old = e.Make("old", Logs::Lifecycle);
    Handle<GameObject> oldHandle(old->gameObject()), keepHandle(keep->gameObject());
    e.Frames(1);
    // Drops the lines "old" wrote as it woke and started, leaving the load as the only thing
    // logged.
    e.log.clear();

    keep->on["Update"] = [&e](Probe&) {
        if (e.FrameNo() == 2) {
            e.ctx.LoadScene("menu");
            e.Mark("load");
        }
    };
    e.Frames(1);
    // The load is a request: "load" is logged first, and the old scene ends only after the
    // updates. The new scene is then built and woken within the same frame, but its Start lines
    // belong to the next.
    EXPECT_EQ(e.log, (Log_{"load", "old.OnDisable", "old.OnDestroy", "menu.Awake", "menu sees button", "menu.OnEnable",
                           "button.Awake", "button.OnEnable"}));
    EXPECT_EQ(e.ctx.ActiveScene(), "menu");
    EXPECT_FALSE(oldHandle);
    EXPECT_TRUE(keepHandle);
    EXPECT_NE(e.ctx.FindByName("music"), nullptr);
    EXPECT_NE(e.ctx.FindByName("button"), nullptr);

    e.log.clear();
    e.Frames(1);
    EXPECT_EQ(e.log, (Log_{"menu.Start", "button.Start", "menu.Update", "button.Update"}));
    // One update in each of frames 1, 2 and 3: the frame of the load neither skips nor repeats
    // one.
    EXPECT_EQ(keep->updates, 3);  // kept running through the load
}

TEST(Scenes, LoadingAnUnknownSceneWarnsAndStillClearsTheOldOne) {
    Env e;
    e.Make("old", Logs::Lifecycle);
    e.ctx.LoadScene("nowhere");
    e.Frames(1);
    EXPECT_EQ(e.ctx.FindByName("old"), nullptr);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(e.ctx.log.Warnings().size(), 1u);
    EXPECT_NE(e.ctx.log.Warnings()[0].find("nowhere"), std::string::npos);
}

}  // namespace
}  // namespace cb
