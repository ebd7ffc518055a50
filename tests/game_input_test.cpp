// Touches that must not drop a brick: outside the pads, over the interface,
// on a full column, on a pad other than the one last touched, while bricks
// move; and random fingers that never leave the board unsettled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace cb::test {
namespace {

// Column 0 is full; the rest has room. No two equal bricks touch.
const char* const kBoard = "0 0 0 0 0/2 0 0 0 0/4 0 0 0 0/2 0 0 0 0/4 8 0 0 0/2 16 32 0 0";

// A point on screen left of the board, where nothing takes a touch.
Vec2 Outside(Game& g) { return {10, g.PadScreen(2).y - 300}; }
// An item button: an interface element that takes touches.
Vec2 OverInterface(Game& g) { return g.ctx().ObjectScreenPosition(g.ctx().FindByName("UndoButton")); }

struct State {
    std::string board, saved;
    Queue shown, stored;
    size_t snapshots = 0;
    bool loaded = false;
};

State Capture(Game& g) {
    State s;
    s.board = CellsText(g.Values());
    s.saved = CellsText(g.SavedCells());
    s.shown = g.Shown();
    s.stored = g.StoredQueue();
    s.snapshots = g.manager().i_BrickMatrixListList.size();
    s.loaded = g.manager().b_loadedNewBrick;
    return s;
}

struct BadInput {
    const char* name;
    std::function<void(Game&)> touch;
    size_t snapshots;  // board snapshots the touches push: none, as nothing drops
};

class IgnoredTouch : public ::testing::TestWithParam<BadInput> {};

TEST_P(IgnoredTouch, ChangesNothingAndLeavesNothingToUndo) {
    Game g;
    SavedGame s;
    s.cells = ParseCells(kBoard);
    s.hand = "64";
    s.slots = {"2", "4", "8", "16"};
    ASSERT_TRUE(g.Open(s));
    // The pad geometry the cases rely on.
    ASSERT_EQ(g.ctx().RaycastPoint(g.ctx().ScreenToWorld(Outside(g))), nullptr);
    ASSERT_TRUE(g.ctx().IsPointerOverUI(OverInterface(g)));

    const State before = Capture(g);

    GetParam().touch(g);
    g.Frames(90);

    const State after = Capture(g);
    EXPECT_EQ(after.board, before.board);
    EXPECT_EQ(after.saved, before.saved);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.stored, before.stored);
    EXPECT_TRUE(after.loaded) << "the brick stays in hand";
    EXPECT_EQ(after.snapshots, before.snapshots + GetParam().snapshots);
    ExpectStillBoard(g, "after the touches");
    // The brick in hand still drops where it is asked to.
    g.Drop(4);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.Values()[29], 64);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, IgnoredTouch,
    ::testing::Values(
        BadInput{"PressHoldReleaseOutsideThePads",
                 [](Game& g) {
                     g.Press(Outside(g));
                     g.Hold(Outside(g));
                     g.Release(Outside(g));
                 },
                 0},
        BadInput{"OverTheInterface",
                 [](Game& g) {
                     g.Press(OverInterface(g));
                     g.Hold(OverInterface(g));
                     g.Release(OverInterface(g));
                 },
                 0},
        BadInput{"PressOnAPadReleaseOutside",
                 [](Game& g) {
                     g.Press(g.PadScreen(3));
                     g.Hold(g.PadScreen(3));
                     g.Release(Outside(g));
                 },
                 0},
        BadInput{"PressOnAPadReleaseOverTheInterface",
                 [](Game& g) {
                     g.Press(g.PadScreen(3));
                     g.Release(OverInterface(g));
                 },
                 0},
        BadInput{"ReleaseOnAPadNeverPressed",
                 [](Game& g) { g.Release(g.PadScreen(3)); },
                 0},
        BadInput{"ReleaseOnAPadOtherThanTheOneLastTouched",
                 [](Game& g) {
                     g.Press(g.PadScreen(1));
                     g.Hold(g.PadScreen(3));
                     // The pad last touched is 3; the finger comes up over pad 1
                     // without a frame held there.
                     g.Release(g.PadScreen(1));
                 },
                 0},
        BadInput{"ReleaseOnAFullColumn",
                 [](Game& g) {
                     g.Press(g.PadScreen(0));
                     g.Release(g.PadScreen(0));
                 },
                 0},
        BadInput{"SlideOntoAFullColumnAndRelease",
                 [](Game& g) {
                     g.Press(g.PadScreen(2));
                     g.Hold(g.PadScreen(1));
                     g.Hold(g.PadScreen(0));
                     g.Release(g.PadScreen(0));
                 },
                 0},
        BadInput{"TwiceOnAFullColumn",
                 [](Game& g) {
                     g.Drop(0);
                     g.Drop(0);
                 },
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchWhileBricksMove, IsIgnoredUntilTheNextBrickIsInHand) {
    Game g;
    SavedGame s;
    // The 4 dropped in column 3 merges with the 4 below: a drop, a pause, a merge.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 4 0");
    s.hand = "4";
    s.slots = {"32", "64", "32", "64"};
    s.lastColumn = 3;
    ASSERT_TRUE(g.Open(s));
    g.Drop(3);
    const size_t snapshots = g.manager().i_BrickMatrixListList.size();
    // Drops asked for on every pad, every few frames, until the chain is over.
    int asked = 0;
    while (!g.manager().IsSettled() && asked < 200) {
        g.Drop(asked % 5);
        ++asked;
    }
    ASSERT_GT(asked, 10) << "the drop and merge take many frames";
    ASSERT_TRUE(g.manager().IsSettled());
    EXPECT_EQ(g.manager().i_BrickMatrixListList.size(), snapshots) << "no release counted while bricks moved";
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 8 0")));
    EXPECT_EQ(g.Hand(), "32");
    ExpectSavedBoardMatches(g, "settled");
}

TEST(TouchWhileBricksMove, ADropTheMomentTheBrickArrivesStaysFencedUntilItLands) {
    Game g;
    SavedGame s;
    // Many bricks: loading the next brick rescans every one of them.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 4 0 8 16/4 8 0 2 4/2 4 0 8 16");
    s.hand = "32";
    s.slots = {"64", "32", "64", "32"};
    ASSERT_TRUE(g.Open(s));
    g.Drop(2);
    // The next brick arrives; it is dropped in the very next frames.
    ASSERT_GT(g.RunUntil([&] { return !g.manager().b_loadedNewBrick; }), 0);
    ASSERT_GT(g.RunUntil([&] { return g.manager().b_loadedNewBrick; }), 0);
    g.Drop(2);
    ASSERT_EQ(g.Values()[22], 0) << "still falling";
    int frames = 0;
    while (g.Values()[22] == 0 && frames < 120) {
        EXPECT_TRUE(g.manager().BrickMovinStatus()) << "frame " << frames;
        EXPECT_FALSE(g.manager().b_isMovable) << "frame " << frames;
        // A second finger on another column asks for a drop: nothing.
        g.Drop(4);
        frames += 2;
    }
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 4 0 8 16/4 8 64 2 4/2 4 32 8 16")))
        << "two drops, both in column 2";
}

std::vector<std::string> Vibrations(Game& g) {
    std::vector<std::string> out;
    for (const std::string& e : g.sim.events())
        if (e.rfind("vibrate", 0) == 0) out.push_back(e);
    return out;
}

TEST(Feedback, VibrationFollowsTheSwitchAndTheBackKeyAsksToLeave) {
    struct Case {
        std::optional<int> stored;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A pad touched, then a slide to another pad (a tick each), then a merge (a light tap).
        {0, {"vibrate 7", "vibrate 7", "vibrate 3"}},
        {1, {}},
        {2, {}},  // any value but 0 is off
        {std::nullopt, {"vibrate 7", "vibrate 7", "vibrate 3"}},  // a fresh install vibrates
    };
    for (const Case& c : cases) {
        Game g;
        SavedGame s;
        s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 4 0");
        s.hand = "4";
        g.LayIn(s);
        if (c.stored) g.StoreInt(CDefine::VIBRATION_STATUS_KEY, *c.stored);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        g.Press(g.PadScreen(2));
        g.Hold(g.PadScreen(3));
        g.Release(g.PadScreen(3));
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.Values()[28], 8);
        EXPECT_EQ(Vibrations(g), c.expected) << (c.stored ? std::to_string(*c.stored) : "none");

        MenuController& menu = *g.manager().menuController;
        EXPECT_FALSE(menu.IsOpen("Exit"));
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(g.sim.Line("key back", out, error)) << error;
        EXPECT_TRUE(menu.IsOpen("Exit"));
        EXPECT_EQ(g.sim.events().back(), "sound item_touch");
    }
}

