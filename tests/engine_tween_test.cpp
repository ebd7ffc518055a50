// Tween timelines: where items land, in which order they run, how eases and
// clocks shape them, and how a timeline ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Context.h"

namespace cb {
namespace {

// These tests run tween timelines in two ways: some step a Sequence directly with Advance, free of
// any frame, and others go through ctx.tweens, where Context::Frame moves the timelines and a
// TweenHandle refers to them. The direct tests use Probes, which reads the sequence's clock back
// from inside its items to find where and in which order they ran. The frame-driven ones count
// frames of 1/60 s and compare positions, frame numbers or small logs. Cases in one test often
// share the fixture's object, so its position is reset before each.
constexpr double kFrame = 1.0 / 60;

// A behaviour whose Update runs a hook, so a test can act from inside a frame.
class Hook : public Behaviour {
public:
    // May be left empty; Update then does nothing.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// googletest builds a new fixture for each TEST_F, but the rows of a table inside one test share
// it. Objects and the frame counter then carry over from row to row. The members are declared in
// the order they depend on each other.
class TweenTest : public ::testing::Test {
protected:
    PlatformServices platform;
    Context ctx{platform};
    GameObject* obj = ctx.CreateObject("obj");

    uint64_t FrameNo() const { return ctx.time().frameCount; }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) ctx.Frame(kFrame);
    }
};

// ------------------------------------------------------------ placement

// A probe tween runs linearly, so the progress it gets on its first step tells
// how long ago it started: its start is read back exactly, whatever the step.
// A probe callback notes the clock when it runs.
struct Probes {
    // Has to be set before Tween is called, because it is passed to tw::Float right away.
    GameObject* owner = nullptr;
    // Read only when an item runs, so it must point to the sequence that will be advanced. The
    // items capture the Probes object itself by pointer, so it has to stay in place until the
    // sequence is done.
    const Sequence* seq = nullptr;
    std::map<std::string, double> starts;
    std::set<std::string> callbacks;
    std::vector<std::string> order;  // tween begins and callbacks, as they run

