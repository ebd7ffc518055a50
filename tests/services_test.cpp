#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/Sim.h"

using namespace cb;

namespace {

const char* const kGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n"
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 2\n";

std::string Play(const std::string& script) {
    Sim::Options o;
    o.tableDir = CB_TEST_TABLE_DIR;
    o.memoryStore = true;
    Sim sim(o);
    std::istringstream in(std::string(kGame) + script);
    std::ostringstream out;
    EXPECT_EQ(sim.Run(in, out), 0) << out.str();
    return out.str();
}

struct ServiceCase {
    const char* what;
    const char* script;
    std::vector<const char*> present, absent;
};

class Service : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(Service, ReportsAndScreens) {
    const ServiceCase& tc = GetParam();
    const std::string out = Play(tc.script);
    for (const char* p : tc.present) EXPECT_NE(out.find(p), std::string::npos) << tc.what << ": " << p << "\n" << out;
    for (const char* a : tc.absent) EXPECT_EQ(out.find(a), std::string::npos) << tc.what << ": " << a << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Service,
    ::testing::Values(
        ServiceCase{"the refresh re-sends each combo reached and none beyond",
                    "pref set ACHIEVEMENT_COMBO_KEY int 5\nboot\nsettle\ntick 3\n"
                    "print count service achieve CB_COMBO_5\nprint count service achieve CB_COMBO_6\n",
                    {"count service achieve CB_COMBO_6|0"},
                    {"count service achieve CB_COMBO_5|0"}},
        ServiceCase{"a level-14 building stays earned after lower merges",
                    "pref set ACHIEVEMENT_LV14_EARNED_KEY3 int 1\npref set ACHIEVEMENT_LV14_BUILDING_KEY3 int 9\n"
                    "boot\nsettle\ntick 3\nprint count service achieve CB_BUILDING14_3\n"
                    "print count service achieve CB_BUILDING14_2\n",
                    {"count service achieve CB_BUILDING14_2|0"},
                    {"count service achieve CB_BUILDING14_3|0"}},
        ServiceCase{"damaged records are skipped and both screens still open",
                    "pref set SERVICE_ACHIEVEMENT_CB_COMBO_3 string garbage\n"
                    "pref set SERVICE_LEADERBOARD_CB_BOARD_0 string 900@2026/01/01 09:00:00;x@y;-5@2026\n"
                    "boot\nsettle\nclick SettingsButton\ntick 0.5\nclick Settings/Achievement Button\ntick 0.5\n"
                    "print popups\nclick Achievements/Close Button\ntick 0.5\nclick Settings/Confirm Button\n"
                    "tick 0.5\nclick LeaderboardButton\ntick 0.5\nprint popups\n"
                    "print text Leaderboard/Rows/Rank 1 Score\nprint log\n",
                    {"popups Settings Achievements", "popups Leaderboard", "900",
                     "leaderboard CB_BOARD_0: a damaged result was skipped",
                     "achievement CB_COMBO_3: a damaged record was read as not earned"},
                    {"Rank 2"}}));

}  // namespace
