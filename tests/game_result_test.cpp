// The end of a game as the player sees it: the playing interface making way
// for the game-over panel, the result panel counting the score up, the
// fireworks, the leaderboard report, the rating prompt, retry, and games
// killed while the result counts up. Also the column arrows, frame by frame.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/UIManager.h"
#include "game/shell/ReadModel.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

// Row 1 has one free cell, in column 4; a 16 there merges with nothing and ends the game.
const char* const kAlmostFull = "0 0 0 0 0/2 4 2 4 0/4 2 4 2 4/2 4 2 4 2/4 2 4 2 4/2 4 2 4 2";

struct End {
    Game g;
    explicit End(bool link = true) : g(1, {}, "English", link) {}
    // On a screen of another size.
    End(int width, int height) : g(Sized(width, height)) {}
    static Sim::Options Sized(int width, int height) {
        Sim::Options o = Game::MakeOptions(1, {});
        o.screenW = width;
        o.screenH = height;
        return o;
    }
    ReadModel rm() { return ReadModel(g.ctx()); }
    void Line(const std::string& line) {
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(g.sim.Line(line, out, error)) << line << ": " << error;
    }
    // Lays in the almost full board with these scores and plays the last drop.
    void PlayToTheEnd(const std::string& current, const std::string& best) {
        BootBeforeTheEnd(current, best);
        g.Drop(4);
        ASSERT_TRUE(g.Settle());
        ASSERT_TRUE(g.Over());
    }
    // The almost full board with these scores, up and still, the last drop to come.
    void BootBeforeTheEnd(const std::string& current, const std::string& best) {
        SavedGame s;
        s.cells = ParseCells(kAlmostFull);
        s.hand = "16";
        s.lastColumn = 4;
        g.LayIn(s);
        g.StoreString("SEOUL_CURRENT_SCORE_KEY", current);
        g.StoreString("SEOUL_BEST_SCORE_KEY", best);
        g.StoreInt(CDefine::VIBRATION_STATUS_KEY, 0);  // vibration on
        g.Boot();
        ASSERT_TRUE(g.Settle());
    }
    float Y(const std::string& path) { return rm().Find(path, false)->transform.localPosition.y; }
    int Count(const std::string& line, size_t from = 0) {
        int n = 0;
        for (size_t k = from; k < g.sim.events().size(); ++k) n += g.sim.events()[k] == line;
        return n;
    }
    std::string Score() { return rm().TextOf(rm().Find("ResultScore", false)).value_or("?"); }
    // A press and release on the object at a path.
    void Click(const std::string& path) {
        GameObject* o = rm().Find(path, true);
        ASSERT_NE(o, nullptr) << path;
        const Vec2 p = rm().ScreenPosition(o);
        g.Press(p);
        g.Release(p);
    }
    // The numbers the result score shows until the count-up ends (the "0" it
    // starts from left out, unless it is the score), and the seconds that took.
    std::vector<std::string> CountUp(double* seconds = nullptr) {
        std::vector<std::string> seen{Score()};
        const double t0 = g.Now();
        UIManager* ui = g.ctx().FindObjectOfType<UIManager>();
        for (int k = 0; k < 60 * 30 && !ui->countUpDone(); ++k) {
            g.Frames(1);
            if (Score() != seen.back()) seen.push_back(Score());
        }
        if (seen.size() > 1 && seen.front() == "0") seen.erase(seen.begin());
        if (seconds) *seconds = g.Now() - t0;
        return seen;
    }
};


TEST(GameOver, TheInterfaceMakesWayInAQuarterSecondThenTheMusicStopsAndTheGameOverSounds) {
    End e;
    e.PlayToTheEnd("120", "500");
    const size_t from = e.g.sim.events().size();
    // The landing that ended the game is some frames behind; the move takes 0.25 s.
    ASSERT_EQ(e.Count("music stop", from), 0) << "the music plays until the panels are in place";
    e.g.Frames(16);
    EXPECT_EQ(e.Y("GameOverUIGroup"), -60);
    EXPECT_EQ(e.Y("BottomUIGroup"), -800);
    for (const char* g : {"TopUIBackgroud", "MidUIGroup", "CityMap", "SelectedItemGuideObj"}) EXPECT_EQ(e.Y(g), 300) << g;
    EXPECT_EQ(e.Count("music stop", from), 1);
    EXPECT_EQ(e.Count("sound gameover", from), 1);
    EXPECT_EQ(e.Count("vibrate 7", from), 1);
    EXPECT_EQ(e.Count("event MenuController|GameIsOverComplete|0", from), 1);
    EXPECT_TRUE(e.rm().ButtonOn(e.rm().Find("ResultButton", true)));
    EXPECT_EQ(e.rm().TextOf(e.rm().Find("GameOverUIGroup/Card/Title", true)).value_or(""), "GAME OVER");
}

