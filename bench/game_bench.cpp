// How fast the game runs headless: game time played per wall second by the
// soak player (whole games from boot to game over), and the cost of one frame
// on a full board with five merges under way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/merge/BrickManager.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "platform/headless/Sim.h"
#include "played_before.h"

namespace cb {
namespace {

Sim::Options Options(uint64_t seed) {
    Sim::Options o;
    o.seed = seed;
    o.memoryStore = true;
    o.tableDir = CB_BENCH_TABLE_DIR;
    return o;
}

BoardState& Board(Sim& sim) { return sim.app()->ctx().Get<BoardState>(); }

// The soak player: the column where the brick in hand merges on landing, else
// the column with the lowest stack.
int BotColumn(Sim& sim) {
    InGameManager* m = sim.game();
    const auto& v = Board(sim).i_BrickMatrixList;
    const int hand = m->newBrickManager ? std::atoi(m->newBrickManager->brickText->text.c_str()) : 0;
    int best = -1, bestCell = -1;
    for (int c = 0; c < 5; ++c) {
        const int cell = m->ReturnEndOfRowAt(c);
        if (cell < 5 || cell >= 30) continue;
        const auto at = [&](int i) { return v[static_cast<size_t>(i)]; };
        if (hand < CDefine::NOT_MERGE_VALUE &&
            ((c > 0 && at(cell - 1) == hand) || (c < 4 && at(cell + 1) == hand) || (cell < 25 && at(cell + 5) == hand)))
            return c;
        if (cell > bestCell) {
            best = c;
            bestCell = cell;
        }
    }
    return best;
}

// Whole games, boot to game over, on a device played before; the player
// answers every popup (the city's goal at a new game, a new building) and plays
// on. Counter: seconds of game time per wall second.
void BM_SoakGameTimePerWallSecond(benchmark::State& state) {
    uint64_t seed = 1;
    double gameSeconds = 0;
    long drops = 0, over = 0;
    for (auto _ : state) {
        Sim sim(Options(seed++));
        Log log;
        sim.store().Commit(bench::PlayedBefore(sim), log);
        sim.Boot();
        if (!sim.game()) {
            state.SkipWithError("the game did not start");
            return;
        }
        const double start = sim.app()->ctx().time().time;
        for (int round = 0; round < 100000 && !Board(sim).isGameOvered; ++round) {
            // A popup waiting to open waits on game time, which stands still while another is open.
            MenuController& m = *sim.game()->menuController;
            if (!bench::AnswerPopups(sim)) {
                state.SkipWithError("a popup has no button to answer it");
                return;
            }
            if (!sim.Settle(30)) {
                if (m.popupObjList.empty() && !m.AnyWaiting()) break;  // stuck with nothing to answer
                continue;
            }
            if (m.AnyWaiting() || !m.popupObjList.empty()) {
                sim.Frames(1);
                continue;
            }
            const int c = BotColumn(sim);
            if (c < 0) break;
            sim.Drop(c);
            ++drops;
        }
        gameSeconds += sim.app()->ctx().time().time - start;
        over += Board(sim).isGameOvered ? 1 : 0;
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["drops"] = benchmark::Counter(static_cast<double>(drops), benchmark::Counter::kAvgIterations);
    // 1 when every game ran to its end (none stuck behind a popup).
    state.counters["over"] = benchmark::Counter(static_cast<double>(over), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoakGameTimePerWallSecond)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A full board (rows 1-5) whose column 0 and 1 hold five equal pairs, one per
// row: reopening it starts five Right merges at once. The rest matches nothing.
const char* const kFullBoard[30] = {
    "0",  "0",  "0",   "0",   "0",     //
    "32", "32", "64",  "256", "1024",  //
    "16", "16", "128", "512", "2048",  //
    "8",  "8",  "64",  "256", "1024",  //
    "4",  "4",  "128", "512", "2048",  //
    "2",  "2",  "64",  "256", "1024",
};

// On a device played before, so no notice holds the boot.
void LayInFullBoard(Sim& sim, Log& log) {
    std::vector<PrefChange> c = bench::PlayedBefore(sim);
    c.push_back({CDefine::GAME_PLAYING_STATUS_KEY, false, PrefValue::Int(1)});
    for (int i = 0; i < 30; ++i) c.push_back({CDefine::MATRIX_KEYS(i), false, PrefValue::String(kFullBoard[i])});
    for (int k = 0; k < 5; ++k) c.push_back({CDefine::PREVIEW_KEYS(k), false, PrefValue::String("2")});
    sim.store().Commit(c, log);
}

int MergesUnderWay(Sim& sim) {
    int n = 0;
    for (int i = 0; i < 30; ++i)
        if (BrickManager* b = Board(sim).BrickAt(i); b && b->e_myMovingStatus == e_BrickMoveStatus::DontMove) ++n;
    return n;
}

// One frame of a full board with five merges running (pre-merge pause and merge sequences).
void BM_FrameFullBoardFiveMerges(benchmark::State& state) {
    Log log;
    Sim sim(Options(1));
    auto reopen = [&] {
        sim.Kill();
        LayInFullBoard(sim, log);
        sim.Boot();
    };
    reopen();
    if (MergesUnderWay(sim) != 5) {
        state.SkipWithError("the board does not start five merges");
        return;
    }
    for (auto _ : state) {
        sim.Frames(1);
        if (MergesUnderWay(sim) < 5) {
            state.PauseTiming();
            reopen();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameFullBoardFiveMerges)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
