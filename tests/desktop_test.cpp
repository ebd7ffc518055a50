// The desktop game in a real window (under Xvfb), played with the mouse and
// the keys through the window system, closed and opened again: every brick
// lands in the column the player chose. What the game did is read from its
// save file while it runs: the column of the last landing, and the sum of
// the board (a merge keeps it, a drop adds the brick's value).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/ReadModel.h"
#include "platform/headless/Sim.h"

#ifndef CB_TEST_TABLE_DIR
#error "CB_TEST_TABLE_DIR must name the game's tables"
#endif
#ifndef CB_DESKTOP
#error "CB_DESKTOP must name the desktop program"
#endif

namespace cb::test {
namespace {

using namespace std::chrono_literals;
constexpr int kWidth = 270, kHeight = 480;

// A game in progress: a 2 in hand, 4 8 16 32 coming, the last brick down column 3.
const char* const kSaved =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\npref set NOTICE_POPUP_KEY int 1\npref set GAME_PLAYING_STATUS int 1\n"
    "pref set PVK0 string 2\npref set PVK1 string 4\npref set PVK2 string 8\npref set PVK3 string 16\n"
    "pref set PVK4 string 32\npref set LAST_TOUCHPOS_KEY int 3\n";

// The desktop reads the computer's own clock: today's daily bonus is claimed
// now, so it does not open over the game.
std::string ClaimedToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &local);
    return std::string("pref set LaunchTime string ") + buf + "\n";
}

Sim::Options Options(const std::string& dir) {
    Sim::Options o;
    o.tableDir = CB_TEST_TABLE_DIR;
    o.dataDir = dir;
    o.memoryStore = dir.empty();
    o.screenW = kWidth;
    o.screenH = kHeight;
    return o;
}

void RunLines(Sim& sim, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    ASSERT_EQ(sim.Run(in, out), 0) << out.str();
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// What the save file says now, read as the game left it.
struct Saved {
    long sum = 0;
    int column = -1;
    std::string launches;
};
Saved Read(const std::string& db) {
    Saved s;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return s;
    }
    sqlite3_busy_timeout(h, 500);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string value = v ? v : "";
            if (key.rfind("MKV", 0) == 0) s.sum += std::atol(value.c_str());
            else if (key == "LAST_TOUCHPOS_KEY") s.column = std::atoi(value.c_str());
            else if (key == "STAGE_LAUNCH_COUNTER_KEY") s.launches = value;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return s;
}

class Desktop {
public:
    // `audioFile`: where the sound the game makes is written (SDL's disk
    // driver: 16-bit samples at the pace they are played); empty: no sound.
    explicit Desktop(std::string dir, std::string audioFile = {})
        : dir_(std::move(dir)), db_(dir_ + "/prefs.db"), audio_(std::move(audioFile)) {}
    ~Desktop() { Close(); }