// What stands beside the coming bricks, the next-bonus hint and the preview
// countdown, leaves with them: neither is left floating over the game-over
// panel and the result.
TEST(GameOver, TheBonusHintAndThePreviewCountdownLeaveWithTheComingBricks) {
    End e;
    e.PlayToTheEnd("120", "500");
    auto at = [&](const char* name) { return e.rm().ScreenPosition(e.rm().Find(name, false)); };
    const char* besides[] = {"BonusHint", "AdRemainedTimerText"};
    std::vector<float> before;
    for (const char* n : besides) before.push_back(at(n).y - at("PreviewButton").y);
    e.g.Frames(16);
    ASSERT_LT(at("PreviewButton").y, 0) << "the coming bricks are above the screen";
    for (size_t k = 0; k < std::size(besides); ++k)
        EXPECT_NEAR(at(besides[k]).y - at("PreviewButton").y, before[k], 0.5f) << besides[k];
}

// The sparkle that points at the preview button while the board fills does
// not stay behind, alone over the sky, once the game is over.
TEST(GameOver, ThePreviewButtonsSparkleStops) {
    End e;
    e.BootBeforeTheEnd("120", "500");
    auto* sparkle = e.g.ctx().FindByName("PreviewParticle")->GetComponent<ParticleSystem>();
    e.g.Frames(2);
    ASSERT_TRUE(sparkle->isPlaying()) << "the board's second row is filled, so the preview button sparkles";
    e.g.Drop(4);
    ASSERT_TRUE(e.g.Settle());
    ASSERT_TRUE(e.g.Over());
    e.g.Frames(16);
    EXPECT_FALSE(sparkle->isPlaying());
}

struct CountCase {
    const char* final;
    std::string first;  // the first number counted
    size_t steps;       // numbers shown before the final one
    const char* shown;  // the final text
};