    // The start is the clock minus the time already covered. A 0.2 s tween placed at 0.3 gets k =
    // 0.05 when the clock reads 0.31, and 0.31 - 0.05 * 0.2 gives 0.3.
    auto Tween(const std::string& name, double duration) {
        auto t = tw::Float(owner, [] { return 0.0f; }, [](float) {}, 0, duration);
        // Needed for that sum. Under the default out-quad ease, k would be 0.0975 instead of 0.05
        // and the start would read as 0.2905.
        t.ease = ease::Linear;
        // Called when the tween becomes active, which makes it the place to record the order; the
        // function it returns receives the progress of each step.
        t.begin = [this, name, duration]() -> std::function<void(float)> {
            order.push_back(name);
            return [this, name, duration](float k) {
                // Keeps the first step only, because once k has stopped at 1 a moving clock would
                // give a start that is too late.
                if (!starts.count(name)) starts[name] = seq->Elapsed() - k * duration;
            };
        };
        return t;
    }
    std::function<void()> Callback(const std::string& name) {
        // Noted while building, so the test knows which names get the looser check even before
        // anything has run.
        callbacks.insert(name);
        return [this, name] {
            order.push_back(name);
            // The clock stands at the end of the step here, so this can be later than the
            // callback's place on the timeline by up to one step.
            starts[name] = seq->Elapsed();
        };
    }
};

struct PlacementCase {
    const char* name;
    std::function<void(Sequence&, Probes&)> build;
    std::map<std::string, double> starts;  // callbacks: run within one step after this
    double duration;
};

TEST_F(TweenTest, ItemsLandWhereAppendJoinAndInsertPutThem) {
    const std::vector<PlacementCase> cases = {
        {"append chains at the end",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.3));
             s.Append(p.Tween("b", 0.2));
         },
         {{"a", 0}, {"b", 0.3}}, 0.5},
        {"join starts with the last tween",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.3));
             s.Append(p.Tween("b", 0.2));
             // "c" takes the start of "b", 0.3, and outlasts it: 0.3 + 0.4 = 0.7 becomes the
             // duration, past the 0.5 at which "b" ends.
             s.Join(p.Tween("c", 0.4));
         },
         {{"a", 0}, {"b", 0.3}, {"c", 0.3}}, 0.7},
        {"join after an interval starts with the interval",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.3));
             s.AppendInterval(0.2);
             // The interval counts as the last item, so "c" runs from 0.3 to 0.4, inside it. The
             // duration stays at the interval's end, 0.5.
             s.Join(p.Tween("c", 0.1));
         },
         {{"a", 0}, {"c", 0.3}}, 0.5},
        {"join after a callback starts with the callback",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.3));
             s.AppendCallback(p.Callback("cb"));
             s.Join(p.Tween("c", 0.1));
         },
         {{"a", 0}, {"cb", 0.3}, {"c", 0.3}}, 0.4},
        {"join after an insert starts at the inserted time",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.5));
             s.Insert(0.1, p.Tween("b", 0.1));
             // Join goes by the item added last, "b" at 0.1, not by the last appended one, "a" at
             // 0. All of it fits within "a", so the duration does not grow.
             s.Join(p.Tween("c", 0.2));
         },
         {{"a", 0}, {"b", 0.1}, {"c", 0.1}}, 0.5},
        {"join after an inserted callback starts at its time",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.5));
             s.InsertCallback(0.15, p.Callback("cb"));
             s.Join(p.Tween("c", 0.1));
         },
         {{"a", 0}, {"cb", 0.15}, {"c", 0.15}}, 0.5},
        {"append after an insert past the end follows it",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.2));
             // Leaves a gap from 0.2 to 0.6 in which nothing runs, and moves the end to 0.8 for
             // the append that follows.
             s.Insert(0.6, p.Tween("b", 0.2));
             s.Append(p.Tween("c", 0.1));
         },
         {{"a", 0}, {"b", 0.6}, {"c", 0.8}}, 0.9},
        {"append goes after the longest item, not the last",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.2));
             s.Join(p.Tween("b", 0.5));
             // The end is the latest end of any item. "b" started together with "a" but runs to
             // 0.5, so "c" starts there.
             s.Append(p.Tween("c", 0.1));
         },
         {{"a", 0}, {"b", 0}, {"c", 0.5}}, 0.6},
        {"an interval is a wait",
         [](Sequence& s, Probes& p) {
             s.AppendInterval(0.25);
             s.Append(p.Tween("a", 0.1));
             s.AppendInterval(0.3);
             s.AppendCallback(p.Callback("end"));
         },
         {{"a", 0.25}, {"end", 0.65}}, 0.65},
        {"an inserted callback moves the end",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.2));
             // A callback has no length, yet one placed past the end still moves the end to its
             // own time, here from 0.2 to 0.7.
             s.InsertCallback(0.7, p.Callback("cb"));
             s.Append(p.Tween("b", 0.1));
         },
         {{"a", 0}, {"cb", 0.7}, {"b", 0.7}}, 0.8},
        {"join into an empty sequence starts at zero",
         [](Sequence& s, Probes& p) { s.Join(p.Tween("a", 0.2)); },
         {{"a", 0}}, 0.2},
    };
    constexpr double kStep = 0.01;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sequence seq;
        Probes p;
        p.owner = obj;
        p.seq = &seq;
        c.build(seq, p);
        EXPECT_NEAR(seq.Duration(), c.duration, 1e-9);
        // Advance returns whether the sequence is still going. The cap of 1000 steps, 10 s of
        // timeline, turns one that never ends into a failed check instead of a hang.
        for (int i = 0; i < 1000 && seq.Advance(kStep); ++i) {
        }
        EXPECT_TRUE(seq.finished());
        ASSERT_EQ(p.starts.size(), c.starts.size());
        for (const auto& [item, start] : c.starts) {
            SCOPED_TRACE(item);
            // Checked first because operator[] would add a missing name with 0, which would pass
            // for items that are meant to start at 0.
            ASSERT_TRUE(p.starts.count(item));
            if (p.callbacks.count(item)) {
                // A callback placed at 0.3 may note anything from 0.3 to just past 0.31, depending
                // on which step reaches it. Tweens get a tight bound instead, since their start is
                // worked out rather than observed.
                EXPECT_GE(p.starts[item], start - 1e-9);
                EXPECT_LT(p.starts[item], start + kStep + 1e-9);
            } else {
                EXPECT_NEAR(p.starts[item], start, 1e-5);
            }
        }
    }
}

