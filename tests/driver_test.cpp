// The driver as outside scripts use it: commands, their exact output, and the
// lines it refuses. Each case is a script and what it must print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "game/shell/ReadModel.h"
#include "platform/headless/Sim.h"

#ifndef CB_TEST_TABLE_DIR
#error "CB_TEST_TABLE_DIR must name the game's tables"
#endif

namespace cb::test {
namespace {

Sim::Options MemoryOptions() {
    Sim::Options o;
    o.tableDir = CB_TEST_TABLE_DIR;
    o.memoryStore = true;
    return o;
}

struct Ran {
    int status = 0;
    std::string out;
};

Ran RunScript(Sim& sim, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Ran r;
    r.status = sim.Run(in, out);
    r.out = out.str();
    return r;
}

Ran RunScript(const std::string& script) {
    Sim sim(MemoryOptions());
    return RunScript(sim, script);
}

// A game in progress laid in as a device holds it: launched before, in play,
// two bricks on the bottom row, a 4 in hand and 32 in every preview slot.
const char* const kResumedGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n"
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set MKV26 string 8\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 32\n"
    "pref set PVK2 string 32\n"
    "pref set PVK3 string 32\n"
    "pref set PVK4 string 32\n"
    "pref set LAST_TOUCHPOS_KEY int 3\n";

TEST(DriverReads, AResumedGameShowsItsSavedQueueHandAndBoard) {
    Sim sim(MemoryOptions());
    Ran r = RunScript(sim, std::string(kResumedGame) + "boot\nsettle 5\nprint queue\nprint hand\nprint board\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("queue 32 32 32 32\nhand 4 col 3\n"
                         "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n2 8 0 0 0\n"),
              std::string::npos)
        << r.out;
    // The read model the browser hook and the keyboard use says the same.
    ReadModel rm(sim.app()->ctx());
    EXPECT_EQ(rm.Queue(), (std::vector<std::string>{"32", "32", "32", "32"}));
    ASSERT_TRUE(rm.HandBrick());
    EXPECT_EQ(rm.HandBrick()->value, "4");
    EXPECT_EQ(rm.HandBrick()->column, 3);
    EXPECT_EQ(rm.Board()[25], 2);
    EXPECT_EQ(rm.Board()[26], 8);
}

}  // namespace
}  // namespace cb::test