class CountUp : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountUp, CountsInStepsOfTheScoreOverTwoToItsDigitsAndEndsOnTheScore) {
    const CountCase& c = GetParam();
    End e;
    e.PlayToTheEnd(c.final, c.final);
    e.g.Frames(30);
    e.Line("click ResultButton");
    double seconds = 0;
    std::vector<std::string> seen = e.CountUp(&seconds);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.shown);
    EXPECT_EQ(seen.size() - 1, c.steps);
    if (c.steps > 0) {
        EXPECT_EQ(seen.front(), c.first);
    }
    EXPECT_LT(seconds, 6) << "a count-up of any score takes a few seconds";
    // The score is taken: the stored current score is 0 for the next game.
    e.g.Frames(1);
    EXPECT_EQ(e.g.StoredString("SEOUL_CURRENT_SCORE_KEY"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Result, CountUp,
    ::testing::Values(CountCase{"0", "", 0, "0"},
                      // 1000 / 2^4 = 62: 62, 124, ... 992, then 1000 in plain digits.
                      CountCase{"1000", "62", 16, "1000"},
                      CountCase{"1001", "62", 16, "1,001"},
                      // 12345 / 2^5 = 385: 32 steps up to 12,320, then 12,345 exactly.
                      CountCase{"12345", "385", 32, "12,345"},
                      // Past seven digits the steps stay at 2^7.
                      CountCase{"1234567890123", "9,645,061,641", 128, "1,234,567,890,123"},
                      CountCase{"1234567890123456789012345678901234567890",
                                "9,645,061,641,589,506,164,158,950,616,415,895,061", 128,
                                "1,234,567,890,123,456,789,012,345,678,901,234,567,890"}));

TEST(Result, FireworksSoundAfterOneAndAHalfSecondsAndThenEveryEight) {
    End e;
    e.PlayToTheEnd("500", "900");
    e.g.Frames(30);
    const size_t from = e.g.sim.events().size();
    e.Line("click ResultButton");
    const double t0 = e.g.Now();  // the release frame, where the button acted
    struct Mark {
        double at;
        int sounded;
    };
    const Mark marks[] = {{1.45, 0}, {1.55, 1}, {9.45, 1}, {9.55, 2}, {17.45, 2}, {17.55, 3}};
    for (const Mark& m : marks) {
        e.g.RunUntil([&] { return e.g.Now() - t0 >= m.at; }, 60 * 20);
        EXPECT_EQ(e.Count("sound fireworks", from), m.sounded) << "at " << m.at << " s";
    }
    EXPECT_TRUE(e.rm().Find("Fireworks", true)) << "the fireworks show";
}

// Every spark of the fireworks stays where the picture is drawn (the design
// screen, letterboxed into the window), on tall phones as on the design size.
TEST(Result, TheFireworksStayInsideTheViewOnEveryScreenShape) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{390, 844}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        End e(w, h);
        e.PlayToTheEnd("500", "900");
        e.g.Frames(30);
        e.Line("click ResultButton");
        Context& c = e.g.ctx();
        const Vec2 topLeft = c.DesignToWorld({0, 0});
        const Vec2 bottomRight = c.DesignToWorld({DrawList::kDesignWidth, DrawList::kDesignHeight});
        GameObject* fireworks = e.rm().Find("Fireworks", true);
        ASSERT_NE(fireworks, nullptr);
        std::vector<ParticleSystem*> bursts;
        fireworks->GetComponentsInChildren<ParticleSystem>(bursts);
        ASSERT_EQ(bursts.size(), 5u);
        size_t sparks = 0, outside = 0;
        float highest = -1e9f;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            e.g.Frames(1);
            for (const ParticleSystem* ps : bursts) {
                const float r = ps->startSize * ps->gameObject()->lossyScale().x / 2;
                for (const ParticleSystem::Particle& p : ps->particles) {
                    ++sparks;
                    highest = std::max(highest, p.pos.y + r);
                    outside += p.pos.x - r < topLeft.x || p.pos.x + r > bottomRight.x || p.pos.y + r > topLeft.y;
                }
            }
        }
        EXPECT_GT(sparks, 1000u) << "the fireworks go off";
        EXPECT_EQ(outside, 0u) << "the highest spark reached y " << highest << ", the view ends at " << topLeft.y;
    }
}

TEST(Result, ASecondPressDuringTheSlideDoublesNothing) {
    End e;
    e.PlayToTheEnd("12345", "20000");
    e.g.Frames(30);
    const size_t from = e.g.sim.events().size();
    e.Line("click ResultButton");
    e.Line("click ResultButton");  // the panel is still sliding away
    std::vector<std::string> seen = e.CountUp();
    EXPECT_EQ(seen.size(), 33u);
    e.g.Frames(60 * 10);
    EXPECT_EQ(e.Count("event MenuController|Show_GameResult|0", from), 1);
    EXPECT_EQ(e.Count("sound fireworks", from), 2);
    // The leaderboard hears the city's best, not this game's score.
    EXPECT_EQ(e.Count("service score CB_BOARD_0 20000", from), 1);
    EXPECT_EQ(e.Count("service score CB_BOARD_0 12345", from), 0);
}

TEST(Result, TheRatingPromptShowsUntilFollowedOnceAndNeverWithoutAPage) {
    {
        End e;
        e.PlayToTheEnd("500", "900");
        e.g.Frames(30);
        e.Line("click ResultButton");
        e.CountUp();
        EXPECT_EQ(e.Y("ReviewUIGroup"), -148) << "the prompt stands under the result";
        const size_t from = e.g.sim.events().size();
        e.Line("click ReviewButton");
        EXPECT_EQ(e.Count("link https://citybricks.example/rate", from), 1);
        e.g.Frames(1);
        EXPECT_EQ(e.g.StoredInt(CDefine::REVIEW_LEAVE_KEY, 0), 1);
        EXPECT_FALSE(e.rm().Find("ReviewUIGroup", true)) << "followed once is enough";
        // The next game's result shows no prompt.
        e.Click("ResultUIGroup/RetryButton");
        e.g.Frames(2);
        e.g.Kill();
        e.PlayToTheEnd("500", "900");
        e.g.Frames(30);
        e.Line("click ResultButton");
        e.CountUp();
        EXPECT_FALSE(e.rm().Find("ReviewUIGroup", true));
    }
    {
        End e(false);
        e.PlayToTheEnd("500", "900");
        e.g.Frames(30);
        e.Line("click ResultButton");
        e.CountUp();
        EXPECT_FALSE(e.rm().Find("ReviewUIGroup", true)) << "a build with no rating page asks for no rating";
    }
}

