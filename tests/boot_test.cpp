// The logo scenes as a player meets them: the notice of the first start
// holding the scenes until it is agreed to, the timing of the scene changes
// and what the boot reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/shell/CompanySceneController.h"
#include "game/shell/LevelChangeManager.h"
#include "game/shell/Scenes.h"
#include "script_runner.h"

namespace cb::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// Runs `script` on a store that holds only what the script writes (no
// notice agreed before, unlike the other tests' stores).
std::string Play(Sim& sim, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(sim.Run(in, out), 0) << out.str();
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The seconds of the "waited T" lines, in order.
std::vector<double> Waits(const std::string& out) {
    std::vector<double> w;
    for (const std::string& l : Lines(out))
        if (l.rfind("waited ", 0) == 0) w.push_back(std::stod(l.substr(7)));
    return w;
}

TEST(Notice, HoldsTheFirstLogoUntilTickedAndConfirmedThenTheScenesGoOn) {
    Sim sim(MemoryOptions());
    const std::string out = Play(sim,
        "boot\nprint scene\nprint popups\nprint time\n"
        // The scene stands still behind the notice, however long it waits.
        "tick 10\nprint scene\nprint popups\nprint time\n"
        // Confirming without the tick does nothing.
        "print button NoticePopup/Confirm Button\nclick NoticePopup/Confirm Button\nprint popups\n"
        "pref get NOTICE_POPUP_KEY\n"
        // Tick, untick, tick: the button follows the box.
        "click NoticePopup/Check Box\nprint button NoticePopup/Confirm Button\n"
        "click NoticePopup/Check Box\nprint button NoticePopup/Confirm Button\n"
        "click NoticePopup/Check Box\nprint button NoticePopup/Confirm Button\n"
        "click NoticePopup/Confirm Button\nprint popups\npref get NOTICE_POPUP_KEY\n"
        "wait scene GameLogoScene 5\nwait scene InGameScene 5\nprint events\n");
    const std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 16u) << out;
    EXPECT_EQ(lines[0], "scene CompanyLogoScene");
    EXPECT_EQ(lines[1], "popups NoticePopup");
    // The notice comes half way through the logo's 1.5 s of game time.
    double game = 0, real = 0;
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "time %lf %lf", &game, &real), 2) << lines[2];
    EXPECT_NEAR(game, 0.75, 2 * kFrame);
    EXPECT_EQ(lines[3], "scene CompanyLogoScene");
    EXPECT_EQ(lines[4], "popups NoticePopup");
    double game2 = 0, real2 = 0;
    ASSERT_EQ(std::sscanf(lines[5].c_str(), "time %lf %lf", &game2, &real2), 2) << lines[5];
    EXPECT_NEAR(game2, game, 2 * kFrame) << "game time ran on behind the notice";
    EXPECT_NEAR(real2 - real, 10, 2 * kFrame);
    EXPECT_TRUE(InOrder(out, {"button NoticePopup/Confirm Button|off", "popups NoticePopup", "pref NOTICE_POPUP_KEY none",
                              "button NoticePopup/Confirm Button|on", "button NoticePopup/Confirm Button|off",
                              "button NoticePopup/Confirm Button|on", "popups none", "pref NOTICE_POPUP_KEY int 1"}));
    // The logo's wait goes on from where the notice stopped it (0.75 s
    // left), then the fade; the second logo waits its whole 1.5 s.
    const std::vector<double> waits = Waits(out);
    ASSERT_EQ(waits.size(), 2u) << out;
    EXPECT_NEAR(waits[0], 0.75 + LevelChangeManager::kFadeOutSeconds, 3 * kFrame);
    EXPECT_NEAR(waits[1], 1.5 + LevelChangeManager::kFadeOutSeconds, 3 * kFrame);
    EXPECT_TRUE(InOrder(out, {"event Show_Notice_Popup|CompanyLogoScene|show",
                              "event ScreenName|CompanyLogoScene|CompanySceneController",
                              "event Show_Notice_Popup|CompanyLogoScene|show", "event Show_Notice_Popup|agreement|check",
                              "event Show_Notice_Popup|agreement|uncheck", "event Show_Notice_Popup|agreement|check",
                              "event Show_Notice_Popup|agreement|agree", "event Show_Notice_Popup|GameLogoScene|show",
                              "event ScreenName|GameLogoScene|CompanySceneController"}));
}

