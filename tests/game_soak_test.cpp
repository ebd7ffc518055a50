// Long seeded games played to the end by a simple player (the column where
// the brick merges, else the lowest stack), checking after every drop that
// the board, its brick objects, the saved board and the pool agree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game_fixture.h"

namespace cb::test {
namespace {

constexpr int kGamesPerShard = 50;  // four shards: 200 games
// Under the address sanitizer a game costs some twenty times as much, so each
// shard plays every fourth of its seeds there: fifty games spread over the
// same range, which the plain build plays in full.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeedStride = 4;
#else
constexpr int kSeedStride = 1;
#endif
// Cells the board can fill plus the brick in hand.
constexpr int kBrickBudget = kCells + 1;

struct GameResult {
    int drops = 0;
    double gameSeconds = 0;
    int maxValue = 0;
};

void CheckPool(Game& g, int startCopies, const std::string& where) {
    SCOPED_TRACE(where);
    CObjectPoolingManager& pool = g.pool();
    int onBoard = 0;
    for (int i = 0; i < kCells; ++i) onBoard += g.BrickAt(i) != nullptr;
    const int inHand = g.manager().b_loadedNewBrick && g.manager().newBrick ? 1 : 0;
    // Every brick handed out is on the board or in hand: none leaks, none is shared.
    ASSERT_EQ(pool.InUse(CDefine::NEW_BRICK), onBoard + inHand);
    ASSERT_LE(pool.InUse(CDefine::NEW_BRICK), kBrickBudget);
    // And the pool never had to grow.
    ASSERT_EQ(pool.ReturnObjectCounterByName(CDefine::NEW_BRICK), startCopies);
}

void PlayToTheEnd(uint64_t seed, GameResult& r) {
    Game g(seed);
    g.BootAndAnswer();
    const int startCopies = g.pool().ReturnObjectCounterByName(CDefine::NEW_BRICK);
    const double start = g.Now();
    for (;;) {
        const double before = g.Now();
        // A new building or a city's target reached opens its notice: the bot answers it.
        ASSERT_TRUE(g.SettleAnswering(30)) << "seed " << seed << ": drop " << r.drops << " did not settle in 30 s: "
                                  << CellsText(g.Values());
        ASSERT_LE(g.Now() - before, 30.0);
        if (g.Over()) break;
        const std::string where = "seed " + std::to_string(seed) + " drop " + std::to_string(r.drops);
        ExpectStillBoard(g, where);
        ExpectSavedBoardMatches(g, where);
        CheckPool(g, startCopies, where);
        if (::testing::Test::HasFatalFailure()) return;
        const int column = BotColumn(g);
        ASSERT_GE(column, 0) << where << ": no column has room but the game goes on";
        g.Drop(column);
        ++r.drops;
        ASSERT_LT(r.drops, 100000) << "a game without end";
        // The next brick comes only once the whole chain is over.
        ASSERT_GT(g.RunUntil([&] { return !g.manager().b_loadedNewBrick; }), 0) << where << ": nothing dropped";
        ASSERT_GT(g.RunUntil([&] { return g.manager().b_loadedNewBrick || g.Over(); }), 0) << where;
        if (!g.Over())
            for (int i = 0; i < kCells; ++i)
                if (BrickManager* bm = g.BrickAt(i)) {
                    ASSERT_EQ(bm->e_myMovingStatus, e_BrickMoveStatus::CanMove)
                        << where << ": the next brick came while cell " << i << " was still busy";
                }
    }
    for (int v : g.Values()) r.maxValue = std::max(r.maxValue, v);
    // Once everything has played out, every effect is back in the pool.
    g.Frames(120);
    for (const char* kind : {CDefine::EFFECT_NAME, CDefine::MERGE_PARTICLE, CDefine::BRICK_EFFECT, CDefine::COMBO_EFFECT})
        ASSERT_EQ(g.pool().InUse(kind), 0) << "seed " << seed << ": " << kind << " left in use";
    r.gameSeconds = g.Now() - start;
    // The saved game was closed at the end.
    ASSERT_EQ(g.StoredInt(CDefine::GAME_PLAYING_STATUS_KEY, -1), 0);
    ASSERT_EQ(CellsText(g.SavedCells()), CellsText(Cells{}));
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, SeededGamesPlayedToTheEndKeepTheBoardSound) {
    const auto wall0 = std::chrono::steady_clock::now();
    long drops = 0;
    double gameSeconds = 0;
    int best = 0;
    int games = 0;
    for (int k = 0; k < kGamesPerShard; k += kSeedStride, ++games) {
        const uint64_t seed = static_cast<uint64_t>(GetParam() * kGamesPerShard + k + 1);
        GameResult r;
        PlayToTheEnd(seed, r);
        if (HasFatalFailure()) return;
        drops += r.drops;
        gameSeconds += r.gameSeconds;
        best = std::max(best, r.maxValue);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("[ soak     ] %d games, %ld drops, %.0f s of game time in %.2f s (%.0fx), best brick %d\n",
                games, drops, gameSeconds, wall, gameSeconds / wall, best);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, 4));

}  // namespace
}  // namespace cb::test