struct OrderCase {
    const char* name;
    std::function<void(Sequence&, Probes&)> build;
    std::vector<std::string> order;
};

TEST_F(TweenTest, ItemsRunInStartOrderThenInTheOrderAdded) {
    const std::vector<OrderCase> cases = {
        {"shared start: as added, whatever the kind",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.2));
             s.InsertCallback(0.2, p.Callback("c1"));
             s.Insert(0.2, p.Tween("t1", 0.1));
             // Joins "t1" at 0.2, so four items share that time after "a" ends there. Callbacks
             // and tweens are mixed on purpose: neither kind may go ahead of the other.
             s.Join(p.Tween("t2", 0.1));
             s.InsertCallback(0.2, p.Callback("c2"));
         },
         {"a", "c1", "t1", "t2", "c2"}},
        {"added late but earlier on the timeline runs first",
         [](Sequence& s, Probes& p) {
             s.InsertCallback(0.4, p.Callback("late"));
             s.InsertCallback(0.2, p.Callback("early"));
             // Added last but placed between the two callbacks, so position on the timeline
             // outranks the order of adding.
             s.Insert(0.3, p.Tween("mid", 0.1));
         },
         {"early", "mid", "late"}},
        {"callbacks appended at one end keep their order",
         [](Sequence& s, Probes& p) {
             s.Append(p.Tween("a", 0.1));
             s.AppendCallback(p.Callback("x"));
             s.AppendCallback(p.Callback("y"));
             s.AppendCallback(p.Callback("z"));
         },
         {"a", "x", "y", "z"}},
        {"zero-length items at time zero",
         [](Sequence& s, Probes& p) {
             s.AppendCallback(p.Callback("first"));
             // A tween without length still begins, and it keeps its place between the two
             // callbacks that share time zero.
             s.Append(p.Tween("snap", 0));
             s.AppendCallback(p.Callback("second"));
         },
         {"first", "snap", "second"}},
    };
    // The order must not depend on how the frames cut the timeline.
    for (double step : {0.01, 10.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(step));
            Sequence seq;
            Probes p;
            p.owner = obj;
            p.seq = &seq;
            c.build(seq, p);
            for (int i = 0; i < 1000 && seq.Advance(step); ++i) {
            }
            EXPECT_EQ(p.order, c.order);
        }
    }
}

// ------------------------------------------------------------ eases and values

struct EaseCase {
    const char* name;
    bool linearTween;   // else the tween keeps its default ease
    EaseFn sequenceEase;  // nullptr: the sequence's default
    double at;
    float expectedX;
};