// What the store holds decides whether the notice shows; a value of the
// wrong type reads as not agreed. Without the notice both logos take their
// 1.5 s and their fade.
TEST(Notice, ShowsUntilTheStoreHoldsTheAgreement) {
    struct Case {
        const char* preset;  // the store's value, as a script line; empty: none
        bool shown;
    } cases[] = {
        {"", true},
        {"pref set NOTICE_POPUP_KEY int 0", true},
        {"pref set NOTICE_POPUP_KEY string 1", true},
        {"pref set NOTICE_POPUP_KEY int 1", false},
        {"pref set NOTICE_POPUP_KEY int 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        Sim sim(MemoryOptions());
        const std::string out = Play(sim, std::string(c.preset) + "\nboot\nprint scene\nprint popups\nprint time\n"
                                          "print count event Show_Notice_Popup|CompanyLogoScene\n"
                                          "print count event Show_Notice_Popup|GameLogoScene\n");
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 5u) << out;
        double game = 0, real = 0;
        ASSERT_EQ(std::sscanf(lines[2].c_str(), "time %lf %lf", &game, &real), 2) << lines[2];
        if (c.shown) {
            EXPECT_EQ(lines[0], "scene CompanyLogoScene");
            EXPECT_EQ(lines[1], "popups NoticePopup");
            EXPECT_EQ(lines[3], "count event Show_Notice_Popup|CompanyLogoScene|2");
            EXPECT_EQ(lines[4], "count event Show_Notice_Popup|GameLogoScene|0");
        } else {
            EXPECT_EQ(lines[0], "scene InGameScene");
            EXPECT_NE(lines[1], "popups NoticePopup");
            EXPECT_NEAR(real, 2 * (1.5 + LevelChangeManager::kFadeOutSeconds), 4 * kFrame);
            EXPECT_EQ(lines[3], "count event Show_Notice_Popup|CompanyLogoScene|1");
            EXPECT_EQ(lines[4], "count event Show_Notice_Popup|GameLogoScene|1");
        }
    }
}

// A player who closes the app with the notice open meets it again.
TEST(Notice, AKillWithTheNoticeOpenShowsItAgainAtTheNextStart) {
    Sim sim(MemoryOptions());
    const std::string out = Play(sim, "boot\nclick NoticePopup/Check Box\nkill\nboot\nprint scene\nprint popups\n"
                                      "print button NoticePopup/Confirm Button\npref get NOTICE_POPUP_KEY\n");
    EXPECT_EQ(out, "scene CompanyLogoScene\npopups NoticePopup\nbutton NoticePopup/Confirm Button|off\n"
                   "pref NOTICE_POPUP_KEY none\n");
}

// The first logo scene starts on a running clock even when the scene before
// it left the time stopped (an open popup), and sets up the boot's settings.
TEST(LogoScenes, StartAgainFromAStoppedClockAndSetUpTheBoot) {
    Sim sim(MemoryOptions());
    PresetNoticeAgreed(sim);
    sim.Boot();
    ASSERT_NE(sim.game(), nullptr);
    Context& ctx = sim.app()->ctx();
    auto* menu = ctx.FindObjectOfType<MenuController>();
    ASSERT_NE(menu, nullptr);
    menu->ShowPopup(CDefine::SETTINGS_POPUP);
    sim.Frames(2);
    ASSERT_EQ(ctx.timeScale(), 0);
    ctx.LoadScene(CDefine::CompanyLogoSceneName);
    sim.Frames(1);
    ASSERT_EQ(ctx.ActiveScene(), CDefine::CompanyLogoSceneName);
    int frames = 0;
    for (; frames < 600 && !sim.app()->InGameStarted(); ++frames) sim.Frames(1);
    EXPECT_TRUE(sim.app()->InGameStarted()) << "the logo scenes stood still";
    EXPECT_NEAR(frames * kFrame, 2 * (1.5 + LevelChangeManager::kFadeOutSeconds), 4 * kFrame);
    EXPECT_EQ(ctx.tweens.capacityTweeners(), 500);
    EXPECT_EQ(ctx.tweens.capacitySequences(), 50);
    EXPECT_EQ(ctx.Get<ScreenRequests>().targetFrameRate, 60);
    EXPECT_TRUE(ctx.Get<ScreenRequests>().neverSleep);
}

}  // namespace
}  // namespace cb::test