// Random fingers: presses, slides and releases anywhere on screen, with pauses.
// Whatever they do, the board always comes to rest with a brick in hand (or
// the game ends), and it is a legal board.
class RandomFingers : public ::testing::TestWithParam<int> {};

TEST_P(RandomFingers, NeverLeaveTheBoardUnsettled) {
    const uint64_t seed = static_cast<uint64_t>(GetParam());
    Game g(seed);
    g.BootAndAnswer();
    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
    std::uniform_int_distribution<int> what(0, 9), pause(0, 30);
    for (int burst = 0; burst < 12 && !g.Over(); ++burst) {
        for (int k = 0; k < 60; ++k) {
            Vec2 p{x(rng), y(rng)};
            switch (what(rng)) {
                case 0: case 1: g.Press(p); break;
                case 2: case 3: case 4: g.Hold(p); break;
                case 5: case 6: g.Release(p); break;
                case 7: g.Drop(std::uniform_int_distribution<int>(0, 4)(rng)); break;
                default: g.Frames(pause(rng)); break;
            }
        }
        // The finger comes up and stays away; a popup it opened is answered.
        g.Release({10, 10});
        g.AnswerPopups();
        const std::string where = "seed " + std::to_string(seed) + " burst " + std::to_string(burst);
        ASSERT_TRUE(g.SettleAnswering(30)) << where << ": " << CellsText(g.Values());
        if (g.Over()) break;
        ExpectStillBoard(g, where);
        ExpectSavedBoardMatches(g, where);
        ASSERT_FALSE(HasFatalFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFingers, ::testing::Range(1, 21));

}  // namespace
}  // namespace cb::test