TEST(Result, RetryStartsANewGameInTheSameCity) {
    End e;
    e.PlayToTheEnd("500", "900");
    const std::string city = e.g.StoredString(CDefine::CURRENT_STAGE_KEY, "none");
    e.g.Frames(30);
    e.Line("click ResultButton");
    e.CountUp();
    const size_t from = e.g.sim.events().size();
    e.Click("ResultUIGroup/RetryButton");
    e.g.Frames(3);
    e.g.AnswerPopups();
    ASSERT_TRUE(e.g.Settle());
    EXPECT_FALSE(e.g.Over());
    EXPECT_EQ(e.rm().Board(), std::vector<int>(30, 0));
    EXPECT_TRUE(e.rm().HandBrick().has_value());
    EXPECT_EQ(e.rm().ScoreNow().current, "0");
    EXPECT_EQ(e.rm().ScoreNow().best, "900");
    EXPECT_EQ(e.g.StoredString(CDefine::CURRENT_STAGE_KEY, "none"), city);
    EXPECT_EQ(e.Count("music music_seoul", from), 1) << "the city's music starts again";
}

TEST(ResultCrash, AGameKilledWhileTheResultCountsReopensAsANewGameWithTheBestKept) {
    std::mt19937 rng(1223);
    std::uniform_int_distribution<int> frames(0, 80);
    for (int round = 0; round < 8; ++round) {
        const int killAfter = frames(rng);
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " frames");
        End e;
        e.PlayToTheEnd("12345", "12345");
        e.g.Frames(30);
        e.Line("click ResultButton");
        e.g.Frames(killAfter);
        e.g.Kill();
        e.g.Boot();
        e.g.AnswerPopups();
        ASSERT_TRUE(e.g.Settle());
        EXPECT_FALSE(e.g.Over());
        EXPECT_EQ(e.rm().Board(), std::vector<int>(30, 0));
        EXPECT_TRUE(e.rm().HandBrick().has_value());
        EXPECT_EQ(e.rm().ScoreNow().current, "0");
        EXPECT_EQ(e.rm().ScoreNow().best, "12345");
        ExpectSavedBoardMatches(e.g, "reopened");
    }
}

// ------------------------------------------------------------------ the arrows

TEST(Arrow, StepsOncePerFinishedWaitWhileHeldAndGoesDarkWhenLeft) {
    Game g;
    SavedGame s;
    s.lastColumn = 2;
    ASSERT_TRUE(g.Open(s));
    ReadModel rm(g.ctx());
    auto lit = [&](int column) {
        std::vector<float> a = rm.Arrows(column);
        int on = -1, n = 0;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k] > 0) {
                on = static_cast<int>(k);
                ++n;
                EXPECT_NEAR(a[k], 0.6f, 1e-4) << "a lit sprite is at alpha 0.6";
            }
        EXPECT_LE(n, 1) << "one sprite at a time";
        return on;
    };
    g.Press(g.PadScreen(2));
    EXPECT_EQ(lit(2), -1) << "a press alone lights the pad, not its arrow";
    // Each held frame, at 60 frames a second: a step's 0.025 s wait ends in
    // the second frame after it began, and the next wait begins a frame later.
    const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1};
    for (size_t k = 0; k < std::size(expected); ++k) {
        g.Hold(g.PadScreen(2));
        EXPECT_EQ(lit(2), expected[k]) << "held frame " << k;
    }
    // Sliding onto pad 3 darkens pad 2 and starts pad 3 from its own first sprite.
    g.Hold(g.PadScreen(3));
    EXPECT_EQ(lit(2), -1);
    EXPECT_EQ(lit(3), 0);
    // Back on pad 2 the light picks up at the sprite it had reached.
    g.Hold(g.PadScreen(2));
    EXPECT_EQ(lit(2), 1);
    // Lifted away from the pads: every arrow is dark, and stays dark.
    g.Release({10, 10});
    for (int f = 0; f < 6; ++f) {
        for (int c = 0; c < 5; ++c) EXPECT_EQ(lit(c), -1) << "pad " << c << " frame " << f;
        g.Frames(1);
    }
}

}  // namespace
}  // namespace cb::test
