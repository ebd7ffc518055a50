// Stored texts as a player's device may hold them, hand-edited or damaged:
// scores, board cells, the game status and the launch count. Each is read the
// one sound way, and a text that is no value reads as its default and is
// logged, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace cb::test {
namespace {

bool Logged(Game& g, const std::string& part) {
    for (const std::string& w : g.ctx().log.Warnings())
        if (w.find(part) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------ scores

const std::string kFortyDigits = "1234567890123456789012345678901234567890";

struct ScoreTextCase {
    std::string stored;
    std::string value;  // the score it reads as
    bool logged;        // read as 0 because it is no score
};

const std::vector<ScoreTextCase>& ScoreTexts() {
    static const std::vector<ScoreTextCase> cases = {
        {"0850", "850", false},  // not octal, and no abort
        {"0100", "100", false},  // not octal 64
        {"+850", "850", false},
        {" 850 ", "850", false},
        {"850 ", "850", false},
        {"\t850\n", "850", false},
        {"000", "0", false},
        {"-0", "0", false},
        {"-5", "0", true},  // no score is below zero
        {"", "0", true},
        {"abc", "0", true},
        {"8 50", "0", true},
        {"+", "0", true},
        {"0x1F", "0", true},
        {"1,000", "0", true},
        {kFortyDigits, kFortyDigits, false},  // scores have no upper bound
        {std::string(101, '9'), "0", true},   // no game reaches a score this long
    };
    return cases;
}

TEST(StoredScore, EveryScoreTextReadsAsItsDecimalValueOrZero) {
    for (const ScoreTextCase& c : ScoreTexts()) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        const std::optional<Score> v = ScoreManager::ReadScoreText(c.stored);
        EXPECT_EQ(v.has_value(), !c.logged);
        EXPECT_EQ(v.value_or(Score(0)), Score(c.value));
        EXPECT_EQ(ScoreManager::ReturnNumberWithComma(c.stored), ScoreManager::ReturnNumberWithComma(Score(c.value)));
    }
}

SavedGame TwoBesideTwo() {
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 0 0 0 0");
    s.hand = "2";
    s.lastColumn = 0;
    return s;
}

TEST(StoredScore, TheBestScoreOpensAsItsDecimalReadingAndTheNextMergeKeepsIt) {
    for (const ScoreTextCase& c : ScoreTexts()) {
        SCOPED_TRACE("stored best '" + c.stored + "'");
        Game g;
        g.LayIn(TwoBesideTwo());
        g.StoreString("SEOUL_BEST_SCORE_KEY", c.stored);
        g.StoreString("SEOUL_CURRENT_SCORE_KEY", "0");
        ASSERT_TRUE(g.Open(TwoBesideTwo()));
        const Score read(c.value);
        EXPECT_EQ(g.score().myBestScore, read);
        EXPECT_EQ(Logged(g, "SEOUL_BEST_SCORE_KEY"), c.logged);
        EXPECT_EQ(g.score().txt_BestScore->text, read < 1000 ? read.str() : ScoreManager::ReturnNumberWithComma(read));
        // 2 on 2 scores 4: the best only moves when 4 passes it.
        g.Drop(0);
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY"), "4");
        EXPECT_EQ(g.score().myBestScore, read > 4 ? read : Score(4));
        if (read <= 4) {
            EXPECT_EQ(g.StoredString("SEOUL_BEST_SCORE_KEY"), "4");
        }
    }
}

TEST(StoredScore, TheCurrentScoreOpensAsItsDecimalReadingAndGrowsFromIt) {
    for (const ScoreTextCase& c : ScoreTexts()) {
        SCOPED_TRACE("stored current '" + c.stored + "'");
        Game g;
        ASSERT_TRUE(g.Open(TwoBesideTwo()));
        g.Kill();
        g.StoreString("SEOUL_CURRENT_SCORE_KEY", c.stored);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        const Score read(c.value);
        EXPECT_EQ(g.score().myCurrentScore, read);
        EXPECT_EQ(Logged(g, "SEOUL_CURRENT_SCORE_KEY"), c.logged);
        EXPECT_EQ(g.score().txt_CurrentScore->text, read == 0 ? "0" : ScoreManager::ReturnNumberWithComma(read));
        g.Drop(0);
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.StoredString("SEOUL_CURRENT_SCORE_KEY"), Score(read + 4).str());
    }
}

// ------------------------------------------------------------------ the game status

struct StatusCase {
    const char* name;
    PrefValue stored;
    bool resumes;  // only "in play" (1) resumes; anything else begins a new game
    bool logged;
};

const Cells kOldBoard = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 16/2 8 0 4 32");

TEST(StoredStatus, OnlyAGameInPlayResumesAndANewGameLeavesNoOldBrickInTheStore) {
    const StatusCase cases[] = {
        {"ended", PrefValue::Int(0), false, false},
        {"in play", PrefValue::Int(1), true, false},
        {"unknown 2", PrefValue::Int(2), false, true},
        {"unknown -1", PrefValue::Int(-1), false, true},
        {"a float", PrefValue::Float(1.0f), false, true},
        {"a string", PrefValue::String("1"), false, true},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        SavedGame s;
        s.cells = kOldBoard;
        s.hand = "64";
        s.slots = {"2", "32", "4", "8"};
        s.lastColumn = 3;
        s.lastAction = 29;
        g.LayIn(s);
        g.Store(CDefine::GAME_PLAYING_STATUS_KEY, c.stored);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(Logged(g, CDefine::GAME_PLAYING_STATUS_KEY), c.logged);
        EXPECT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -9), 1);

