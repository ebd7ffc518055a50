// The four items through the buttons a player presses: counts and their
// labels, when the buttons take touches, the remove and upgrade selections
// with their guide panel, undo, skip, the empty-count path, damaged stored
// counts, and games killed at random frames while an item acts.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/CPrefs.h"
#include "game/play/UIManager.h"
#include "game/shell/ReadModel.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

const char* const kKeys[4] = {CDefine::UNDO_ITEM_KEY, CDefine::REMOVE_ITEM_KEY, CDefine::UPGRADE_ITEM_KEY,
                              CDefine::SKIP_NEXT_BRICK_KEY};
const char* const kButtons[4] = {"UndoButton", "RemoveButton", "UpgradeButton", "SkipButton"};

struct Counts {
    int undo = 6, remove = 6, upgrade = 6, skip = 6;
    bool operator==(const Counts& o) const {
        return undo == o.undo && remove == o.remove && upgrade == o.upgrade && skip == o.skip;
    }
};
std::ostream& operator<<(std::ostream& o, const Counts& c) {
    return o << "undo " << c.undo << " remove " << c.remove << " upgrade " << c.upgrade << " skip " << c.skip;
}

// A game in the player's hands, driven the way the driver drives it.
struct Play {
    Game g;
    explicit Play(const SavedGame& s, Counts c = {}, const std::string& lang = "English") : g(1, {}, lang) {
        g.StoreInt(kKeys[0], c.undo);
        g.StoreInt(kKeys[1], c.remove);
        g.StoreInt(kKeys[2], c.upgrade);
        g.StoreInt(kKeys[3], c.skip);
        ok = g.Open(s);
    }
    bool ok = false;
    ReadModel rm() { return ReadModel(g.ctx()); }

    void Line(const std::string& line) {
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(g.sim.Line(line, out, error)) << line << ": " << error;
    }
    void Click(const std::string& name) { Line("click " + name); }
    // A press and release on the brick standing in a cell.
    void TapCell(int cell) {
        BrickManager* b = g.BrickAt(cell);
        ASSERT_NE(b, nullptr) << "no brick in cell " << cell;
        const Vec2 p = g.ctx().ObjectScreenPosition(b->gameObject());
        g.Press(p);
        g.Release(p);
    }
    void Tick(double s) { g.Frames(static_cast<int>(s * 60 + 0.5)); }
    // Runs until the item's effects and the board are still.
    // Runs until the item's effects and the board are still, answering the
    // notices that open meanwhile (a new building reached by an upgrade).
    void Rest() {
        for (int k = 0; k < 3; ++k) {
            Tick(0.5);
            g.AnswerPopups();
        }
        ASSERT_TRUE(g.Settle());
    }

    Counts Shown() {
        Counts c;
        int* f[4] = {&c.undo, &c.remove, &c.upgrade, &c.skip};
        for (int k = 0; k < 4; ++k) {
            auto t = rm().TextOf(rm().Find(std::string(kButtons[k]) + "/Count", false));
            *f[k] = t ? std::atoi(t->c_str()) : -1;
        }
        return c;
    }
    Counts Stored() {
        Counts c;
        int* f[4] = {&c.undo, &c.remove, &c.upgrade, &c.skip};
        for (int k = 0; k < 4; ++k) *f[k] = g.StoredInt(kKeys[k], -1);
        return c;
    }
    bool ButtonOn(int k) { return rm().ButtonOn(rm().Find(kButtons[k], false)); }
    float GuideX() { return rm().Find("SelectedItemGuideObj", false)->transform.localPosition.x; }
    float MapX() { return rm().Find("CityMap", false)->transform.localPosition.x; }
    int Events(const std::string& line) {
        int n = 0;
        for (const std::string& e : g.sim.events()) n += e == line;
        return n;
    }
};

SavedGame Board(const char* cells, const char* hand, std::array<std::string, 4> slots, int lastColumn = 4) {
    SavedGame s;
    s.cells = ParseCells(cells);
    s.hand = hand;
    s.slots = slots;
    s.lastColumn = lastColumn;
    return s;
}

