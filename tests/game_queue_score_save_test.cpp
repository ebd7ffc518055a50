// The coming bricks, the score and the saved game: how values are drawn, how
// the queue moves and rewinds, how scores are shown and kept, which start the
// app makes from what it finds stored, and how damaged stored values are read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace cb::test {
namespace {

// ------------------------------------------------------------------ drawing values

struct DrawCase {
    float r;
    int level;
};

// Each upper limit is tested on the limit itself and on the next float above it. 2.2f still gives
// level 1, while the smallest float greater than 2.2f gives 2, so a comparison changed from <= to
// < fails here.
TEST(Draw, EachRangeOfTheDrawGivesItsLevelAndTheUpperEndBelongsToIt) {
    const DrawCase cases[] = {
        {0.0f, 1}, {2.2f, 1}, {std::nextafter(2.2f, 10.0f), 2}, {4.2f, 2}, {std::nextafter(4.2f, 10.0f), 3},
        {6.0f, 3}, {std::nextafter(6.0f, 10.0f), 4}, {7.6f, 4}, {std::nextafter(7.6f, 10.0f), 5},
        {9.0f, 5}, {std::nextafter(9.0f, 10.0f), 6}, {10.0f, 6},
    };
    for (const DrawCase& c : cases) EXPECT_EQ(InGameManager::LevelForDraw(c.r), c.level) << "r = " << c.r;
}

// The expected shares are the widths of the ranges over a draw from 0 to 10: level 1 covers 2.2 of
// 10, so 22 percent, and level 6 covers 9.0 to 10.0, so 10 percent. With 100000 draws the standard
// deviation of a share is about 0.13 points, so the tolerance of 1.0 leaves ample room for chance.
TEST(Draw, LevelsComeWithTheirChancesOverManyDraws) {
    Game g(2024);
    g.Boot();
    constexpr int kDraws = 100000;
    // Seven counters let a level from 1 to 6 be used directly as the index; entry 0 stays at zero.
    std::array<int, 7> seen{};
    for (int k = 0; k < kDraws; ++k) {
        float level = g.manager().ReturnRandValue(0, 10);
        // The level comes back as a float. These three checks must come before the cast below,
        // since a fraction would be cut off silently and a value outside 0 to 6 would index past
        // the array.
        ASSERT_EQ(level, std::floor(level));
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 6);
        ++seen[static_cast<size_t>(level)];
    }
    const double percent[] = {0, 22, 20, 18, 16, 14, 10};
    for (int l = 1; l <= 6; ++l)
        EXPECT_NEAR(100.0 * seen[static_cast<size_t>(l)] / kDraws, percent[l], 1.0) << "level " << l;
}

// Levels 1 to 6 stand for 2, 4, 8, 16, 32 and 64, the powers of two with that exponent. Merged
// bricks on the board may be larger, but the hand and the four slots must stay within these six
// values throughout the game.
TEST(Draw, EveryValueInAGameIsADrawnBrickFrom2To64) {
    Game g(7);
    g.BootAndAnswer();
    // The game may fill up before 30 drops, so the loop also ends when it is over; dropping goes
    // on only while a brick can be played.
    for (int k = 0; k < 30 && !g.Over(); ++k) {
        ASSERT_TRUE(g.Settle());
        const Queue q = g.Shown();
        for (const std::string& v : {q.hand, q.slots[0], q.slots[1], q.slots[2], q.slots[3]}) {
            // atoi gives 0 for an empty or non-numeric string, so a blank slot fails the check
            // below just as a wrong number does.
            const int n = std::atoi(v.c_str());
            EXPECT_TRUE(n == 2 || n == 4 || n == 8 || n == 16 || n == 32 || n == 64) << v;
        }
        g.Drop(BotColumn(g));
    }
}

// ------------------------------------------------------------------ the queue

std::vector<std::string> AsSnapshot(const Queue& q) { return {q.hand, q.slots[0], q.slots[1], q.slots[2], q.slots[3]}; }

TEST(Queue, ANewGameStoresTheHandAndSlotsAndKeepsOneSnapshotOfThem) {
    Game g;
    g.Boot();
    const Queue shown = g.Shown();
    EXPECT_NE(shown.hand, "");
    EXPECT_EQ(g.StoredQueue(), shown);
    // A snapshot is the list of five strings in the order hand, slot 0 to slot 3. The history has
    // to start with one, because a rewind after the first drop needs the opening queue to go back
    // to.
    ASSERT_EQ(g.manager().s_BrickPreviewListList.size(), 1u);
    EXPECT_EQ(g.manager().s_BrickPreviewListList.back(), AsSnapshot(shown));
}

