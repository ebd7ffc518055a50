// The driver as outside scripts use it: commands, their exact output, and the
// lines it refuses. Each case is a script and what it must print.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "game/shell/InputPath.h"
#include "game/shell/ReadModel.h"
#include "platform/headless/Sim.h"

#ifndef CB_TEST_TABLE_DIR
#error "CB_TEST_TABLE_DIR must name the game's tables"
#endif

namespace cb::test {
namespace {

Sim::Options MemoryOptions() {
    Sim::Options o;
    o.tableDir = CB_TEST_TABLE_DIR;
    o.memoryStore = true;
    return o;
}

struct Ran {
    int status = 0;
    std::string out;
};

Ran RunScript(Sim& sim, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Ran r;
    r.status = sim.Run(in, out);
    r.out = out.str();
    return r;
}

Ran RunScript(const std::string& script) {
    Sim sim(MemoryOptions());
    return RunScript(sim, script);
}

// A game in progress laid in as a device holds it: launched before, in play,
// two bricks on the bottom row, a 4 in hand and 32 in every preview slot.
const char* const kResumedGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n"
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set MKV26 string 8\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 32\n"
    "pref set PVK2 string 32\n"
    "pref set PVK3 string 32\n"
    "pref set PVK4 string 32\n"
    "pref set LAST_TOUCHPOS_KEY int 3\n";

TEST(DriverReads, AResumedGameShowsItsSavedQueueHandAndBoard) {
    Sim sim(MemoryOptions());
    Ran r = RunScript(sim, std::string(kResumedGame) + "boot\nsettle 5\nprint queue\nprint hand\nprint board\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("queue 32 32 32 32\nhand 4 col 3\n"
                         "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n2 8 0 0 0\n"),
              std::string::npos)
        << r.out;
    // The read model the browser hook and the keyboard use says the same.
    ReadModel rm(sim.app()->ctx());
    EXPECT_EQ(rm.Queue(), (std::vector<std::string>{"32", "32", "32", "32"}));
    ASSERT_TRUE(rm.HandBrick());
    EXPECT_EQ(rm.HandBrick()->value, "4");
    EXPECT_EQ(rm.HandBrick()->column, 3);
    EXPECT_EQ(rm.Board()[25], 2);
    EXPECT_EQ(rm.Board()[26], 8);
}

// ------------------------------------------------------------------ the input path

struct Frame {
    bool down, held, up;
    Vec2 at;
    bool back = false;
};

struct PointerCase {
    const char* name;
    std::function<void(InputPath&)> events;  // all within one displayed frame
    std::vector<Frame> frames;                // what the game sees, frame by frame
};

TEST(InputPath, HandsTheGameEveryPressMoveAndReleaseInOrder) {
    const Vec2 a{100, 1500}, b{300, 1500}, c{500, 1500};
    const std::vector<PointerCase> cases = {
        {"a click inside one frame is a press, then a release",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerUp(a);
         },
         {{true, true, false, a}, {false, false, true, a}, {false, false, false, a}}},
        {"moves with nothing between them are the latest position",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerMove(b);
             in.PointerMove(c);
         },
         {{true, true, false, a}, {false, true, false, c}, {false, true, false, c}}},
        {"a flick to another pad is seen held there before it lifts",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerMove(b);
             in.PointerMove(c);
             in.PointerUp(c);
         },
         {{true, true, false, a}, {false, true, false, c}, {false, false, true, c}, {false, false, false, c}}},
        {"two taps in one frame are two taps",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerUp(a);
             in.PointerDown(b);
             in.PointerUp(b);
         },
         {{true, true, false, a}, {false, false, true, a}, {true, true, false, b}, {false, false, true, b}}},
        {"a release without a press releases nothing",
         [&](InputPath& in) { in.PointerUp(b); },
         {{false, false, false, b}, {false, false, false, b}}},
        {"hovering before a press changes only where it lands",
         [&](InputPath& in) {
             in.PointerMove(b);
             in.PointerDown(a);
         },
         {{true, true, false, a}, {false, true, false, a}}},
        {"the back key once a frame, its repeat ignored",
         [&](InputPath& in) {
             in.KeyDown(InputPath::Key::Back);
             in.KeyDown(InputPath::Key::Back, true);
             in.KeyDown(InputPath::Key::Back);
         },
         {{false, false, false, {}, true}, {false, false, false, {}, true}, {false, false, false, {}, false}}},
    };
    for (const PointerCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        Context ctx{PlatformServices{}};
        InputPath path;
        pc.events(path);
        int n = 0;
        for (const Frame& want : pc.frames) {
            SCOPED_TRACE(::testing::Message() << "frame " << ++n);
            path.Feed(ctx);
            const InputState& got = ctx.input;
            EXPECT_EQ(got.down, want.down);
            EXPECT_EQ(got.held, want.held);
            EXPECT_EQ(got.up, want.up);
            EXPECT_EQ(got.back, want.back);
            EXPECT_EQ(got.position.x, want.at.x);
            EXPECT_EQ(got.position.y, want.at.y);
        }
        EXPECT_FALSE(path.Pending());
    }
}

