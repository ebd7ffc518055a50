// The desktop game crashing on purpose (a test-only setting) writes a crash
// report with a backtrace into its data folder, and its next start says
// that the last session ended unexpectedly, once. Run without a display, on
// SDL's dummy video driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "platform/sdl/AnalyticsFile.h"
#include "platform/sdl/DesktopNotifications.h"

#ifndef CB_DESKTOP
#error "CB_DESKTOP must name the desktop program"
#endif
#ifndef CB_SIM
#error "CB_SIM must name the driver program"
#endif

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;  // the wait status
    std::string err;
};

Ran Desktop(const fs::path& data, const std::string& env, int frames) {
    const fs::path errFile = data / "stderr.txt";
    const std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " timeout 60 " CB_DESKTOP
                            " --data " + data.string() + " --window 180x320 --seed 3 --frames " + std::to_string(frames) + " 2>" +
                            errFile.string();
    Ran r;
    r.status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DesktopCrash, AReportIsWrittenAndTheNextStartSaysSoOnce) {
    const fs::path data = fs::temp_directory_path() / ("cb-crash-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // A player who agreed to the notice of the first start, so the board comes up.
    const std::string agree = "printf 'pref set NOTICE_POPUP_KEY int 1\\n' | " CB_SIM " --data " + data.string();
    ASSERT_EQ(std::system(agree.c_str()), 0);

    const Ran crashed = Desktop(data, "CITYBRICKS_CRASH_TEST=segv", 1200);
    ASSERT_TRUE(WIFEXITED(crashed.status)) << crashed.err;
    // The shell reports death by a signal as 128 + its number.
    EXPECT_EQ(WEXITSTATUS(crashed.status), 128 + SIGSEGV) << crashed.err;
    const std::string report = Read(data / "crash-report.txt");
    EXPECT_NE(report.find("signal 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("main"), std::string::npos) << "the frames are named\n" << report;
    // The events of the run were kept on the device.
    EXPECT_NE(Read(data / "analytics.log").find("login|method|device"), std::string::npos);

    const Ran next = Desktop(data, "", 5);
    ASSERT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.err;
    EXPECT_NE(next.err.find("the last session ended unexpectedly"), std::string::npos) << next.err;
    EXPECT_FALSE(fs::exists(data / "crash-report.txt"));
    EXPECT_EQ(Read(data / "last-crash-report.txt"), report);

    // Played on to the board this time: the daily bonus opens, and its
    // reminder is kept in the data folder for the next start.
    // A player past the first game, whose bonus is due.
    const std::string past = "printf 'pref set STAGE_LAUNCH_COUNTER_KEY string 5\\npref set GAME_PLAYING_STATUS int 1\\n' | " CB_SIM
                             " --data " + data.string();
    ASSERT_EQ(std::system(past.c_str()), 0);
    const Ran after = Desktop(data, "", 330);
    EXPECT_EQ(after.err.find("ended unexpectedly"), std::string::npos) << "told once\n" << after.err;
    const std::string kept = Read(data / "notifications.txt");
    EXPECT_NE(kept.find("|Tovalin|Tovalin|"), std::string::npos) << kept << after.err;
    EXPECT_NE(kept.find("|pending|Your daily bonus is ready!|"), std::string::npos) << kept;
    fs::remove_all(data);
}

// The kept notifications read back as they were written; a damaged line
// is skipped and counted.
TEST(DesktopNotificationsFile, ReadsBackWhatItWroteAndSkipsDamage) {
    cb::NotificationStore s;
    s.entries.push_back({"Tovalin", "Tovalin", "Bonus | ready", "Come\nback", {2026, 1, 2, 11, 40, 0}, 3});
    s.entries.push_back({"Other", "Other", "T", "X", {2026, 2, 28, 0, 0, 1}, 7});
    const std::string text = cb::DesktopNotifications::Encode(s, {7});
    std::set<int> shown;
    int damaged = -1;
    const cb::NotificationStore back = cb::DesktopNotifications::Decode(
        text + "x|y\n9|a|b|2026/02/30 00:00:00|pending|t|u\n0|a|b|2026/01/01 00:00:00|shown|t|u\n", shown, damaged);
    EXPECT_EQ(damaged, 3);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].title, "Bonus   ready");
    EXPECT_EQ(back.entries[0].text, "Come back");
    EXPECT_EQ(back.entries[0].at.minute, 40);
    EXPECT_EQ(shown, std::set<int>{7});
    EXPECT_EQ(back.lastIdentifier, 7);
    EXPECT_EQ(cb::DesktopNotifications::Encode(back, shown), text);
}

// The analytics file keeps the latest events: it grows to twice what it
// keeps, is cut back to the latest, and a new start goes on counting.
TEST(DesktopAnalyticsFile, KeepsTheLatestAcrossStarts) {
    const fs::path file = fs::temp_directory_path() / ("cb-analytics-" + std::to_string(::getpid()) + ".log");
    fs::remove(file);
    cb::Log log;
    {
        cb::AnalyticsFile a(file.string(), log, 3);
        for (int k = 1; k <= 7; ++k) a.Keep("e" + std::to_string(k));
    }
    EXPECT_EQ(Read(file), "e5\ne6\ne7\n");
    {
        cb::AnalyticsFile a(file.string(), log, 3);
        for (int k = 8; k <= 10; ++k) a.Keep("e" + std::to_string(k));
        EXPECT_EQ(Read(file), "e5\ne6\ne7\ne8\ne9\ne10\n");
        a.Keep("e11");
    }
    EXPECT_EQ(Read(file), "e9\ne10\ne11\n");
    fs::remove(file);
}

}  // namespace
