// The cost of popups: one frame (game update and draw list) of a board in
// play with none open and with five open at once, the opening and closing of
// a popup, and the frame drawn by the Cairo renderer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"
#include "played_before.h"

namespace cb {
namespace {

// The target reached first: it opens after a delay in game time, which stands
// still once another popup is open.
const char* const kFive[] = {"Achieve_Target", "City_List", "Settings", "Go_To_New_City", "Exit"};

// Whether the board is in play with no popup open.
bool InPlay(Sim& sim) {
    return sim.game() && sim.game()->menuController && sim.game()->menuController->popupObjList.empty() &&
           !sim.game()->menuController->AnyWaiting();
}

bool OpenFive(Sim& sim) {
    MenuController& m = *sim.game()->menuController;
    for (const char* n : kFive) {
        m.ShowPopup(n);
        sim.Frames(30);
    }
    return m.popupObjList.size() == 5;
}

// A game in progress on a half-full board, its brick in hand, on a device
// played before (no notice, guide or bonus of its own opens), in play with no
// popup open, then with five open when `five`; null, and the benchmark skipped
// with the reason, when it is not.
std::unique_ptr<Sim> Open(benchmark::State& state, Log& log, bool five = false) {
    Sim::Options o;
    o.memoryStore = true;
    o.tableDir = CB_BENCH_TABLE_DIR;
    auto sim = std::make_unique<Sim>(o);
    const char* cells[30] = {"0", "0",  "0",   "0", "0",  "0", "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0",
                             "0", "16", "4",   "0", "2",  "8", "2",  "64", "16", "4",  "2",  "32", "128", "8", "16"};
    std::vector<PrefChange> c = bench::PlayedBefore(*sim);
    c.push_back({CDefine::GAME_PLAYING_STATUS_KEY, false, PrefValue::Int(1)});
    for (int i = 0; i < 30; ++i) c.push_back({CDefine::MATRIX_KEYS(i), false, PrefValue::String(cells[i])});
    for (int k = 0; k < 5; ++k) c.push_back({CDefine::PREVIEW_KEYS(k), false, PrefValue::String("2")});
    sim->store().Commit(c, log);
    sim->Boot();
    sim->Settle(5);
    if (!InPlay(*sim)) {
        state.SkipWithError("the game did not start in play");
        return nullptr;
    }
    if (five && !OpenFive(*sim)) {
        state.SkipWithError("five popups did not open");
        return nullptr;
    }
    return sim;
}

void Frame(benchmark::State& state, bool five) {
    Log log;
    auto sim = Open(state, log, five);
    if (!sim) return;
    DrawList list;
    for (auto _ : state) {
        sim->Frames(1);
        sim->app()->ctx().BuildDrawList(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}

void BM_PopupFrameNoneOpen(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_PopupFrameNoneOpen)->Unit(benchmark::kMicrosecond);

void BM_PopupFrameFiveOpen(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_PopupFrameFiveOpen)->Unit(benchmark::kMicrosecond);

// A frame in which a popup opens and the next in which it closes.
void BM_PopupOpenAndClose(benchmark::State& state) {
    Log log;
    auto sim = Open(state, log);
    if (!sim) return;
    MenuController& m = *sim->game()->menuController;
    DrawList list;
    for (auto _ : state) {
        m.ShowPopup("Retry");
        sim->Frames(1);
        sim->app()->ctx().BuildDrawList(list);
        m.HideMyPopup("Retry");
        sim->Frames(1);
        sim->app()->ctx().BuildDrawList(list);
    }
}
BENCHMARK(BM_PopupOpenAndClose)->Unit(benchmark::kMicrosecond);

// The whole frame painted (no partial redraw) at 1080 x 1920.
void Painted(benchmark::State& state, bool five) {
    Log log;
    auto sim = Open(state, log, five);
    if (!sim) return;
    CairoRenderer r(1080, 1920, CB_BENCH_SPRITE_DIR, &log);
    r.SetPartialRedraw(false);
    DrawList list;
    for (auto _ : state) {
        sim->Frames(1);
        sim->app()->ctx().BuildDrawList(list);
        r.Draw(list);
    }
}

void BM_PopupPaintedNoneOpen(benchmark::State& state) { Painted(state, false); }
BENCHMARK(BM_PopupPaintedNoneOpen)->Unit(benchmark::kMillisecond);

void BM_PopupPaintedFiveOpen(benchmark::State& state) { Painted(state, true); }
BENCHMARK(BM_PopupPaintedFiveOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