TEST(Queue, EachLandingMovesTheSlotsUpAndDrawsANewLastSlot) {
    Game g;
    g.BootAndAnswer();
    for (int drop = 0; drop < 5; ++drop) {
        // Settling first makes sure the previous brick has landed and the next one is in hand;
        // otherwise the queue noted as "before" could still be about to move.
        ASSERT_TRUE(g.Settle());
        const Queue before = g.Shown();
        const size_t history = g.manager().s_BrickPreviewListList.size();
        g.Drop(BotColumn(g));
        ASSERT_TRUE(g.Settle());
        const Queue after = g.Shown();
        // With hand 64 and slots 2, 32, 4, 8, one landing gives hand 2 and slots 32, 4, 8 and a
        // new draw. That draw is random, so the last slot can only be checked for not being empty.
        EXPECT_EQ(after.hand, before.slots[0]);
        EXPECT_EQ(after.slots[0], before.slots[1]);
        EXPECT_EQ(after.slots[1], before.slots[2]);
        EXPECT_EQ(after.slots[2], before.slots[3]);
        EXPECT_NE(after.slots[3], "");
        EXPECT_EQ(g.StoredQueue(), after);
        // One landing adds exactly one snapshot, taken after the queue has moved. The newest entry
        // therefore equals what is shown now, and the one before it is what a rewind restores.
        ASSERT_EQ(g.manager().s_BrickPreviewListList.size(), history + 1);
        EXPECT_EQ(g.manager().s_BrickPreviewListList.back(), AsSnapshot(after));
    }
}

// After one drop the history holds two snapshots, the opening queue and the moved one. A rewind
// removes the newest and shows the one beneath it, so the dropped brick is back in the hand and
// one snapshot is left.
TEST(Queue, RewindRightAfterTheFirstDropGivesBackTheDroppedBrickAndTheEarlierSlots) {
    Game g;
    g.BootAndAnswer();
    const Queue first = g.Shown();
    g.Drop(2);
    ASSERT_TRUE(g.Settle());
    // Without this check the test could pass on a queue that never moved, or whose values happened
    // to be equal after the move.
    ASSERT_NE(g.Shown(), first);
    g.manager().RewindPreviewValueOfBricks();
    EXPECT_EQ(g.Shown(), first);
    g.Frames(1);
    EXPECT_EQ(g.StoredQueue(), first);
    ASSERT_EQ(g.manager().s_BrickPreviewListList.size(), 1u) << "the snapshot restored stays in the history";
    // With one snapshot left, a further rewind takes it and changes nothing shown.
    g.manager().RewindPreviewValueOfBricks();
    EXPECT_EQ(g.Shown(), first);
    EXPECT_TRUE(g.manager().s_BrickPreviewListList.empty());
    // A rewind on an empty history must do nothing: it may neither fail nor change the queue on
    // screen.
    g.manager().RewindPreviewValueOfBricks();
    EXPECT_EQ(g.Shown(), first);
}

// The last group is the bottom row, so the 16 rests on the 32 in column 4. No two touching cells
// are equal, so the board is at rest when loaded. The hand, 64, matches nothing on it, so a drop
// adds a brick without starting a merge.
SavedGame AGameInProgress() {
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 16/2 8 0 4 32");
    s.hand = "64";
    s.slots = {"2", "32", "4", "8"};
    s.lastColumn = 3;
    return s;
}

// The history lives in memory and is not there after a start, so resuming has to put the reopened
// queue in as its first snapshot. Without it, the snapshot made by the next landing would be the
// only one, and a rewind would have nothing earlier to show.
TEST(Queue, AfterAResumeTheFirstRewindHandsBackTheBrickDroppedSince) {
    Game g;
    g.LayIn(AGameInProgress());
    g.Boot();
    const Queue reopened = g.Shown();
    EXPECT_EQ(reopened, (Queue{"64", {"2", "32", "4", "8"}}));
    ASSERT_EQ(g.manager().s_BrickPreviewListList.size(), 1u) << "the reopened queue starts the history";
    EXPECT_EQ(g.manager().s_BrickPreviewListList.back(), AsSnapshot(reopened));
    // Column 2 is empty and lies between 8 and 4, so the 64 lands without merging and the queue
    // moves once.
    g.Drop(2);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.Shown().hand, "2");
    // Undoing that drop gives the dropped 64 back to the hand: no brick is lost.
    g.manager().RewindPreviewValueOfBricks();
    EXPECT_EQ(g.Shown(), reopened);
    g.Frames(1);
    EXPECT_EQ(g.StoredQueue(), reopened);
}