TEST(ItemButtons, TakeTouchesOnlyOnceTheSceneHasADropToUndo) {
    Play p(Board("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 0 0 0 0", "8", {"16", "32", "64", "2"}),
           {3, 0, 12, 999});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.Shown(), (Counts{3, 0, 12, 999}));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(p.ButtonOn(k)) << kButtons[k] << " before any drop";
    // Pressing a button that takes no touches does nothing.
    p.Click("SkipButton");
    EXPECT_EQ(p.g.Hand(), "8");
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(p.ButtonOn(k)) << kButtons[k] << " after the first drop";
    EXPECT_EQ(p.Shown(), (Counts{3, 0, 12, 999}));
}

// ------------------------------------------------------------------ a table of item uses

// Bottom row "256 16 128 8 0"; the 4 in hand lands in cell 29 and merges nothing.
const char* const kRow = "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 0";

struct ItemCase {
    const char* name;
    std::function<void(Play&)> play;  // after the first drop (4 into cell 29)
    const char* board;                // on the still board afterwards
    const char* hand;
    Counts counts;                    // shown and stored
    std::vector<std::string> events;  // recorded at least once
    std::vector<std::string> never;   // never recorded
    Counts start{};                   // the counts the game opens with
};

class ItemUse : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemUse, LeavesTheBoardTheHandAndTheCountsAsThePlayerExpects) {
    const ItemCase& tc = GetParam();
    Play p(Board(kRow, "4", {"2", "32", "64", "16"}), tc.start);
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    ASSERT_EQ(p.g.Hand(), "2");
    tc.play(p);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    p.Rest();
    EXPECT_EQ(CellsText(p.g.Values()), CellsText(ParseCells(tc.board)));
    EXPECT_EQ(p.g.Hand(), tc.hand);
    EXPECT_EQ(p.Shown(), tc.counts);
    p.g.Frames(1);
    EXPECT_EQ(p.Stored(), tc.counts);
    for (const std::string& e : tc.events) EXPECT_GE(p.Events(e), 1) << e;
    for (const std::string& e : tc.never) EXPECT_EQ(p.Events(e), 0) << e;
    ExpectStillBoard(p.g, "after the item");
    ExpectSavedBoardMatches(p.g, "after the item");
    EXPECT_EQ(p.rm().Queue().size(), 4u);
    // The selection is over: the pads take the finger, the bricks do not.
    EXPECT_FALSE(p.g.manager().b_touchedRemoveItemToUse);
    EXPECT_FALSE(p.g.manager().b_touchedUpgradeItemToUse);
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(p.rm().PadOn(c)) << "pad " << c;
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemUse,
    ::testing::Values(
        ItemCase{"UpgradeRefusesA256AndTakesA128",
                 [](Play& p) {
                     p.Click("UpgradeButton");
                     EXPECT_EQ(p.g.BrickAt(25)->brickSpriteImage->color.r, 0.5f) << "the 256 is gray";
                     EXPECT_EQ(p.g.BrickAt(27)->brickSpriteImage->color.r, 1.0f) << "the 128 is not";
                     p.TapCell(25);
                     EXPECT_EQ(p.g.Values()[25], 256) << "a 256 cannot be chosen";
                     p.TapCell(27);
                     EXPECT_EQ(p.g.Values()[27], 256);
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 256 8 4", "2", {6, 6, 5, 6},
                 {"sound item_magic", "event UseIngameItem|Magic_Item|Select", "event UseIngameItem|Magic_Item|Used"},
                 {}},
        ItemCase{"RemoveTwiceIsASelectionOnAndOff",
                 [](Play& p) {
                     p.Click("RemoveButton");
                     EXPECT_TRUE(p.g.manager().b_touchedRemoveItemToUse);
                     EXPECT_FALSE(p.rm().PadOn(2)) << "pads off while a brick is to be chosen";
                     p.Click("RemoveButton");
                     p.Tick(0.3);
                     EXPECT_EQ(p.GuideX(), 800) << "the guide panel is back at rest";
                     EXPECT_EQ(p.MapX(), 0);
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "2", {6, 6, 6, 6}, {},
                 {"event UseIngameItem|Broom_Item|Used"}},
        ItemCase{"RemoveThenUpgradeLeavesOnlyTheUpgradeSelection",
                 [](Play& p) {
                     p.Click("RemoveButton");
                     p.Click("UpgradeButton");
                     InGameManager& m = p.g.manager();
                     EXPECT_FALSE(m.b_touchedRemoveItemToUse);
                     EXPECT_TRUE(m.b_touchedUpgradeItemToUse);
                     EXPECT_FALSE(m.removeButtonParticle->isPlaying());
                     EXPECT_TRUE(m.upgradeButtonParticle->isPlaying());
                     EXPECT_FALSE(m.removeButtonGlow->activeSelf());
                     EXPECT_TRUE(m.upgradeButtonGlow->activeSelf());
                     // The cancel button on the guide panel ends it.
                     p.Tick(0.3);
                     p.Click("CancelButton");
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "2", {6, 6, 6, 6}, {}, {}},
        ItemCase{"RemoveTakesTheBrickAndTheBricksAboveFall",
                 [](Play& p) {
                     p.Click("RemoveButton");
                     p.TapCell(26);
                     EXPECT_EQ(p.g.Values()[26], 0) << "the brick leaves the board at once";
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 0 128 8 4", "2", {6, 5, 6, 6},
                 {"sound item_broom", "event UseIngameItem|Broom_Item|Used"}, {}},
        ItemCase{"UndoAfterARemoveGivesTheBrickBackAndKeepsTheHand",
                 [](Play& p) {
                     p.Click("RemoveButton");
                     p.TapCell(26);
                     p.Rest();
                     p.Click("UndoButton");
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "2", {5, 5, 6, 6},
                 {"sound item_undo", "event UseIngameItem|Undo_Item|Used"}, {}},
        ItemCase{"TwoUndosGiveBackTwoDropsAndLeaveNothingToUndo",
                 [](Play& p) {
                     p.g.Drop(3);  // the 2 onto the 8
                     ASSERT_TRUE(p.g.Settle());
                     p.Click("UndoButton");
                     p.Click("UndoButton");
                     for (int k = 0; k < 4; ++k) EXPECT_FALSE(p.ButtonOn(k)) << kButtons[k] << " with no history";
                 },
                 kRow, "4", {4, 6, 6, 6}, {}, {}},
        ItemCase{"SkipPutsSlotZeroIntoTheHand",
                 [](Play& p) {
                     p.Click("SkipButton");
                     EXPECT_EQ(p.rm().Queue()[0], "64");
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "32", {6, 6, 6, 5}, {}, {}},
        // The drop before a skip is not lost by an undo: the undo takes back the skip.
        ItemCase{"UndoAfterASkipTakesBackTheSkip",
                 [](Play& p) { p.Click("SkipButton"); p.Click("UndoButton"); },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "2", {5, 6, 6, 5}, {}, {}},
        ItemCase{"AnItemAtZeroChangesNothingAndSaysSo",
                 [](Play& p) {
                     p.Click("RemoveButton");
                     EXPECT_FALSE(p.g.manager().b_touchedRemoveItemToUse);
                     EXPECT_EQ(p.rm().OpenPopups(), std::vector<std::string>{CDefine::NOT_ENOUGH_ITEM_POPUP});
                     p.g.AnswerPopups();
                     EXPECT_TRUE(p.rm().OpenPopups().empty());
                     EXPECT_EQ(p.GuideX(), 800) << "no selection to show";
                 },
                 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "2", {6, 0, 6, 6},
                 {"event Not_Enough_Item|Broom_Item|Used"}, {"event UseIngameItem|Broom_Item|Used"}, {6, 0, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// The release over a full column in the table above needs a full column; this
// case lays one in.
TEST(ItemMend, UndoAfterAReleaseOverAFullColumnNeverDuplicatesABrick) {
    Play p(Board("0 0 0 0 0/2 0 0 0 0/4 0 0 0 0/2 0 0 0 0/4 0 0 0 0/2 16 0 0 0", "32", {"64", "8", "2", "4"}));
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);  // accepted: the 32 into cell 29
    ASSERT_TRUE(p.g.Settle());
    ASSERT_EQ(p.g.Hand(), "64");
    p.g.Drop(0);  // column 0 is full: refused
    ASSERT_TRUE(p.g.Settle());
    EXPECT_EQ(p.g.Hand(), "64");
    p.Click("UndoButton");
    p.Rest();
    // The 32 comes back into the hand and leaves the board: it is in one place only.
    EXPECT_EQ(p.g.Hand(), "32");
    EXPECT_EQ(p.g.Values()[29], 0);
    EXPECT_EQ(Sum(p.g.Values()), 2 + 4 + 2 + 4 + 2 + 16);
}

TEST(ItemMend, UndoAtZeroIsNotLoggedAsUsed) {
    Play p(Board(kRow, "4", {"2", "32", "64", "16"}), {0, 6, 6, 6});
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    p.Click("UndoButton");
    p.Rest();
    EXPECT_EQ(p.Events("event UseIngameItem|Undo_Item|Used"), 0);
    EXPECT_EQ(p.Events("event Not_Enough_Item|Undo_Item|Used"), 1);
    EXPECT_EQ(p.g.Values()[29], 4) << "the drop stays";
    EXPECT_EQ(p.Stored().undo, 0) << "a count never goes below 0";
}

TEST(ItemMend, ItemsDoNothingWhileTheBrickFallsOrOnceTheGameIsOver) {
    // While the dropped brick falls there is no brick in hand.
    Play p(Board("0 0 0 0 0/2 4 2 4 0/4 2 4 2 4/2 4 2 4 2/4 2 4 2 4/2 4 2 4 2", "16", {"2", "32", "64", "16"}));
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    ASSERT_TRUE(p.g.Over()) << "the 16 filled row 1 and merged nothing";
    const Cells board = p.g.Values();
    const size_t events = p.g.sim.events().size();
    MenuController* menu = p.g.manager().menuController.get();
    for (int item = 1; item <= 4; ++item) menu->UseIngameItem(item);
    p.Tick(1);
    EXPECT_EQ(CellsText(p.g.Values()), CellsText(board));
    EXPECT_EQ(p.Stored(), Counts{});
    for (size_t k = events; k < p.g.sim.events().size(); ++k)
        EXPECT_EQ(p.g.sim.events()[k].rfind("event UseIngameItem", 0), std::string::npos) << p.g.sim.events()[k];
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(p.ButtonOn(k)) << kButtons[k];
}

TEST(ItemMend, AnItemPressedAsTheBrickDropsDoesNothing) {
    Play p(Board(kRow, "4", {"2", "32", "64", "16"}));
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    p.g.Drop(0);  // the 2 falls down column 0...
    MenuController* menu = p.g.manager().menuController.get();
    for (int item = 1; item <= 4; ++item) menu->UseIngameItem(item);  // ...while every item is pressed
    p.Rest();
    EXPECT_EQ(p.Stored(), Counts{});
    EXPECT_EQ(p.g.Values()[20], 2);
    EXPECT_EQ(p.g.Hand(), "32");
}

// ------------------------------------------------------------------ the guide panel

TEST(GuidePanel, SlidesInForAnUndoAndLeavesAfterTwoAndAHalfToAlmostThreeSeconds) {
    Play p(Board(kRow, "4", {"2", "32", "64", "16"}));
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    ASSERT_EQ(p.GuideX(), 800);
    p.Click("UndoButton");
    const double t0 = p.g.Now();
    p.g.RunUntil([&] { return p.GuideX() == 0; });
    EXPECT_NEAR(p.g.Now() - t0, CDefine::UI_MOVING_SPEED, 2.5 / 60);
    EXPECT_EQ(p.MapX(), -800);
    auto text = p.rm().TextOf(p.rm().Find("SelectedItemGuideObj/Title", false));
    EXPECT_EQ(text.value_or(""), "Undone!");
    p.g.RunUntil([&] { return p.GuideX() != 0; }, 60 * 5);
    const double leaves = p.g.Now() - t0;
    EXPECT_GE(leaves, 2.5);
    EXPECT_LE(leaves, 2.8 + 2.0 / 60);
    p.Tick(0.3);
    EXPECT_EQ(p.GuideX(), 800);
    EXPECT_EQ(p.MapX(), 0);
}

TEST(GuidePanel, ASelectionStaysUntilUsedThenShowsWhatWasDone) {
    Play p(Board(kRow, "4", {"2", "32", "64", "16"}));
    ASSERT_TRUE(p.ok);
    p.g.Drop(4);
    ASSERT_TRUE(p.g.Settle());
    p.Click("UpgradeButton");
    p.Tick(5);
    EXPECT_EQ(p.GuideX(), 0) << "a selection waits for the player";
    EXPECT_EQ(p.rm().TextOf(p.rm().Find("SelectedItemGuideObj/Title", false)).value_or(""), "Upgrade Mode");
    EXPECT_TRUE(p.rm().ButtonOn(p.rm().Find("SelectedItemGuideObj/CancelButton", false)));
    p.TapCell(26);
    EXPECT_EQ(p.rm().TextOf(p.rm().Find("SelectedItemGuideObj/Title", false)).value_or(""), "Brick upgraded!");
    EXPECT_FALSE(p.rm().Find("SelectedItemGuideObj/CancelButton", true)) << "no cancel once used";
    p.Tick(3.2);
    EXPECT_EQ(p.GuideX(), 800);
}

// Each selection's title is one text of its own in each language, so a
// language that writes the mode without a space (Japanese) reads as one word.
TEST(GuidePanel, ASelectionTitleIsTheModeAsEachLanguageWritesIt) {
    struct Case {
        const char* lang;
        const char* button;
        const char* title;
    };
    for (const Case& tc : {Case{"English", "UpgradeButton", "Upgrade Mode"},
                           Case{"English", "RemoveButton", "Remove Mode"},
                           Case{"Japanese", "UpgradeButton", "アップグレードモード"},
                           Case{"Japanese", "RemoveButton", "削除モード"},
                           Case{"Korean", "UpgradeButton", "업그레이드 모드"},
                           Case{"Korean", "RemoveButton", "제거 모드"}}) {
        SCOPED_TRACE(std::string(tc.lang) + " " + tc.button);
        Play p(Board(kRow, "4", {"2", "32", "64", "16"}), {}, tc.lang);
        ASSERT_TRUE(p.ok);
        p.g.Drop(4);
        ASSERT_TRUE(p.g.Settle());
        p.Click(tc.button);
        p.Tick(1);
        EXPECT_EQ(p.rm().TextOf(p.rm().Find("SelectedItemGuideObj/Title", false)).value_or(""), tc.title);
    }
}

// A selection switched off by another item that then has nothing to show
// (its count is 0) takes its guide panel and its button's sparkle with it:
// the panel's cancel button toggles the selection, so left up it would turn
// the selection on again instead of cancelling anything.
TEST(GuidePanel, ASelectionEndedByAnItemAtZeroTakesItsPanelAway) {
    struct Case {
        const char* selection;
        const char* then;
        Counts start;
    };
    for (const Case& tc : {Case{"UpgradeButton", "RemoveButton", {6, 0, 6, 6}},
                           Case{"RemoveButton", "UpgradeButton", {6, 6, 0, 6}},
                           Case{"RemoveButton", "UndoButton", {0, 6, 6, 6}},
                           Case{"UpgradeButton", "UndoButton", {0, 6, 6, 6}}}) {
        SCOPED_TRACE(std::string(tc.selection) + " then " + tc.then + " at 0");
        Play p(Board(kRow, "4", {"2", "32", "64", "16"}), tc.start);
        ASSERT_TRUE(p.ok);
        p.g.Drop(4);
        ASSERT_TRUE(p.g.Settle());
        p.Click(tc.selection);
        p.Tick(0.5);
        ASSERT_EQ(p.GuideX(), 0);
        p.Click(tc.then);
        p.g.AnswerPopups();
        p.Tick(0.5);
        InGameManager& m = p.g.manager();
        EXPECT_FALSE(m.b_touchedRemoveItemToUse || m.b_touchedUpgradeItemToUse);
        EXPECT_EQ(p.GuideX(), 800) << "the panel is back at rest";
        EXPECT_EQ(p.MapX(), 0);
        EXPECT_FALSE(m.removeButtonParticle->isPlaying() || m.upgradeButtonParticle->isPlaying());
        EXPECT_FALSE(m.removeButtonGlow->activeSelf() || m.upgradeButtonGlow->activeSelf());
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(p.rm().PadOn(c)) << "pad " << c;
    }
}

// ------------------------------------------------------------------ stored counts

TEST(StoredItemCount, ReadsAsACountTheButtonCanShowAndNeverBreaks) {
    struct Case {
        const char* name;
        PrefValue stored;
        int shown;
    };
    const Case cases[] = {
        {"absent", PrefValue::Int(0), 0},
        {"negative", PrefValue::Int(-5), 0},
        {"huge", PrefValue::Int(2147483647), CDefine::MAX_ITEM_COUNT},
        {"the lowest int", PrefValue::Int(-2147483647 - 1), 0},
        {"a text", PrefValue::String("7"), 0},
        {"a float", PrefValue::Float(2.5f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.LayIn(Board(kRow, "4", {"2", "32", "64", "16"}));
        if (std::string(c.name) != "absent") g.Store(CDefine::SKIP_NEXT_BRICK_KEY, c.stored);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        ReadModel rm(g.ctx());
        EXPECT_EQ(rm.TextOf(rm.Find("SkipButton/Count", false)).value_or(""), std::to_string(c.shown));
        // Spending saturates: a huge count goes down by one, a count of 0 stays 0.
        g.Drop(4);
        ASSERT_TRUE(g.Settle());
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(g.sim.Line("click SkipButton", out, error)) << error;
        g.Frames(2);
        EXPECT_EQ(CPrefs::LoadItemCount(g.ctx(), CDefine::SKIP_NEXT_BRICK_KEY), c.shown > 0 ? c.shown - 1 : 0);
    }
}

// ------------------------------------------------------------------ crashes

// The app dies at a random frame after an item is pressed and is opened
// again: the count is spent exactly when its effect is in the saved game.
TEST(ItemCrash, AnItemIsNeverSpentWithoutItsEffectNorABrickLostOrDoubled) {
    struct Use {
        const char* name;
        int item;     // 1..4
        int cell;     // the brick chosen by remove or upgrade
        const char* after;  // the still board once the item has acted
        const char* hand;   // the hand then
    };
    // Bottom row "2 16 128 8", 4 dropped into cell 29 first; no item here sets off a merge.
    const Use uses[] = {
        {"undo", 1, -1, kRow, "4"},
        {"remove", 2, 26, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 0 128 8 4", "2"},
        {"upgrade", 3, 27, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 256 8 4", "2"},
        {"skip", 4, -1, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4", "32"},
    };
    const char* const before = "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/256 16 128 8 4";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> frames(0, 70);
    for (const Use& u : uses) {
        for (int round = 0; round < 6; ++round) {
            const int killAfter = round == 0 ? 0 : frames(rng);
            SCOPED_TRACE(std::string(u.name) + " killed after " + std::to_string(killAfter) + " frames");
            Play p(Board(kRow, "4", {"2", "32", "64", "16"}));
            ASSERT_TRUE(p.ok);
            p.g.Drop(4);
            ASSERT_TRUE(p.g.Settle());
            p.g.Frames(1);  // the drop's writes are in the store
            p.Click(kButtons[u.item - 1]);
            if (u.cell >= 0) p.TapCell(u.cell);
            p.g.Frames(killAfter);
            p.g.Kill();
            const int left = p.g.StoredInt(kKeys[u.item - 1], -1);
            p.g.Boot();
            p.g.AnswerPopups();
            ASSERT_TRUE(p.g.Settle());
            p.Rest();
            ExpectStillBoard(p.g, "reopened");
            ExpectSavedBoardMatches(p.g, "reopened");
            ASSERT_TRUE(left == 5 || left == 6) << left;
            const bool spent = left == 5;
            EXPECT_EQ(CellsText(p.g.Values()), CellsText(ParseCells(spent ? u.after : before)));
            EXPECT_EQ(p.g.Hand(), spent ? u.hand : "2");
        }
    }
}

}  // namespace
}  // namespace cb::test