TEST_F(TweenTest, DefaultEasesAreOutQuadForATweenAndLinearForASequence) {
    // One MoveX from 0 to 10 over 1 s.
    const std::vector<EaseCase> cases = {
        {"default tween in default sequence", false, nullptr, 0.5, 7.5f},     // 10 * (1 - 0.5^2)
        {"default tween in default sequence", false, nullptr, 0.25, 4.375f},  // 10 * (1 - 0.75^2)
        {"linear tween in default sequence", true, nullptr, 0.25, 2.5f},
        {"linear tween in out-cubic sequence", true, ease::OutCubic, 0.5, 8.75f},  // 10 * (1 - 0.5^3)
        {"default tween in out-cubic sequence", false, ease::OutCubic, 0.5, 9.84375f},
        {"any ease lands on the target", false, ease::OutCubic, 1.0, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.at));
        obj->transform.localPosition = {0, 0, 0};
        Sequence seq;
        // With an ease on both levels, the sequence's ease bends the time first and the tween's
        // ease is applied to the result. At 0.5 s out-cubic gives 0.875, and out-quad of that is 1
        // - 0.125^2 = 0.984375, hence 9.84375.
        auto t = tw::MoveX(obj, 10, 1.0);
        if (c.linearTween) t.SetEase(ease::Linear);
        seq.Append(std::move(t));
        // Skipped for nullptr so that the sequence keeps its own default, which is what those rows
        // check.
        if (c.sequenceEase) seq.SetEase(c.sequenceEase);
        // One advance straight to the wanted time: the position depends on the clock, not on the
        // number of steps taken.
        seq.Advance(c.at);
        EXPECT_NEAR(obj->position().x, c.expectedX, 1e-4);
    }
}