struct ResumeCase {
    const char* name;
    const char* storedHand;
    Queue expected;  // shown after reopening; an empty last slot: a fresh draw
};

class ResumeQueue : public ::testing::TestWithParam<ResumeCase> {};

// Only the stored hand differs between the cases. A stored brick is taken as it is; an empty or
// unreadable hand moves the queue up by one, so slots 2, 32, 4, 8 become hand 2 and slots 32, 4, 8
// with a fresh last one. The board must come back unchanged either way.
TEST_P(ResumeQueue, AReopenedGameTakesItsHandFromTheStoredQueue) {
    const ResumeCase& tc = GetParam();
    Game g;
    SavedGame s = AGameInProgress();
    s.hand = tc.storedHand;
    g.LayIn(s);
    g.Boot();
    const Queue shown = g.Shown();
    EXPECT_EQ(shown.hand, tc.expected.hand);
    // An empty expected slot marks a random draw that has no fixed value to compare; the check
    // after the loop still requires the last slot to be filled.
    for (size_t k = 0; k < 4; ++k)
        if (!tc.expected.slots[k].empty()) {
            EXPECT_EQ(shown.slots[k], tc.expected.slots[k]) << "slot " << k;
        }
    EXPECT_NE(shown.slots[3], "");
    EXPECT_EQ(g.HandColumn(), 3) << "over the column of the last drop";
    EXPECT_EQ(CellsText(g.Values()), CellsText(s.cells));
    // A queue moved up during the start must also be written back. If the store kept the empty
    // hand, the next start would read the old queue again and could draw a different last brick.
    g.Frames(1);
    EXPECT_EQ(g.StoredQueue(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ResumeQueue,
    ::testing::Values(
        // Saved while a brick waited in hand.
        ResumeCase{"BrickInHand", "64", {"64", {"2", "32", "4", "8"}}},
        // Saved between a landing and the next brick: the board holds the dropped
        // brick, so the hand takes the next one.
        ResumeCase{"BetweenLandingAndNextBrick", "0", {"2", {"32", "4", "8", ""}}},
        // A damaged hand is read as empty: the same.
        ResumeCase{"DamagedHand", "abc", {"2", {"32", "4", "8", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedGame, ClosingAfterThreeDropsAndReopeningShowsTheSameGame) {
    Game g(11);
    g.BootAndAnswer();
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(g.Settle());
        g.Drop(BotColumn(g));
    }
    // The board, queue and column are noted only once the third brick has settled, so the
    // comparison is with a resting game and not with one in the middle of a fall or merge.
    ASSERT_TRUE(g.Settle());
    const Cells board = g.Values();
    const Queue queue = g.Shown();
    const int column = g.HandColumn();
    g.Kill();
    g.Boot();
    EXPECT_EQ(CellsText(g.Values()), CellsText(board));
    EXPECT_EQ(g.Shown(), queue);
    EXPECT_EQ(g.HandColumn(), column);
    ASSERT_TRUE(g.Settle());
    ExpectStillBoard(g, "reopened");
}

// ------------------------------------------------------------------ score

struct FormatCase {
    const char* score;
    const char* shown;
};

// Both overloads must agree, the one taking a Score and the one taking text. The last case, about
// 1.2 x 10^19, is above the largest signed 64-bit number, so neither may pass through such a type.
TEST(Score, NumbersAreGroupedByThousandsAndZeroShowsNothing) {
    const FormatCase cases[] = {
        {"0", ""}, {"7", "7"}, {"850", "850"}, {"999", "999"}, {"1000", "1,000"}, {"1234567", "1,234,567"},
        {"2147483647", "2,147,483,647"}, {"12345678901234567890", "12,345,678,901,234,567,890"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(ScoreManager::ReturnNumberWithComma(Score(c.score)), c.shown) << c.score;
        EXPECT_EQ(ScoreManager::ReturnNumberWithComma(std::string(c.score)), c.shown) << c.score;
    }
}

struct ShownScoreCase {
    const char* best;
    const char* current;
    const char* bestShown;
    const char* currentShown;
};

// The labels show "0" for a zero score, although ReturnNumberWithComma gives an empty text for it,
// so zero needs its own treatment where the labels are filled. The last case lies beyond 32 bits.
TEST(Score, StoredScoresAreShownWhenTheGameOpens) {
    const ShownScoreCase cases[] = {
        {"850", "0", "850", "0"},
        {"1234567", "120", "1,234,567", "120"},
        {"0", "0", "0", "0"},
        {"5000000000", "4999999999", "5,000,000,000", "4,999,999,999"},
    };
    for (const ShownScoreCase& c : cases) {
        Game g;
        SavedGame s = AGameInProgress();
        g.LayIn(s);
        // The scores are stored after LayIn, so nothing it writes can replace them, and before
        // Boot, which reads them.
        g.StoreString("SEOUL_BEST_SCORE_KEY", c.best);
        g.StoreString("SEOUL_CURRENT_SCORE_KEY", c.current);
        g.Boot();
        EXPECT_EQ(g.score().txt_BestScore->text, c.bestShown) << c.best;
        EXPECT_EQ(g.score().txt_CurrentScore->text, c.currentShown) << c.current;
        EXPECT_EQ(g.score().myBestScore, Score(c.best));
        EXPECT_EQ(g.score().myCurrentScore, Score(c.current));
    }
}

TEST(Score, ReachingTheBestScoreExactlyRewritesIt) {
    Game g;
    g.LayIn(AGameInProgress());
    g.StoreString("SEOUL_BEST_SCORE_KEY", "24");
    g.StoreString("SEOUL_CURRENT_SCORE_KEY", "8");
    g.Boot();
    // Points are the merged value times the combo count. Starting the count afresh and adding one
    // makes the factor exactly 1.
    ScoreManager::InitializeComboCountValue(g.ctx());
    ScoreManager::AddComboValue(g.ctx());
    // With the stored best removed while the 24 stays in memory, finding the key again afterwards
    // proves that an equal score causes a write, not only a higher one.
    g.ctx().prefs().DeleteKey("SEOUL_BEST_SCORE_KEY");
    g.score().AddScore(16);  // 8 + 16 x 1 = 24, the best score
    g.Frames(1);
    EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY"), "24");
    EXPECT_EQ(g.StoredString("SEOUL_BEST_SCORE_KEY"), "24");
    EXPECT_EQ(g.score().txt_BestScore->text, "24");
    // Below the best, the best stays.
    g.ctx().prefs().DeleteKey("SEOUL_BEST_SCORE_KEY");
    // The combo count is still 1, so adding 2 gives a current score of 2, well below 24. The key
    // deleted just above must then stay absent.
    g.score().myCurrentScore = 0;
    g.score().AddScore(2);
    g.Frames(1);
    EXPECT_FALSE(g.StoredValue("SEOUL_BEST_SCORE_KEY").has_value());
    EXPECT_EQ(g.score().myBestScore, 24);
}

// The start value is only 47 below 2147483647, the largest signed 32-bit number. Three combo steps
// make the factor 3, so 16384 x 3 = 49152 is added and the sum must come out whole in memory, in
// the store and on the label.
TEST(Score, ScoresGrowPastTheRangeOfA32BitNumber) {
    Game g;
    g.LayIn(AGameInProgress());
    g.StoreString("SEOUL_CURRENT_SCORE_KEY", "2147483600");
    g.StoreString("SEOUL_BEST_SCORE_KEY", "2147483600");
    g.Boot();
    ScoreManager::InitializeComboCountValue(g.ctx());
    for (int k = 0; k < 3; ++k) ScoreManager::AddComboValue(g.ctx());
    g.score().AddScore(16384);  // + 49152
    g.Frames(1);
    EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY"), "2147532752");
    EXPECT_EQ(g.StoredString("SEOUL_BEST_SCORE_KEY"), "2147532752");
    EXPECT_EQ(g.score().txt_CurrentScore->text, "2,147,532,752");
}

TEST(Score, TheComboRecordKeepsTheLongestChain) {
    Game g;
    SavedGame s;
    // 16 on the 16 in column 4 (one merge); then a 2 in column 2 makes 4, 8, 16
    // (a chain of three); then 32 on the 32 in column 4 (one merge).
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 4 2 8 16");
    s.hand = "16";
    s.slots = {"2", "32", "64", "64"};
    s.lastColumn = 4;
    // The combo count starts again with each drop: the final 64 is counted once, not as a fourth
    // step of the chain before it.
    ASSERT_TRUE(g.Open(s));
    EXPECT_FALSE(g.StoredValue(CDefine::ACHIEVEMENT_COMBO_KEY).has_value());
    const int columns[] = {4, 2, 4};
    // The record rises from 1 to 3 with the chain and is not lowered by the single merge that
    // follows. The default of -1 in the read below keeps a missing key from passing as a record.
    const int records[] = {1, 3, 3};
    for (int k = 0; k < 3; ++k) {
        g.Drop(columns[k]);
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.StoredInt(CDefine::ACHIEVEMENT_COMBO_KEY, -1), records[k]) << "after drop " << k;
    }
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 16 0 64")));
    // 32 + (4 + 8 x 2 + 16 x 3) + 64
    EXPECT_EQ(g.score().myCurrentScore, 164);
}

// ------------------------------------------------------------------ which game a start opens

struct StartCase {
    const char* name;
    // Runs on a Game that has not been booted, so it can only prepare the store; the start under
    // test comes after it.
    std::function<void(Game&)> stored;  // what the store holds before the app opens
    bool resumes;                       // the stored board comes back
    const char* popup;                  // the popup asked for, or ""
    int gamesInCity;                    // "0_STAGE_LAUNCH_COUNTER_KEY" afterwards
    const char* currentScore;           // stored current score afterwards
};

class Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Start, TheAppOpensTheRightGame) {
    const StartCase& tc = GetParam();
    Game g;
    tc.stored(g);
    // Read before Boot, because the start itself may change the count. A missing, empty or "0"
    // count all mean that no launch has been counted yet.
    const std::string launches = g.StoredString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "0");
    const bool launchedBefore = !launches.empty() && launches != "0";
    g.Boot();
    MenuController& menu = *g.manager().menuController;
    // Asked for: waiting out its delay, open, or held until the guided first game ends.
    auto askedFor = [&](const std::string& n) { return menu.IsWaiting(n) || menu.IsOpen(n) || menu.IsHeld(n); };
    EXPECT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1), 1) << "a game is being played";
    EXPECT_EQ(g.StoredInt("0_STAGE_LAUNCH_COUNTER_KEY", -1), tc.gamesInCity);
    EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY", "0"), tc.currentScore);
    // Both popups are checked in every case, so a start that asks for the wrong one, or for one
    // when none is expected, fails as well.
    EXPECT_EQ(askedFor("City_Target"), std::string(tc.popup) == "City_Target");
    EXPECT_EQ(askedFor("Ads_256_Building"), std::string(tc.popup) == "Ads_256_Building");
    const Cells board = g.Values();
    if (tc.resumes) {
        EXPECT_EQ(CellsText(board), CellsText(AGameInProgress().cells));
        EXPECT_EQ(g.Hand(), "64");
    } else {
        EXPECT_EQ(CellsText(board), CellsText(Cells{}));
        EXPECT_EQ(CellsText(g.SavedCells()), CellsText(Cells{}));
        EXPECT_EQ(g.StoredQueue(), g.Shown()) << "a new game stores its whole queue";
    }
    EXPECT_NE(g.Hand(), "");
    // The launch count only grows; a first launch is counted when its guided game ends.
    EXPECT_GE(MenuController::GetLaunchCount(g.ctx()), launchedBefore ? 1 : 0);
}

// Lays in the common game and then overrides what decides the start: status 1 is a game in
// progress, 0 an ended one. The single values are stored after LayIn so that they win over what it
// wrote. A null launches stands for a first game not yet played through.
void Stored(Game& g, int status, int gamesInCity, const char* launches) {
    SavedGame s = AGameInProgress();
    if (status == 0) s.cells = Cells{};  // an ended game leaves an empty saved board
    if (launches) s.launches = launches;
    g.LayIn(s);
    if (!launches) g.sim.store().Commit({{CDefine::STAGE_LAUNCH_COUNTER_KEY, true, {}}}, g.log);
    g.StoreInt(CDefine::GAME_PLAYING_STATUS_KEY, status);
    g.StoreInt("0_STAGE_LAUNCH_COUNTER_KEY", gamesInCity);
    g.StoreString("SEOUL_CURRENT_SCORE_KEY", "120");
}

// A new game raises the city's count by one, 0 to 1 and 1 to 2, while a resumed one leaves it at
// 3. The last case has a stored count of 3 and ends at 1, since the guided first game starts the
// count again.
INSTANTIATE_TEST_SUITE_P(
    Stores, Start,
    ::testing::Values(
        StartCase{"FirstLaunch", [](Game&) {}, false, "City_Target", 1, "0"},
        StartCase{"FirstGameInTheCity", [](Game& g) { Stored(g, 0, 0, "5"); }, false, "City_Target", 1, "120"},
        StartCase{"SecondGameInTheCity", [](Game& g) { Stored(g, 0, 1, "5"); }, false, "Ads_256_Building", 2, "0"},
        StartCase{"GameInProgress", [](Game& g) { Stored(g, 1, 3, "5"); }, true, "", 3, "120"},
        // Until the first game has been played through, every start is a new game.
        StartCase{"GameInProgressBeforeTheFirstGameWasDone", [](Game& g) { Stored(g, 1, 3, nullptr); }, false,
                  "City_Target", 1, "120"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the city's building levels

TEST(CityLevels, AMergedValueRaisesOnlyTheLevelsItExceedsAndBothAreStored) {
    Game g;
    SavedGame s;
    // Dropping 128 on 128 makes 256, which is 2 to the power 8, so the merge reaches level 8. The
    // stored building level 9 is already higher and stays; the progress level 3 is lower and rises
    // to 8.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 128 0 0 0");
    s.hand = "128";
    s.lastColumn = 1;
    g.LayIn(s);
    g.StoreInt("SEOUL_BUILDING_KEY", 9);
    g.StoreInt("SEOUL_PROGRESS_KEY", 3);
    g.Boot();
    ASSERT_TRUE(g.Settle());
    g.Drop(1);
    ASSERT_TRUE(g.Settle());
    // Cells are numbered row by row with five to a row, so row 5, column 1 is 5 x 5 + 1 = 26.
    ASSERT_EQ(g.Values()[26], 256);
    const StageData& d = StageDataManager::Data(g.ctx());
    EXPECT_EQ(d.i_UnlockedBuildingNumber, 9);
    EXPECT_EQ(d.i_progressBuildingNumber, 8);
    EXPECT_EQ(g.StoredInt("SEOUL_BUILDING_KEY"), 9);
    EXPECT_EQ(g.StoredInt("SEOUL_PROGRESS_KEY"), 8);
    EXPECT_EQ(g.StoredInt(std::string(CDefine::ACHIEVEMENT_LV14_BUILDING_KEY) + "0"), 8);
}

TEST(CityLevels, ARestartReArmsTheNoticesOfLevels8To14) {
    Game g;
    g.LayIn(AGameInProgress());
    // The 2 under levels 7 and 9 makes the limits of the reset visible: level 9 must go back to 1,
    // while level 7, just below the range, must keep its 2.
    g.StoreInt("SEOUL7", 2);
    g.StoreInt("SEOUL9", 2);
    g.StoreInt("SEOUL_PROGRESS_KEY", 9);
    g.Boot();
    StageDataManager::ResetStageBuildingKeyValue(g.ctx());
    g.Frames(1);
    EXPECT_EQ(g.StoredInt("SEOUL7"), 2) << "level 7 is not a notice";
    for (int level = 8; level <= 14; ++level) EXPECT_EQ(g.StoredInt("SEOUL" + std::to_string(level)), 1) << level;
    EXPECT_EQ(g.StoredInt("SEOUL_PROGRESS_KEY", -1), 0);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_progressBuildingNumber, 9) << "memory waits for the next load";
}

TEST(CityLevels, TheLastCityHasNoNextCity) {
    Game g;
    g.LayIn(AGameInProgress());
    g.StoreString(CDefine::CURRENT_STAGE_KEY, "7");
    g.Boot();
    const StageData& d = StageDataManager::Data(g.ctx());
    ASSERT_EQ(d.i_currentStageDataNumber, 7);
    // The next number is one past the last valid index. Code that uses it must expect this: the
    // name and key lookups answer with an empty string instead of reading beyond the table, and
    // the lock key is still built.
    EXPECT_EQ(d.i_nextStageDataNumber, StageDataManager::StageCount(g.ctx()));
    EXPECT_EQ(StageDataManager::ReturnStageLockUnLockKeyString(g.ctx(), d.i_nextStageDataNumber),
              "NEW_CITY_NEEDS_theme_08_");
    EXPECT_EQ(StageDataManager::ReturnStageCityName(g.ctx(), d.i_nextStageDataNumber), "");
    EXPECT_EQ(StageDataManager::ReturnStageCityKey(g.ctx(), d.i_nextStageDataNumber), "");
    EXPECT_EQ(d.s_BestScoreKey, "NEWCITY_BEST_SCORE_KEY");
    EXPECT_EQ(CellsText(g.Values()), CellsText(AGameInProgress().cells)) << "the saved game is the same in any city";
}

// ------------------------------------------------------------------ damaged stored values

bool Logged(Game& g, const std::string& part) {
    // Looks for a part of the text, so "MKV" finds a warning about any cell key, while "MKV25"
    // asks for one cell.
    for (const std::string& w : g.ctx().log.Warnings())
        if (w.find(part) != std::string::npos) return true;
    return false;
}

TEST(DamagedStore, BadValuesReadAsCleanDefaultsAndTheNextSavesAreSound) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 8 0 0 4");
    s.hand = "8";
    s.slots = {"abc", "2", "4", "16"};
    s.lastColumn = 1;
    g.LayIn(s);
    // Cells 25 and 28 are the first and fourth of the bottom row, both 0 in the layout above. 7 is
    // not a power of two and -4 is negative, so both must be read as empty, and the board then
    // equals s.cells.
    g.StoreString(CDefine::MATRIX_KEYS(25), "7");
    g.StoreString(CDefine::MATRIX_KEYS(28), "-4");
    g.StoreString("SEOUL_CURRENT_SCORE_KEY", "12,345");
    g.StoreString("SEOUL_BEST_SCORE_KEY", "12x");
    g.StoreString(CDefine::CURRENT_STAGE_KEY, "99");
    g.Boot();

    // Read as clean defaults, each logged.
    EXPECT_EQ(CellsText(g.Values()), CellsText(s.cells));
    EXPECT_TRUE(Logged(g, "MKV25"));
    EXPECT_TRUE(Logged(g, "MKV28"));
    EXPECT_TRUE(Logged(g, "PVK1"));
    EXPECT_TRUE(Logged(g, "SEOUL_CURRENT_SCORE_KEY"));
    EXPECT_TRUE(Logged(g, "99"));
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 0) << "a stage past the table plays the first city";
    // A score with a comma or a letter is rejected as a whole: neither "12,345" nor "12x" may be
    // read as 12.
    EXPECT_EQ(g.score().myCurrentScore, 0);
    EXPECT_EQ(g.score().myBestScore, 0);
    const Queue q = g.Shown();
    EXPECT_EQ(q.hand, "8");
    // The unreadable slot is filled with a fresh draw, so its value is unknown here; it must only
    // be neither empty nor the damaged text.
    EXPECT_NE(q.slots[0], "");
    EXPECT_NE(q.slots[0], "abc");

    // The game goes on, and what it saves is sound: 8 on 8 makes 16, scored 16.
    g.Drop(1);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 16 0 0 4")));
    ExpectSavedBoardMatches(g, "after the first drop");
    EXPECT_EQ(g.StoredQueue(), g.Shown());
    EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY"), "16");
    EXPECT_EQ(g.StoredString("SEOUL_BEST_SCORE_KEY"), "16");
    // rfind with position 0 tests whether the key begins with an underscore, as a per-city key
    // would if it were built with an empty city name.
    for (const auto& [key, value] : g.Stored())
        EXPECT_NE(key.rfind("_", 0), 0u) << "a per-city key without a city: " << key;

    // And a reopened game finds nothing to complain about.
    g.Kill();
    g.Boot();
    // The checks need the log of the new start alone, as the first start did warn about these
    // keys. They show that the damaged values were replaced in the store and not merely skipped in
    // memory.
    EXPECT_FALSE(Logged(g, "MKV"));
    EXPECT_FALSE(Logged(g, "PVK"));
    EXPECT_FALSE(Logged(g, "SCORE"));
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 16 0 0 4")));
}

}  // namespace
}  // namespace cb::test