        Cells expected = c.resumes ? kOldBoard : Cells{};
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
        if (c.resumes) {
            EXPECT_EQ(g.Hand(), "64");
        } else {
            // Cleared in the frame the new game began: a crash now reopens nothing old.
            EXPECT_EQ(CellsText(g.SavedCells()), CellsText(Cells{}));
            EXPECT_EQ(g.StoredQueue(), g.Shown());
            EXPECT_EQ(g.StoredInt(CDefine::LAST_MOVE_MERGE_KEY, -1), -1);
            EXPECT_EQ(g.manager().i_BrickMatrixListList.size(), 0u);
        }

        // A new game opens with its notice; the player answers it.
        g.AnswerPopups();
        // One drop in column 2 (free in the old board and merging nothing), a
        // crash and a new start: the board is the one the player saw.
        const int hand = std::stoi(g.Hand());
        g.Drop(2);
        ASSERT_TRUE(g.Settle());
        expected[27] = hand;
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
        g.Kill();
        g.Boot();
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
        ExpectSavedBoardMatches(g, "reopened");
    }
}

// ------------------------------------------------------------------ board cells

struct CellTextCase {
    std::string stored;
    int value;  // 0: an empty cell
    bool logged;
};

TEST(StoredCell, BlanksAroundANumberAreIgnoredAndAnythingElseIsAnEmptyCell) {
    const CellTextCase cases[] = {
        {"8", 8, false},     {" 8", 8, false},   {"8 ", 8, false},   {" 8 ", 8, false}, {"\t8\r\n", 8, false},
        {"08", 8, false},    {"+8", 8, false},   {"0", 0, false},    {" 0 ", 0, false}, {"8x", 0, true},
        {"8 8", 0, true},    {"7", 0, true},     {"-8", 0, true},    {"32768", 0, true}, {"99999999999999999999", 0, true},
        {" ", 0, true},
    };
    for (const CellTextCase& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        Game g;
        SavedGame s;
        s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 2");
        s.hand = "4";
        g.LayIn(s);
        g.StoreString(CDefine::MATRIX_KEYS(25), c.stored);
        g.StoreString(CDefine::PREVIEW_KEYS(1), c.stored);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        Cells expected = s.cells;
        expected[25] = c.value;
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
        EXPECT_EQ(Logged(g, CDefine::MATRIX_KEYS(25)), c.logged);
        // The coming brick of the first slot is read by the same rule (one
        // that is no value is drawn anew).
        if (c.value != 0) {
            EXPECT_EQ(g.Shown().slots[0], std::to_string(c.value));
        }
        ExpectStillBoard(g, "opened");
        // What the store holds now reads back without a word.
        g.Kill();
        g.Boot();
        EXPECT_FALSE(Logged(g, CDefine::MATRIX_KEYS(25)));
        EXPECT_EQ(CellsText(g.Values()), CellsText(expected));
    }
}

// ------------------------------------------------------------------ the launch count

struct LaunchCase {
    const char* stored;  // nullptr: never written
    bool firstLaunch;    // the first game is set up anew (items granted, game wiped)
    int countAfter;      // the stored count once the app has opened (a first launch counts at the guided game's end)
    bool logged;
};

TEST(StoredLaunchCount, ADamagedCountReadsAsAFinishedFirstGameNeverAsAFirstLaunch) {
    const LaunchCase cases[] = {
        {nullptr, true, 0, false},  {"0", true, 0, false},     {"5", false, 6, false},
        {" 12 ", false, 13, false}, {"12x", false, 2, true},   {"-3", false, 2, true},
        {"", false, 2, true},       {"abc", false, 2, true},   {"99999999999", false, 2, true},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.stored ? "stored '" + std::string(c.stored) + "'" : "never stored");
        Game g;
        SavedGame s;
        s.cells = kOldBoard;
        s.hand = "64";
        s.slots = {"2", "32", "4", "8"};
        s.lastColumn = 3;
        g.LayIn(s);
        if (c.stored) g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, c.stored);
        else g.sim.store().Commit({{CDefine::STAGE_LAUNCH_COUNTER_KEY, true, {}}}, g.log);
        g.StoreInt(CDefine::UNDO_ITEM_KEY, 2);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(Logged(g, CDefine::STAGE_LAUNCH_COUNTER_KEY), c.logged);
        EXPECT_EQ(CellsText(g.Values()), CellsText(c.firstLaunch ? Cells{} : kOldBoard));
        EXPECT_EQ(g.StoredInt(CDefine::UNDO_ITEM_KEY), c.firstLaunch ? 6 : 2);
        g.Frames(1);
        EXPECT_EQ(g.StoredString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "0"), std::to_string(c.countAfter));
    }
}

}  // namespace
}  // namespace cb::test