// A played game: each step is keys, mouse or a restart, and where the brick
// in hand stands after it; a drop is checked by the column it landed in.
struct Play {
    Sim sim{MemoryOptions()};
    ReadModel Read() { return ReadModel(sim.app()->ctx()); }
    InputPath& In() { return sim.app()->input(); }
    void Run() {
        for (int k = 0; k < 600 && In().Pending(); ++k) sim.Frames(1);
        sim.Frames(1);
    }
    void Key(InputPath::Key k) {
        In().KeyDown(k);
        Run();
    }
    Vec2 Pad(int c) {
        Vec2 p;
        EXPECT_TRUE(Read().PadScreen(c, p));
        return p;
    }
    void Click(Vec2 p) {
        In().PointerDown(p);
        In().PointerUp(p);
        Run();
    }
    int Bricks(int column) {
        int n = 0;
        const std::vector<int> b = Read().Board();
        for (int r = 1; r < 6; ++r) n += b[static_cast<size_t>(r * 5 + column)] != 0;
        return n;
    }
    bool Settle() { return sim.Settle(20); }
};

std::string Resumed(int lastColumn) {
    return "pref set STAGE_LAUNCH_COUNTER_KEY string 5\npref set GAME_PLAYING_STATUS int 1\n"
           "pref set PVK0 string 2\npref set PVK1 string 4\npref set PVK2 string 8\npref set PVK3 string 16\n"
           "pref set PVK4 string 32\npref set LAST_TOUCHPOS_KEY int " +
           std::to_string(lastColumn) + "\nboot\n";
}