TEST_F(TweenTest, PlayOnItsOwnKeepsTheTweensEase) {
    ctx.tweens.Play(tw::MoveX(obj, 10, 0.5));
    // Halfway through 0.5 s, out-quad gives 1 - 0.5^2 = 0.75 of the way. A second ease on top of
    // it would show as a different value.
    RunFrames(15);  // 0.25 s
    EXPECT_NEAR(obj->position().x, 7.5f, 1e-4);
    RunFrames(20);
    EXPECT_FLOAT_EQ(obj->position().x, 10);
    EXPECT_EQ(ctx.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenReadsItsStartValueWhenItBecomesActive) {
    // A MoveY after a 0.5 s wait starts from wherever the object is at 0.5 s.
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> build;
        // Null when nothing touches the object during the wait.
        std::function<void()> at0_3;  // what happens to the object at 0.3 s
        float atFrame45;              // y at 0.75 s
    };
    const std::vector<Case> cases = {
        {"moved by hand during the wait",
         [this](TweenHandle& s) {
             s.AppendInterval(0.5);
             s.Append(tw::MoveY(obj, 10, 0.5));
         },
         [this] { obj->transform.localPosition.y = 4; },
         4 + 6 * 0.75f},
        {"moved by an earlier tween of the same timeline",
         [this](TweenHandle& s) {
             s.Append(tw::MoveY(obj, 4, 0.5).SetEase(ease::Linear));
             s.Append(tw::MoveY(obj, 10, 0.5));
         },
         nullptr, 4 + 6 * 0.75f},
        {"not moved: starts from where it was built",
         [this](TweenHandle& s) {
             s.AppendInterval(0.5);
             s.Append(tw::MoveY(obj, 10, 0.5));
         },
         nullptr, 10 * 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left the object at y = 10, which would spoil the row that expects a
        // start from 0.
        obj->transform.localPosition = {0, 0, 0};
        TweenHandle s = ctx.tweens.NewSequence();
        c.build(s);
        RunFrames(18);
        if (c.at0_3) c.at0_3();
        RunFrames(27);  // 0.75 s
        EXPECT_NEAR(obj->position().y, c.atFrame45, 1e-3);
        // Brings the total to 65 frames, past the timeline's end at frame 60.
        RunFrames(20);
        EXPECT_FLOAT_EQ(obj->position().y, 10);
        EXPECT_FALSE(s.IsActive());
    }
}

// ------------------------------------------------------------ frame timing

TEST_F(TweenTest, AFrameAlignedTimeInALinearSequenceLandsOnThatFrame) {
    // Frame clocks are sums of 1/60 s: "0.1 s" must be reached on frame 6, as a
    // delayed call is, whatever the length of the timeline around it.
    struct Case {
        double length, at;
        uint64_t frame;
    };
    const std::vector<Case> cases = {
        {0.12, 0.1, 6}, {0.23, 0.2, 12}, {0.06, 0.05, 3}, {0.18, 0.15, 9}, {1.0, 0.5, 30}, {0.457, 0.25, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("callback at " + std::to_string(c.at) + " of " + std::to_string(c.length));
        obj->transform.localPosition = {0, 0, 0};
        uint64_t ranAt = 0;
        float xThen = -1;
        TweenHandle s = ctx.tweens.NewSequence();
        // Ends at the very time of the callback appended after it, so the callback can check that
        // the tween has already reached 3.
        s.Append(tw::MoveX(obj, 3, c.at).SetEase(ease::Linear));
        s.AppendCallback([&] {
            ranAt = FrameNo();
            xThen = obj->position().x;
        });
        // Pads the timeline to the wanted length, such as 0.02 s after a callback at 0.1 of 0.12.
        // The callback's frame must not shift with that length.
        s.AppendInterval(c.length - c.at);
        // The frame counter runs on from row to row. The first row uses 9 frames, so the second
        // starts at 10 and expects its callback on 10 + 12 - 1 = 21.
        const uint64_t first = FrameNo() + 1;
        // The cast drops the part frame; the two extra frames make up for it and leave one to
        // spare, so the timeline has ended when IsActive is checked.
        RunFrames(int(c.length * 60) + 2);
        EXPECT_EQ(ranAt, first + c.frame - 1);
        EXPECT_FLOAT_EQ(xThen, 3);  // the tween that ends there has landed too
        EXPECT_FALSE(s.IsActive());
    }
}

// Frame number (1 = the first advance) at which a condition on the real elapsed
// time first holds.
int FirstFrame(const std::function<bool(double)>& holds) {
    for (int k = 1; k < 1000; ++k)
        if (holds(k * kFrame)) return k;
    return -1;
}

TEST_F(TweenTest, AnEasedSequenceMovesItsCallbacksButNotItsEnd) {
    constexpr double kLength = 0.457, kNominal = 0.2;
    // An out-cubic timeline reaches nominal time 0.2 early; it still ends at 0.457.
    const int cbFrame = FirstFrame([](double t) {
        // The nominal time reached after t seconds. After 4 frames it is about 0.172, and after 5
        // about 0.207, the first value at or past 0.2.
        return kLength * (1 - std::pow(1 - t / kLength, 3)) >= kNominal;
    });
    const int endFrame = FirstFrame([](double t) { return t >= kLength; });
    EXPECT_EQ(cbFrame, 5);    // 0.083 s instead of 0.2 s
    EXPECT_EQ(endFrame, 28);  // 0.467 s, the first frame at or past 0.457 s

    struct Case {
        const char* name;
        uint64_t buildFrame;  // 0: before the first frame
        bool fromTweenCallback;
        uint64_t firstAdvance;
    };
    // A sequence advances at the first tween pass after it was made: one made in
    // Update advances in that frame, one made by a tween callback in the next.
    const std::vector<Case> cases = {
        {"made before the first frame", 0, false, 1},
        {"made in Update", 3, false, 3},
        {"made by a tween callback", 3, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformServices p;
        // A context of its own per row, so that the frame counter starts afresh and the expected
        // frames can be absolute numbers.
        Context game(p);
        uint64_t cbAt = 0, doneAt = 0;
        int completions = 0;
        auto build = [&] {
            TweenHandle s = game.tweens.NewSequence();
            // Gives the timeline its full length; the callback is then inserted inside it and does
            // not move the end.
            s.AppendInterval(kLength);
            s.InsertCallback(kNominal, [&] { cbAt = game.time().frameCount; });
            s.SetEase(ease::OutCubic);
            s.OnComplete([&] {
                doneAt = game.time().frameCount;
                ++completions;
            });
        };
        auto* hook = game.CreateObject("hook")->AddComponent<Hook>();
        hook->onUpdate = [&] {
            if (game.time().frameCount != c.buildFrame) return;
            // The outer sequence has just this callback, so it runs in the tween pass of the same
            // frame. The sequence built there has missed that pass and first advances in frame 4.
            if (c.fromTweenCallback) game.tweens.NewSequence().AppendCallback(build);
            else build();
        };
        if (c.buildFrame == 0) build();
        for (int i = 0; i < 60; ++i) game.Frame(kFrame);
        // The frame of the first advance already counts as one, hence the - 1. Built in the update
        // of frame 3, the callback runs on 3 + 5 - 1 = 7 and the end comes on 3 + 28 - 1 = 30.
        EXPECT_EQ(cbAt, c.firstAdvance + cbFrame - 1);
        EXPECT_EQ(doneAt, c.firstAdvance + endFrame - 1);
        EXPECT_EQ(completions, 1);
    }
}

// ------------------------------------------------------------ ending

TEST_F(TweenTest, CompleteRunsOnceAtTheEndAndKillEndsWithoutIt) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&, std::vector<std::string>&)> extra;  // added before running
        std::function<void(TweenHandle&)> at0_2;                             // done at 0.2 s from outside
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"runs to the end", nullptr, nullptr, {"start", "a", "b", "complete"}},
        {"killed from outside", nullptr, [](TweenHandle& s) { s.Kill(); }, {"start", "a"}},
        {"killed by its own callback",
         [](TweenHandle& s, std::vector<std::string>& log) {
             // Holds its own copy of the handle, and is mutable because a captured copy is const
             // by default, while Kill is called on it.
             s.InsertCallback(0.3, [s, &log]() mutable {
                 log.push_back("killer");
                 s.Kill();
             });
         },
         nullptr, {"start", "a", "killer"}},
        {"killed as it starts",
         [](TweenHandle& s, std::vector<std::string>& log) {
             // Replaces the OnStart set before it instead of adding to it, so this one logs
             // "start" itself and the expected log has it once.
             s.OnStart([s, &log]() mutable {
                 log.push_back("start");
                 s.Kill();
             });
         },
         nullptr, {"start"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TweenHandle s = ctx.tweens.NewSequence();
        s.OnStart([&] { log.push_back("start"); });
        s.InsertCallback(0.1, [&] { log.push_back("a"); });
        // Same time as the killer: it comes after it, so a kill stops it.
        if (c.extra) c.extra(s, log);
        s.InsertCallback(0.3, [&] { log.push_back("b"); });
        // Puts the end at 0.5, after the callbacks at 0.3, so that completing is a separate moment
        // from the last callback.
        s.AppendInterval(0.2);
        s.OnComplete([&] { log.push_back("complete"); });
        // 12 frames are 0.2 s: "a" at 0.1 has run and the callbacks at 0.3 have not, so an outside
        // kill falls between them.
        RunFrames(12);
        if (c.at0_2) c.at0_2(s);
        RunFrames(60);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(ctx.tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, AHandleToAnEndedSequenceIsEmptyAndHarmless) {
    int runs = 0;
    TweenHandle s = ctx.tweens.NewSequence();
    s.AppendCallback([&] { ++runs; });
    // A sequence holding nothing but a callback at time zero has no length and ends on its first
    // advance.
    RunFrames(1);
    EXPECT_FALSE(s.IsActive());
    // Calls on an ended handle do nothing and still return something to chain on. The count of 1
    // at the end shows that neither function was taken up.
    s.AppendCallback([&] { ++runs; }).OnComplete([&] { ++runs; });
    s.Kill();
    RunFrames(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(TweenTest, KillAllFromACallbackStopsEveryTimelineSafely) {
    std::vector<std::string> log;
    TweenHandle a = ctx.tweens.NewSequence();
    a.InsertCallback(0.1, [&] {
        log.push_back("a");
        // Runs while the manager is in the middle of advancing "a". It has to stop "a2", which is
        // due at the same time, the completion of "a", and "b", whose callback is due in the same
        // pass.
        ctx.tweens.KillAll();
        // Made after the purge: it lives on.
        ctx.tweens.NewSequence().AppendCallback([&] { log.push_back("fresh"); });
    });
    a.InsertCallback(0.1, [&] { log.push_back("a2"); });
    a.OnComplete([&] { log.push_back("a done"); });
    TweenHandle b = ctx.tweens.NewSequence();
    b.InsertCallback(0.1, [&] { log.push_back("b"); });
    RunFrames(30);
    // "fresh" shows that a sequence made after KillAll, still inside the same callback, is not
    // swept away with the others.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "fresh"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(ctx.tweens.ActiveCount(), 0u);
}

// ------------------------------------------------------------ owners

TEST_F(TweenTest, ASequenceLinkedToAnOwnerDiesWithItWithoutCallbacks) {
    // The timeline: a 0.5 s MoveX, a callback "cb" at 0.2 s, OnComplete.
    struct Case {
        const char* name;
        // Adds items before "cb" goes in, so an item it places at 0.2 runs ahead of "cb".
        std::function<void(Context&, GameObject* owner, TweenHandle&)> atBuild;
        std::function<void(Context&, GameObject* owner)> at0_1;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"destroyed", nullptr, [](Context& c, GameObject* o) { c.Destroy(o); }, {}},
        {"destroyed with its parent", nullptr, [](Context& c, GameObject* o) { c.Destroy(o->parent()); }, {}},
        {"unloaded with its scene", nullptr, [](Context& c, GameObject*) { c.LoadScene("next"); }, {}},
        {"destroyed by a callback of its own timeline",
         // Added first, so it runs before the callback that shares its time.
         [](Context& c, GameObject* o, TweenHandle& s) { s.InsertCallback(0.2, [&c, o] { c.Destroy(o); }); },
         nullptr, {}},
        {"destroyed by its last callback",
         [](Context& c, GameObject* o, TweenHandle& s) { s.InsertCallback(0.5, [&c, o] { c.Destroy(o); }); },
         nullptr, {"cb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformServices p;
        Context game(p);
        game.RegisterScene("next", [](Context&) {});
        GameObject* owner = game.CreateObject("owner", game.CreateObject("parent"));
        std::vector<std::string> log;
        // Passing the owner makes the link that ends the whole sequence with it; a sequence made
        // without one lives on when a target goes.
        TweenHandle s = game.tweens.NewSequence(owner);
        s.Append(tw::MoveX(owner, 5, 0.5));
        if (c.atBuild) c.atBuild(game, owner, s);
        s.InsertCallback(0.2, [&] { log.push_back("cb"); });
        s.OnComplete([&] { log.push_back("complete"); });
        // Six frames are 0.1 s, short of the callback at 0.2. An owner lost here should therefore
        // leave the log empty.
        for (int i = 0; i < 6; ++i) game.Frame(kFrame);
        if (c.at0_1) c.at0_1(game, owner);
        for (int i = 0; i < 60; ++i) game.Frame(kFrame);
        // In the last row the owner is destroyed at 0.5, the very end of the timeline: "cb" ran
        // long before, but the completion due at that point must not follow.
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(game.tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ATweenWhoseTargetGoesJustEndsAndItsTimelineGoesOn) {
    // Without a link, losing a tween's target ends that tween only.
    GameObject* target = ctx.CreateObject("target");
    std::vector<std::string> log;
    TweenHandle s = ctx.tweens.NewSequence();
    s.Append(tw::MoveX(target, 5, 0.5));
    s.InsertCallback(0.3, [&] { log.push_back("cb"); });
    s.OnComplete([&] { log.push_back("complete"); });
    RunFrames(6);
    // The tween is a fifth of the way through its 0.5 s when its target goes. The callback at 0.3
    // and the completion are still ahead, and both have to run.
    ctx.Destroy(target);
    RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "complete"}));
}

}  // namespace
}  // namespace cb
