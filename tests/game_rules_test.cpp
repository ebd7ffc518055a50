#include <algorithm>
// The rules of the board, shown on boards laid into the store and played
// through the driver: where a brick lands, which equal bricks merge and into
// which cell, what falls, how a chain counts and scores, and when the game ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/play/UIManager.h"

namespace cb::test {
namespace {

// ------------------------------------------------------------------ landing

struct LandingCase {
    const char* name;
    const char* board;
    int column;
    int landing;  // the cell the brick lands in; -1: the column is full and nothing drops
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, ABrickLandsInTheLowestEmptyCellOfItsColumn) {
    const LandingCase& tc = GetParam();
    Game g;
    SavedGame s;
    s.cells = ParseCells(tc.board);
    s.hand = "64";
    s.slots = {"2", "4", "8", "16"};
    ASSERT_TRUE(g.Open(s));
    const Cells before = g.Values();
    const size_t snapshots = g.manager().i_BrickMatrixListList.size();

    g.Drop(tc.column);
    // An accepted drop pushes one board snapshot, the board before it; a
    // release over a full column drops nothing and leaves nothing to undo.
    if (tc.landing < 0) {
        EXPECT_EQ(g.manager().i_BrickMatrixListList.size(), snapshots);
    } else {
        ASSERT_EQ(g.manager().i_BrickMatrixListList.size(), snapshots + 1);
        EXPECT_EQ(g.manager().i_BrickMatrixListList.back(), std::vector<int>(before.begin(), before.end()));
    }
    ASSERT_TRUE(g.Settle());

    Cells expected = before;
    if (tc.landing < 0) {
        EXPECT_EQ(g.manager().ReturnEndOfRowAt(tc.column), tc.column);
        EXPECT_EQ(CellsText(g.Values()), CellsText(before));
        EXPECT_EQ(g.Shown(), (Queue{"64", {"2", "4", "8", "16"}})) << "the brick stays in hand";
        EXPECT_EQ(g.HandColumn(), tc.column) << "it follows the finger, nothing more";
    } else {
        expected[static_cast<size_t>(tc.landing)] = 64;
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
        EXPECT_EQ(g.StoredInt(CDefine::LAST_TOUCHPOS_KEY, -1), tc.column);
        EXPECT_EQ(g.HandColumn(), tc.column) << "the next brick waits over the column of the last drop";
        EXPECT_EQ(g.Hand(), "2") << "the first slot moved into the hand";
    }
    ExpectStillBoard(g, "after the drop");
    ExpectSavedBoardMatches(g, "after the drop");
}

INSTANTIATE_TEST_SUITE_P(
    Columns, Landing,
    ::testing::Values(
        LandingCase{"EmptyBoardColumn3", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0", 3, 28},
        LandingCase{"OnTopOfTwo", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 8 0 0/0 0 4 0 0", 2, 17},
        LandingCase{"LeftEdge", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 0 0 0 0/4 0 0 0 0/8 0 0 0 0", 0, 10},
        LandingCase{"IntoRowOne", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 2/0 0 0 0 4/0 0 0 0 2/0 0 0 0 4", 4, 9},
        LandingCase{"FullColumn", "0 0 0 0 0/0 0 2 0 0/0 0 4 0 0/0 0 2 0 0/0 0 4 0 0/0 0 2 0 0", 2, -1},
        LandingCase{"FullEdgeColumn", "0 0 0 0 0/8 0 0 0 0/4 0 0 0 0/8 0 0 0 0/4 0 0 0 0/8 0 0 0 0", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ merge patterns
//
// The active brick is the one in cell 22 (row 4, column 2), remembered as the
// cell of the last action, so a reopened game scans it first: its left (21),
// right (23), lower (27) and upper (17) neighbours decide the merge. Bricks
// that take no part hold values that match nothing around them.

struct MergeCase {
    const char* name;
    const char* board;
    int active;
    int merged;               // the value the survivor shows; 0: nothing merges
    int survivor;             // its cell when the merge completes
    std::vector<int> emptied; // the cells the merge empties
    const char* settled;      // the board once everything has come to rest
};

class MergePattern : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergePattern, EqualNeighboursMergeIntoTheSurvivorsCell) {
    const MergeCase& tc = GetParam();
    Game g;
    SavedGame s;
    s.cells = ParseCells(tc.board);
    s.hand = "2";
    s.lastAction = tc.active;
    g.LayIn(s);
    g.Boot();
    const Cells start = ParseCells(tc.board);

    if (tc.merged != 0) {
        // The objects taking part, as the merge starts.
        GameObject* survivorObj = g.board().g_BrickMatrixList[static_cast<size_t>(tc.survivor)].get();
        ASSERT_NE(survivorObj, nullptr);
        std::vector<GameObject*> consumed;
        for (int p : tc.emptied) consumed.push_back(g.board().g_BrickMatrixList[static_cast<size_t>(p)].get());
        // Until the merge completes the board lists keep the old values.
        int frames = g.RunUntil([&] { return g.Values()[static_cast<size_t>(tc.survivor)] == tc.merged; });
        ASSERT_GT(frames, 0) << "no merge into cell " << tc.survivor;
        const Cells done = g.Values();
        for (int p : tc.emptied) {
            EXPECT_EQ(done[static_cast<size_t>(p)], 0) << "cell " << p << " is emptied";
            EXPECT_EQ(g.board().g_BrickMatrixList[static_cast<size_t>(p)].get(), nullptr) << "cell " << p;
        }
        for (int i = 0; i < kCells; ++i) {
            bool involved = i == tc.survivor ||
                            std::find(tc.emptied.begin(), tc.emptied.end(), i) != tc.emptied.end();
            if (!involved) {
                EXPECT_EQ(done[static_cast<size_t>(i)], start[static_cast<size_t>(i)]) << "cell " << i;
            }
        }
        EXPECT_EQ(g.board().g_BrickMatrixList[static_cast<size_t>(tc.survivor)].get(), survivorObj)
            << "the survivor keeps its object";
        EXPECT_EQ(survivorObj->GetComponent<BrickManager>()->brickText->text, std::to_string(tc.merged));
        for (GameObject* o : consumed) EXPECT_FALSE(o->activeSelf()) << "a consumed brick went back to the pool";
    }
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells(tc.settled)));
    // One merge after a release scores its value times a combo of 1.
    EXPECT_EQ(g.score().myCurrentScore, tc.merged);
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

#define ROWS3 "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/"

INSTANTIATE_TEST_SUITE_P(
    Patterns, MergePattern,
    ::testing::Values(
        // One partner.
        MergeCase{"Left", ROWS3 "0 0 0 0 0/0 4 4 2 0/2048 128 256 128 2048", 22, 8, 22, {21},
                  ROWS3 "0 0 0 0 0/0 0 8 2 0/2048 128 256 128 2048"},
        MergeCase{"Right", ROWS3 "0 0 0 0 0/0 2 4 4 0/2048 128 256 128 2048", 22, 8, 22, {23},
                  ROWS3 "0 0 0 0 0/0 2 8 0 0/2048 128 256 128 2048"},
        MergeCase{"DownKeepsTheLowerCell", ROWS3 "0 0 0 0 0/0 2 4 2 0/2048 128 4 128 2048", 22, 8, 27, {22},
                  ROWS3 "0 0 0 0 0/0 2 0 2 0/2048 128 8 128 2048"},
        // The brick above never merges alone: its own scan merges it down into the active brick.
        MergeCase{"UpperAloneMergesDown", ROWS3 "0 0 4 0 0/0 2 4 2 0/2048 128 256 128 2048", 22, 8, 22, {17},
                  ROWS3 "0 0 0 0 0/0 2 8 2 0/2048 128 256 128 2048"},
        // Two partners.
        MergeCase{"LeftRight", ROWS3 "0 0 0 0 0/0 4 4 4 0/2048 128 256 128 2048", 22, 16, 22, {21, 23},
                  ROWS3 "0 0 0 0 0/0 0 16 0 0/2048 128 256 128 2048"},
        MergeCase{"LeftDown", ROWS3 "0 0 0 0 0/0 4 4 2 0/2048 128 4 128 2048", 22, 16, 22, {21, 27},
                  ROWS3 "0 0 0 0 0/0 0 0 2 0/2048 128 16 128 2048"},
        MergeCase{"RightDown", ROWS3 "0 0 0 0 0/0 2 4 4 0/2048 128 4 128 2048", 22, 16, 22, {23, 27},
                  ROWS3 "0 0 0 0 0/0 2 0 0 0/2048 128 16 128 2048"},
        MergeCase{"LeftUpper", ROWS3 "0 0 4 0 0/0 4 4 2 0/2048 128 256 128 2048", 22, 16, 22, {21, 17},
                  ROWS3 "0 0 0 0 0/0 0 16 2 0/2048 128 256 128 2048"},
        MergeCase{"RightUpper", ROWS3 "0 0 4 0 0/0 2 4 4 0/2048 128 256 128 2048", 22, 16, 22, {23, 17},
                  ROWS3 "0 0 0 0 0/0 2 16 0 0/2048 128 256 128 2048"},
        MergeCase{"UpperDown", ROWS3 "0 0 4 0 0/0 2 4 2 0/2048 128 4 128 2048", 22, 16, 22, {17, 27},
                  ROWS3 "0 0 0 0 0/0 2 0 2 0/2048 128 16 128 2048"},
        // Three partners.
        MergeCase{"RightLeftDown", ROWS3 "0 0 0 0 0/0 4 4 4 0/2048 128 4 128 2048", 22, 32, 22, {21, 23, 27},
                  ROWS3 "0 0 0 0 0/0 0 0 0 0/2048 128 32 128 2048"},
        MergeCase{"RightLeftUpper", ROWS3 "0 0 4 0 0/0 4 4 4 0/2048 128 256 128 2048", 22, 32, 22, {21, 23, 17},
                  ROWS3 "0 0 0 0 0/0 0 32 0 0/2048 128 256 128 2048"},
        MergeCase{"LeftUpperDown", ROWS3 "0 0 4 0 0/0 4 4 2 0/2048 128 4 128 2048", 22, 32, 22, {21, 17, 27},
                  ROWS3 "0 0 0 0 0/0 0 0 2 0/2048 128 32 128 2048"},
        MergeCase{"RightUpperDown", ROWS3 "0 0 4 0 0/0 2 4 4 0/2048 128 4 128 2048", 22, 32, 22, {17, 23, 27},
                  ROWS3 "0 0 0 0 0/0 2 0 0 0/2048 128 32 128 2048"},
        // Four partners: five bricks.
        MergeCase{"FiveBricks", ROWS3 "0 0 4 0 0/0 4 4 4 0/2048 128 4 128 2048", 22, 64, 22, {21, 23, 27, 17},
                  ROWS3 "0 0 0 0 0/0 0 0 0 0/2048 128 64 128 2048"},
        // The ceiling.
        MergeCase{"TwoOf8192Make16384", ROWS3 "0 0 0 0 0/0 8192 8192 2 0/2048 128 256 128 2048", 22, 16384, 22,
                  {21}, ROWS3 "0 0 0 0 0/0 0 16384 2 0/2048 128 256 128 2048"},
        MergeCase{"ThreeOf8192AreCapped", ROWS3 "0 0 0 0 0/0 8192 8192 8192 0/2048 128 256 128 2048", 22, 16384,
                  22, {21, 23}, ROWS3 "0 0 0 0 0/0 0 16384 0 0/2048 128 256 128 2048"},
        MergeCase{"FiveOf2048AreCapped", ROWS3 "0 0 2048 0 0/0 2048 2048 2048 0/2048 128 2048 128 2048", 22,
                  16384, 22, {21, 23, 27, 17}, ROWS3 "0 0 0 0 0/0 0 0 0 0/2048 128 16384 128 2048"},
        MergeCase{"16384NeverMerges", ROWS3 "0 0 16384 0 0/0 16384 16384 16384 0/2048 128 16384 128 2048", 22, 0,
                  0, {}, ROWS3 "0 0 16384 0 0/0 16384 16384 16384 0/2048 128 16384 128 2048"},
        // A row's ends do not touch the next row's: cells 24 and 25 are no neighbours.
        MergeCase{"RowEndsDoNotWrap", ROWS3 "0 0 0 0 0/0 0 0 0 8/8 2 0 0 4", 25, 0, 0, {},
                  ROWS3 "0 0 0 0 0/0 0 0 0 8/8 2 0 0 4"},
        MergeCase{"RowEndsDoNotWrapFromTheRight", ROWS3 "0 0 0 0 0/0 0 0 0 8/8 2 0 0 4", 24, 0, 0, {},
                  ROWS3 "0 0 0 0 0/0 0 0 0 8/8 2 0 0 4"},
        // Over an empty cell a brick falls and never merges sideways (a game closed mid-fall).
        MergeCase{"FallsBeforeMergingSideways", ROWS3 "0 0 0 0 0/4 4 0 0 0/2 0 0 0 0", 21, 0, 0, {},
                  ROWS3 "0 0 0 0 0/4 0 0 0 0/2 4 0 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ falls

TEST(Falls, BricksOnTheEmptiedCellsFallTogetherAndEachIsScannedWhereItLands) {
    Game g;
    SavedGame s;
    // Three 4s in row 5 once the 4 lands in cell 26: a stack of two stands on
    // cell 25 and one brick on cell 27.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/64 0 0 0 0/8 0 32 0 0/4 0 4 0 0");
    s.hand = "4";
    s.slots = {"2", "2", "2", "2"};
    s.lastColumn = 1;
    ASSERT_TRUE(g.Open(s));
    g.Drop(1);
    ASSERT_GT(g.RunUntil([&] { return g.Values()[26] == 16; }), 0);
    // The completion frame: both emptied cells are 0, and every brick above them has started to fall.
    EXPECT_EQ(g.Values()[25], 0);
    EXPECT_EQ(g.Values()[27], 0);
    EXPECT_EQ(g.StateAt(20), e_BrickMoveStatus::WillMoveDown);
    EXPECT_EQ(g.StateAt(15), e_BrickMoveStatus::WillMoveDown);
    EXPECT_EQ(g.StateAt(22), e_BrickMoveStatus::WillMoveDown);
    EXPECT_EQ(g.StateAt(26), e_BrickMoveStatus::CanMove);
    // The saved board already holds the merge and still the falling bricks where they were.
    EXPECT_EQ(CellsText(g.SavedCells()), CellsText(g.Values()));
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/64 0 0 0 0/8 16 32 0 0")));
    EXPECT_EQ(g.score().myCurrentScore, 16);
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

TEST(Falls, ABrickRestingOnAFallingBrickFollowsIt) {
    Game g;
    SavedGame s;
    // A game closed while two merges were due: 4|4 in cells 26-27 (cell 27 scanned
    // first, as the cell of the last action) and 2|2 in cells 16-17. The first
    // merge empties cell 26 and the 16 on it falls; the 2 in cell 16 is still
    // surviving its own merge then, so it stays, and when that merge completes
    // in the same frame it follows the falling 16 down.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 2 2 0 0/0 16 32 0 0/0 4 4 0 0");
    s.lastAction = 27;
    g.LayIn(s);
    g.Boot();
    ASSERT_GT(g.RunUntil([&] { return g.Values()[16] == 4; }), 0);
    EXPECT_EQ(g.Values()[27], 8);
    EXPECT_EQ(g.Values()[26], 0);
    EXPECT_EQ(g.StateAt(21), e_BrickMoveStatus::WillMoveDown) << "the 16 falls into cell 26";
    EXPECT_EQ(g.StateAt(16), e_BrickMoveStatus::WillMoveDown) << "the new 4 follows it at once";
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 4 32 0 0/0 16 8 0 0")));
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

// ------------------------------------------------------------------ the remove and upgrade actions

TEST(ItemActions, ARemovedBrickLeavesAtOnceAndTheBricksAboveFall0_3sLater) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 32 0 0 0/0 8 0 0 0/4 2 4 0 0");
    ASSERT_TRUE(g.Open(s));
    BrickManager* removed = g.BrickAt(26);
    GameObject* removedObj = removed->gameObject();
    const Score score = g.score().myCurrentScore;
    removed->RemoveBrickWithIndex();
    EXPECT_EQ(g.Values()[26], 0);
    EXPECT_EQ(g.BrickAt(26), nullptr);
    EXPECT_EQ(removed->brickSpriteImage->color.a, 0.0f) << "its picture turns invisible at once";
    g.Frames(1);
    EXPECT_EQ(g.StoredString(CDefine::MATRIX_KEYS(26)), "0");
    EXPECT_EQ(g.StoredInt(CDefine::LAST_MOVE_MERGE_KEY, -1), 26);
    g.Frames(16);
    EXPECT_TRUE(removedObj->activeSelf());
    EXPECT_EQ(g.StateAt(21), e_BrickMoveStatus::CanMove);
    g.Frames(1);  // 0.3 s
    EXPECT_FALSE(removedObj->activeSelf()) << "back in the pool";
    EXPECT_EQ(g.StateAt(21), e_BrickMoveStatus::WillMoveDown);
    EXPECT_EQ(g.StateAt(16), e_BrickMoveStatus::WillMoveDown);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 32 0 0 0/4 8 4 0 0")));
    EXPECT_EQ(g.score().myCurrentScore, score) << "a removal scores nothing";
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

TEST(ItemActions, AnUpgraded64Beside128Merges0_4sLater) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 64 128 0 0");
    ASSERT_TRUE(g.Open(s));
    BrickManager* up = g.BrickAt(26);
    up->UpgradeBrickWithIndex();
    EXPECT_EQ(g.Values()[26], 128);
    EXPECT_EQ(up->brickText->text, "128");
    EXPECT_EQ(up->brickLevelTmp->text, "7");
    EXPECT_EQ(up->brickSpriteImage->sprite, StageDataManager::ReturnSpriteImage(g.ctx(), 128));
    g.Frames(23);
    EXPECT_EQ(g.StateAt(26), e_BrickMoveStatus::CanMove) << "no scan before 0.4 s";
    g.Frames(1);
    EXPECT_EQ(g.StateAt(26), e_BrickMoveStatus::DontMove) << "the upgraded brick survives a Right merge";
    EXPECT_EQ(g.StateAt(27), e_BrickMoveStatus::WillMoveDown);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 256 0 0 0")));
    EXPECT_EQ(g.score().myCurrentScore, 256);
    ExpectSavedBoardMatches(g, "settled");
}

// ------------------------------------------------------------------ chains, combo and score

std::vector<std::string> EventsStartingWith(Game& g, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& e : g.sim.events())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

struct ChainCase {
    const char* name;
    const char* board;
    const char* hand;
    int column;
    std::vector<int> combos;  // the combo count at each merge of the chain
    int score;                // the sum of value x combo
    const char* settled;
};

class Chain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Chain, EachMergeOfADropCountsOneMoreComboAndScoresValueTimesCombo) {
    const ChainCase& tc = GetParam();
    Game g;
    SavedGame s;
    s.cells = ParseCells(tc.board);
    s.hand = tc.hand;
    s.lastColumn = tc.column;
    ASSERT_TRUE(g.Open(s));
    const size_t seen = EventsStartingWith(g, "service achieve CB_COMBO_").size();
    std::vector<std::string> comboTexts;
    g.Drop(tc.column);
    // Watch for the combo text: none at the first merge, "Combo xN" from the second on.
    bool landed = false;
    for (int k = 0; k < 60 * 10 && !(landed && g.manager().b_loadedNewBrick); ++k) {
        g.Frames(1);
        landed = landed || !g.manager().b_loadedNewBrick;
        for (GameObject* o : g.pool().poolingObjectsList)
            if (o->name == CDefine::COMBO_EFFECT && o->activeSelf()) {
                std::string t = o->GetComponent<TextRenderer>()->text;
                if (comboTexts.empty() || comboTexts.back() != t) comboTexts.push_back(t);
            }
    }
    ASSERT_TRUE(g.Settle());
    std::vector<std::string> all = EventsStartingWith(g, "service achieve CB_COMBO_"), combos;
    // Each combo achievement reached is reported at once; the refresh only sends it again.
    for (size_t i = seen; i < all.size(); ++i)
        if (std::find(combos.begin(), combos.end(), all[i]) == combos.end()) combos.push_back(all[i]);
    std::vector<std::string> expected, expectedTexts;
    for (int c : tc.combos) {
        if (c >= 3 && c <= 7) expected.push_back("service achieve CB_COMBO_" + std::to_string(c) + " 100");
        if (c > 1) expectedTexts.push_back("Combo x" + std::to_string(c));
    }
    EXPECT_EQ(combos, expected);
    EXPECT_EQ(comboTexts, expectedTexts);
    EXPECT_EQ(g.score().myCurrentScore, tc.score);
    EXPECT_EQ(g.ctx().prefs().GetInt(CDefine::ACHIEVEMENT_COMBO_KEY, 0), tc.combos.empty() ? 0 : tc.combos.back());
    const std::string scoreKey = StageDataManager::Data(g.ctx()).s_CurrentScoreKey;
    EXPECT_EQ(g.StoredString(scoreKey, "0"), std::to_string(tc.score));
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells(tc.settled)));
    EXPECT_EQ(ScoreManager::Combo(g.ctx()), 0) << "loading the next brick resets the combo";
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

INSTANTIATE_TEST_SUITE_P(
    Drops, Chain,
    ::testing::Values(
        // 4 on 4 makes 8 (combo 1), which takes the 8 on its left (combo 2): 8 + 16 x 2 = 40.
        ChainCase{"EightThenSixteen", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 8 4 0 0", "4", 2,
                  {1, 2}, 40, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 16 0 0"},
        // 2 on 2 makes 4, then 4|4 makes 8, then 8|8 makes 16: 4 + 8 x 2 + 16 x 3 = 68.
        ChainCase{"ThreeMerges", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 4 2 8 0", "2", 2,
                  {1, 2, 3}, 68, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 16 0 0"},
        ChainCase{"NoMerge", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 4 2 8 0", "32", 2, {}, 0,
                  "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 32 0 0/0 4 2 8 0"},
        // A 16384 in hand lands on a 16384 and stays.
        ChainCase{"16384OnTopOf16384", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 16384 0 0",
                  "16384", 2, {}, 0, "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 16384 0 0/0 0 16384 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the end of the game

// Rows 1-5 full but cell 9, no two equal bricks touching; cell 9 touches a 4
// on its left and a 4 below.
const char* const kAlmostFull = "0 0 0 0 0/2 4 2 4 0/4 2 4 2 4/2 4 2 4 2/4 2 4 2 4/2 4 2 4 2";

TEST(GameOver, ALandingThatFillsRowOneAndMergesNothingEndsTheGame) {
    Game g;
    SavedGame s;
    s.cells = ParseCells(kAlmostFull);
    s.hand = "8";
    s.lastColumn = 4;
    ASSERT_TRUE(g.Open(s));
    ASSERT_FALSE(g.Over());
    g.Drop(4);
    ASSERT_TRUE(g.Settle());
    ASSERT_TRUE(g.Over());
    EXPECT_TRUE(g.ctx().FindObjectOfType<UIManager>()->gameOverShown);
    EXPECT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1), 0);
    EXPECT_EQ(g.StoredInt(CDefine::LAST_TOUCHPOS_KEY, -1), 2);
    for (int i = 0; i < kCells; ++i) EXPECT_EQ(g.StoredString(CDefine::MATRIX_KEYS(i)), "0") << i;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g.StoredString(CDefine::PREVIEW_KEYS(k)), "0") << k;
    EXPECT_EQ(g.Hand(), "");
    // Nothing more is loaded, and touches do nothing.
    g.Frames(120);
    g.Drop(0);
    g.Frames(60);
    EXPECT_FALSE(g.manager().b_loadedNewBrick);
    EXPECT_EQ(g.Values()[9], 8);
    // The next start begins a new game.
    g.Kill();
    g.Boot();
    EXPECT_EQ(CellsText(g.Values()), CellsText(Cells{}));
    EXPECT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1), 1);
    EXPECT_NE(g.Hand(), "");
}

TEST(GameOver, AFillingBrickThatMergesDoesNotEndTheGame) {
    Game g;
    SavedGame s;
    s.cells = ParseCells(kAlmostFull);
    s.hand = "4";
    s.lastColumn = 4;
    ASSERT_TRUE(g.Open(s));
    g.Drop(4);
    ASSERT_TRUE(g.Settle());
    EXPECT_FALSE(g.Over());
    EXPECT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1), 1);
    EXPECT_NE(g.Hand(), "");
    // 4 | 4 below: LeftDown, 16 where the 4 below was, and its column comes down.
    EXPECT_EQ(g.Values()[9], 0);
    EXPECT_EQ(g.Values()[8], 0);
    ExpectStillBoard(g, "settled");
    ExpectSavedBoardMatches(g, "settled");
}

TEST(GameOver, FillingRowOneWhileAnotherCellOfItIsEmptyGoesOn) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/2 4 2 0 0/4 2 4 2 4/2 4 2 4 2/4 2 4 2 4/2 4 2 4 2");
    s.hand = "8";
    s.lastColumn = 4;
    ASSERT_TRUE(g.Open(s));
    g.Drop(4);
    ASSERT_TRUE(g.Settle());
    EXPECT_FALSE(g.Over());
    EXPECT_EQ(g.Values()[9], 8);
    EXPECT_NE(g.Hand(), "");
}

}  // namespace
}  // namespace cb::test
