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

}  // namespace
}  // namespace cb::test