TEST(Keyboard, MovesFromTheColumnTheBrickIsOverAndDropsThere) {
    using K = InputPath::Key;
    struct Step {
        enum { Keys, MouseDrop, Reopen } what;
        std::vector<K> keys;
        int column;  // MouseDrop: the pad; then: where the hand stands (or landed, for a drop)
    };
    struct Case {
        const char* name;
        int lastColumn;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a resumed game starts from its last column", 3,
         {{Step::Keys, {K::Left}, 2}, {Step::Keys, {K::Drop}, 2}}},
        {"after a mouse drop, Left goes from that column", 1,
         {{Step::MouseDrop, {}, 4}, {Step::Keys, {K::Left}, 3}, {Step::Keys, {K::Drop}, 3}}},
        {"the edges hold", 0,
         {{Step::Keys, {K::Left}, 0}, {Step::Keys, {K::Right, K::Right, K::Right, K::Right, K::Right}, 4},
          {Step::Keys, {K::Drop}, 4}}},
        {"keys typed ahead are taken in turn", 2,
         {{Step::Keys, {K::Right, K::Right, K::Left, K::Drop}, 3}}},
        {"after a reopen the column is where the last brick fell", 2,
         {{Step::Keys, {K::Left, K::Left, K::Drop}, 0}, {Step::Reopen, {}, 0}, {Step::Keys, {K::Right}, 1},
          {Step::Keys, {K::Drop}, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        ASSERT_EQ(RunScript(p.sim, Resumed(c.lastColumn)).status, 0);
        ASSERT_TRUE(p.Settle());
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(::testing::Message() << "step " << ++n);
            const bool drops = s.what == Step::MouseDrop || (!s.keys.empty() && s.keys.back() == K::Drop);
            const int before = p.Bricks(s.column);
            if (s.what == Step::Reopen) {
                p.sim.Kill();
                p.sim.Boot();
            } else if (s.what == Step::MouseDrop) {
                p.Click(p.Pad(s.column));
            } else {
                for (K k : s.keys) p.In().KeyDown(k);
                p.Run();
            }
            ASSERT_TRUE(p.Settle());
            if (drops) {
                EXPECT_EQ(p.Bricks(s.column), before + 1) << "the brick lands in column " << s.column;
            } else {
                ASSERT_TRUE(p.Read().HandBrick());
                EXPECT_EQ(p.Read().HandBrick()->column, s.column);
            }
        }
    }
}

TEST(Keyboard, LeavesNoPressForALaterClickToDrop) {
    using K = InputPath::Key;
    Play p;
    ASSERT_EQ(RunScript(p.sim, Resumed(2)).status, 0);
    ASSERT_TRUE(p.Settle());
    p.Key(K::Left);
    p.Key(K::Right);
    EXPECT_FALSE(p.In().held());
    // A click off the pads, then one over the top bar: nothing drops.
    p.Click({5, 5});
    p.Click({540, 60});
    ASSERT_TRUE(p.Settle());
    EXPECT_EQ(p.Read().Board(), std::vector<int>(30, 0));
    ASSERT_TRUE(p.Read().HandBrick());
    EXPECT_EQ(p.Read().HandBrick()->column, 2);
    // A key while the mouse is down leaves the mouse the pointer.
    p.In().PointerDown(p.Pad(0));
    p.Run();
    p.Key(K::Right);
    p.In().PointerUp(p.Pad(0));
    p.Run();
    ASSERT_TRUE(p.Settle());
    EXPECT_EQ(p.Bricks(0), 1);
}

TEST(Keyboard, ItemAndRetryKeysPressTheirButtons) {
    using K = InputPath::Key;
    const std::vector<std::pair<K, const char*>> cases = {
        {K::Undo, "UndoButton"}, {K::Remove, "RemoveButton"}, {K::Upgrade, "UpgradeButton"}, {K::Skip, "SkipButton"}};
    Play p;
    // Items in stock, so each press acts rather than telling the player there are none.
    const std::string stock = "pref set UNDO_KEY int 6\npref set REMOVE_BRICK_KEY int 6\n"
                              "pref set UPGRADE_ITEM_KEY int 6\npref set SKIP_NEXT_BRICK_KEY int 6\n";
    ASSERT_EQ(RunScript(p.sim, stock + Resumed(2)).status, 0);
    ASSERT_TRUE(p.Settle());
    std::map<std::string, int> clicks;
    for (auto& [key, name] : cases) {
        GameObject* o = p.Read().Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        b->interactable = true;
        b->AddListener([&clicks, n = std::string(name)] { ++clicks[n]; });
    }
    for (auto& [key, name] : cases) {
        SCOPED_TRACE(name);
        p.Key(key);
        EXPECT_EQ(clicks[name], 1);
    }
    // No result is shown: Retry presses nothing.
    p.Key(K::Retry);
    int total = 0;
    for (auto& [n, k] : clicks) total += k;
    EXPECT_EQ(total, 4);
}

}  // namespace
}  // namespace cb::test
