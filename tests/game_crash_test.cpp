// Games killed at random frames and reopened: whatever frame the app dies in,
// the reopened game comes to rest on a legal board, no brick is lost, and the
// dropped brick is never handed back once the board holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <unistd.h>

#include "game_fixture.h"

namespace cb::test {
namespace {

TEST(Kill, DropsTheWritesOfTheFrameItInterrupts) {
    Game g;
    g.Boot();
    g.ctx().prefs().SetString("WRITTEN_IN_A_FINISHED_FRAME", "1");
    g.Frames(1);
    g.ctx().prefs().SetString("WRITTEN_IN_THE_LAST_FRAME", "1");
    g.ctx().prefs().SetString("WRITTEN_IN_A_FINISHED_FRAME", "2");
    g.Kill();
    EXPECT_EQ(g.StoredString("WRITTEN_IN_A_FINISHED_FRAME"), "1");
    EXPECT_FALSE(g.StoredValue("WRITTEN_IN_THE_LAST_FRAME").has_value());
    g.Boot();
    EXPECT_EQ(g.ctx().prefs().GetString("WRITTEN_IN_A_FINISHED_FRAME"), "1");
    EXPECT_FALSE(g.ctx().prefs().HasKey("WRITTEN_IN_THE_LAST_FRAME"));
}

bool HasCeilingBrick(const Cells& c) {
    for (int v : c)
        if (v >= CDefine::NOT_MERGE_VALUE) return true;
    return false;
}

struct CrashStats {
    int kills = 0, dropLost = 0, dropKept = 0;
};

// Plays a seeded game with the soak player; after each drop the app dies at a
// random frame of the chain and is opened again.
void PlayWithCrashes(uint64_t seed, const std::string& dataDir, int maxDrops, CrashStats& stats) {
    Game g(seed, dataDir);
    g.Boot();
    std::mt19937 rng(static_cast<uint32_t>(seed * 7919));
    std::uniform_int_distribution<int> killAfter(0, 100);
    for (int drop = 0; drop < maxDrops; ++drop) {
        const std::string where = "seed " + std::to_string(seed) + " drop " + std::to_string(drop);
        ASSERT_TRUE(g.Settle(30)) << where;
        if (g.Over()) return;
        ExpectStillBoard(g, where + " before the drop");
        ExpectSavedBoardMatches(g, where + " before the drop");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        const Cells before = g.Values();
        const Queue queue = g.Shown();
        const int dropped = std::atoi(queue.hand.c_str());
        g.Drop(BotColumn(g));
        const int frames = killAfter(rng);
        g.Frames(frames);
        g.Kill();
        ++stats.kills;
        if (g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1) == 0) return;  // that landing ended the game

        const Cells storedAtKill = g.SavedCells();
        g.Boot();
        const Queue reopened = g.Shown();
        ASSERT_TRUE(g.Settle(30)) << where << ": the reopened game does not come to rest (killed after " << frames
                                  << " frames)";
        if (g.Over()) return;
        ExpectStillBoard(g, where + " reopened");
        ExpectSavedBoardMatches(g, where + " reopened");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        const Cells after = g.Values();
        const bool landed = CellsText(storedAtKill) != CellsText(before);
        if (!landed) {
            // Killed before the landing reached the store: the drop never happened.
            EXPECT_EQ(reopened, queue) << where << ": killed after " << frames << " frames";
            EXPECT_EQ(CellsText(after), CellsText(before)) << where;
            ++stats.dropLost;
        } else {
            // The board holds the dropped brick; the hand is the next one: the old slots moved up.
            // A merge never lowers the sum of the values (three bricks make four
            // times one), unless its result was capped at the ceiling.
            if (HasCeilingBrick(after)) {
                EXPECT_GE(Sum(after), Sum(before)) << where;
            } else {
                EXPECT_GE(Sum(after), Sum(before) + dropped) << where << ": killed after " << frames << " frames";
            }
            EXPECT_EQ(reopened.hand, queue.slots[0]) << where << ": killed after " << frames << " frames";
            EXPECT_EQ(reopened.slots[0], queue.slots[1]) << where;
            EXPECT_EQ(reopened.slots[1], queue.slots[2]) << where;
            EXPECT_EQ(reopened.slots[2], queue.slots[3]) << where;
            ++stats.dropKept;
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
}

class CrashInMemory : public ::testing::TestWithParam<int> {};

TEST_P(CrashInMemory, AGameKilledAtAnyFrameReopensWholeAndLegal) {
    CrashStats stats;
    PlayWithCrashes(static_cast<uint64_t>(GetParam()), "", 80, stats);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(stats.kills, 24) << "dozens of kills in one game";
    std::printf("[ crash    ] seed %d: %d kills, %d before the landing, %d after\n", GetParam(), stats.kills,
                stats.dropLost, stats.dropKept);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrashInMemory, ::testing::Range(1, 9));

TEST(CrashOnDisk, AGameKilledAtAnyFrameReopensFromTheSqliteStore) {
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("citybricks-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    CrashStats stats;
    PlayWithCrashes(101, dir.string(), 40, stats);
    std::filesystem::remove_all(dir, ec);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(stats.kills, 24);
    std::printf("[ crash    ] sqlite: %d kills, %d before the landing, %d after\n", stats.kills, stats.dropLost,
                stats.dropKept);
}

}  // namespace
}  // namespace cb::test