    // Opens the game and waits for its board (the launch is counted then).
    bool Open() {
        const std::string before = Read(db_).launches;
        pid_ = fork();
        if (pid_ == 0) {
            setenv("SDL_AUDIODRIVER", audio_.empty() ? "dummy" : "disk", 1);
            if (!audio_.empty()) setenv("SDL_DISKAUDIOFILE", audio_.c_str(), 1);
            const std::string window = std::to_string(kWidth) + "x" + std::to_string(kHeight);
            execl(CB_DESKTOP, CB_DESKTOP, "--data", dir_.c_str(), "--window", window.c_str(), "--seed", "3",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        window_ = Output("timeout 15 xdotool search --sync --onlyvisible --name 'City Bricks' | head -1");
        if (window_.empty()) return false;
        for (int k = 0; k < 150; ++k) {
            if (Read(db_).launches != before) {
                std::this_thread::sleep_for(700ms);  // the board's first frames
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Closes the window as the player does; the game saves and ends.
    void Close() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int k = 0; k < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++k) std::this_thread::sleep_for(100ms);
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    void Keys(const std::string& keys) {
        // The keyboard goes to the window under the pointer (no window manager).
        Xdo("mousemove --window " + window_ + " 4 4");
        Xdo("key --delay 120 " + keys);
    }
    void Click(Vec2 at) {
        Xdo("mousemove --window " + window_ + " " + std::to_string(static_cast<int>(at.x)) + " " +
            std::to_string(static_cast<int>(at.y)) + " click 1");
    }
    const std::string& db() const { return db_; }
    const std::string& window() const { return window_; }

private:
    static void Xdo(const std::string& args) { std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
    std::string dir_, db_, audio_, window_;
    pid_t pid_ = -1;
};

// The loudest sample the game wrote to `file` over the next `seconds`.
int LoudestOver(const std::string& file, double seconds) {
    std::error_code ec;
    const auto from = std::filesystem::file_size(file, ec) & ~static_cast<std::uintmax_t>(1);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto to = std::filesystem::file_size(file, ec) & ~static_cast<std::uintmax_t>(1);
    if (ec || to <= from) return -1;  // nothing written: no sound at all
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, static_cast<long>(from), SEEK_SET);
    std::vector<int16_t> samples((to - from) / 2);
    const size_t got = std::fread(samples.data(), 2, samples.size(), f);
    std::fclose(f);
    int loudest = 0;
    for (size_t i = 0; i < got; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    return loudest;
}

TEST(DesktopUnderXvfb, MouseDropsResumesAndKeysLandWhereThePlayerChose) {
    if (!std::getenv("DISPLAY") || Output("command -v xdotool").empty()) GTEST_SKIP() << "needs a display and xdotool";
    const std::string dir = (std::filesystem::temp_directory_path() / ("cb-desktop-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    {
        Sim lay(Options(dir));
        RunLines(lay, kSaved + ClaimedToday());
    }
    // Where the pads are in a window of this size, by the read model.
    std::vector<Vec2> pads(5);
    {
        Sim look(Options(""));
        RunLines(look, kSaved + ClaimedToday() + "boot\n");
        ReadModel rm(look.app()->ctx());
        for (int c = 0; c < 5; ++c) ASSERT_TRUE(rm.PadScreen(c, pads[static_cast<size_t>(c)]));
    }

    struct Step {
        const char* what;
        std::string keys;  // xdotool key names; empty: a mouse click
        int pad = -1;      // the click's pad; -1: off every pad (top left of the board area)
        int lands = -1;    // the column the brick must land in; -1: nothing lands
        bool reopen = false;
    };
    const std::vector<Step> steps = {
        {"Left from the resumed column", "Left", -1, -1},
        {"Space drops there", "space", -1, 2},
        {"a mouse drop", "", 4, 4},
        {"Left twice from the mouse's column, Enter", "Left Left Return", -1, 2},
        {"close and open again", "", -1, -1, true},
        {"Right from the last column, Down", "Right Down", -1, 3},
        {"Left", "Left", -1, -1},
        {"a click off the pads drops nothing", "", -1, -1},
        {"Space drops where Left put it", "space", -1, 2},
    };
    Desktop game(dir);
    ASSERT_TRUE(game.Open()) << "the desktop game did not come up";
    // The window carries the game's icon (width, height, then the pixels).
    if (!Output("command -v xprop").empty()) {
        EXPECT_TRUE(Output("xprop -id " + game.window() + " _NET_WM_ICON | head -c 64")
                        .rfind("_NET_WM_ICON(CARDINAL) = ", 0) == 0)
            << Output("xprop -id " + game.window() + " _NET_WM_ICON | head -c 200");
    }
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.reopen) {
            game.Close();
            ASSERT_TRUE(game.Open()) << "the desktop game did not come up again";
            continue;
        }
        const Saved before = Read(game.db());
        if (!s.keys.empty()) game.Keys(s.keys);
        else if (s.pad >= 0) game.Click(pads[static_cast<size_t>(s.pad)]);
        else game.Click({8, static_cast<float>(kHeight) * 0.3f});
        Saved after = before;
        for (int k = 0; k < (s.lands < 0 ? 8 : 40) && after.sum == before.sum; ++k) {
            std::this_thread::sleep_for(100ms);
            after = Read(game.db());
        }
        if (s.lands < 0) {
            EXPECT_EQ(after.sum, before.sum) << "nothing may land";
        } else {
            EXPECT_GT(after.sum, before.sum) << "a brick must land";
            EXPECT_EQ(after.column, s.lands);
            std::this_thread::sleep_for(900ms);  // the brick's chain settles before the next step
        }
    }
    game.Close();
    std::filesystem::remove_all(dir);
}

// The window hidden and shown again through the window system: the music
// holds while it is away and comes back with it, unless the player has
// switched the music off.
TEST(DesktopUnderXvfb, HidingTheWindowSilencesTheGameUntilItShowsAgain) {
    if (!std::getenv("DISPLAY") || Output("command -v xdotool").empty()) GTEST_SKIP() << "needs a display and xdotool";
    struct Case {
        const char* what;
        int musicStatus;  // the stored switch: 0 on, 1 off
        bool heard;       // before hiding and after showing again
    };
    for (const Case& c : {Case{"music on", 0, true}, Case{"music switched off", 1, false}}) {
        SCOPED_TRACE(c.what);
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("cb-desktop-sound-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(dir);
        {
            Sim lay(Options(dir));
            RunLines(lay, kSaved + ClaimedToday() + "pref set MusicStatus int " + std::to_string(c.musicStatus) + "\n");
        }
        const std::string audio = dir + "/sound.raw";
        Desktop game(dir, audio);
        ASSERT_TRUE(game.Open()) << "the desktop game did not come up";
        std::this_thread::sleep_for(500ms);
        const int before = LoudestOver(audio, 1);
        ASSERT_GE(before, 0) << "the game writes no sound";
        EXPECT_EQ(before > 1000, c.heard) << "loudest sample " << before;

        Output("xdotool windowunmap --sync " + game.window());
        std::this_thread::sleep_for(500ms);  // what was already on its way out
        EXPECT_EQ(LoudestOver(audio, 1.5), 0) << "sound while the window is hidden";

        Output("xdotool windowmap --sync " + game.window());
        std::this_thread::sleep_for(500ms);
        const int after = LoudestOver(audio, 1);
        EXPECT_EQ(after > 1000, c.heard) << "loudest sample " << after;
        game.Close();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace cb::test
