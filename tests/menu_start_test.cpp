// The start of the play screen: the first play, launch counting, and the popup of the maker's other game by its launch cadence.
#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/progression/StageDataManager.h"
#include "game_lines.h"

namespace cb::test {
namespace {

bool Has(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

// A device with no launch count yet, today's bonus claimed and the other game
// not yet downloaded.
struct FreshDevice : Game {
    FreshDevice() : Game(Game::MakeOptions(1, {})) { StoreInt(CDefine::WENDLOP_DOWNLOAD_KEY, 0); }
};

// ------------------------------------------------------------------ first play

TEST(FirstPlay, GrantsSixOfEachItemOpensOnlyTheFirstCityAndLocksTheButtons) {
    FreshDevice g;
    // Counts and statuses left by an earlier guided game that was quit.
    g.StoreInt(CDefine::UNDO_ITEM_KEY, 1);
    g.StoreInt(CDefine::SKIP_NEXT_BRICK_KEY, 40);
    g.Boot();
    Context& c = g.ctx();
    for (const char* key : {CDefine::UNDO_ITEM_KEY, CDefine::REMOVE_ITEM_KEY, CDefine::UPGRADE_ITEM_KEY,
                            CDefine::SKIP_NEXT_BRICK_KEY})
        EXPECT_EQ(c.prefs().GetInt(key, -1), 6) << key;
    ASSERT_GT(StageDataManager::StageCount(c), 1);
    EXPECT_EQ(StageDataManager::ReadStatus(c, 0, "-"), CDefine::STAGE_INPROGRESS);
    for (int i = 1; i < StageDataManager::StageCount(c); ++i)
        EXPECT_EQ(StageDataManager::ReadStatus(c, i, "-"), CDefine::STAGE_LOCKED) << "city " << i;
    EXPECT_TRUE(g.manager().menuController->isThisFirstPlay);
    const std::string out = Say(g, "print button UndoButton\nprint button RemoveButton\nprint button UpgradeButton\n"
                                   "print button SkipButton\npref get STAGE_LAUNCH_COUNTER_KEY\n");
    EXPECT_TRUE(Has(out, "button UndoButton|off\nbutton RemoveButton|off\nbutton UpgradeButton|off\n"
                         "button SkipButton|off\n"))
        << out;
    // The launch count is left to the end of the guided game.
    EXPECT_TRUE(Has(out, "pref STAGE_LAUNCH_COUNTER_KEY none")) << out;
}

// ------------------------------------------------------------------ launch counting

struct CountCase {
    const char* what;
    const char* stored;  // the stored launch count, as text
    int after;           // the count once the play screen has started
};

TEST(LaunchCount, EachStartOfThePlayScreenCountsOneAndDamageReadsAsAFinishedFirstGame) {
    const CountCase cases[] = {
        {"the first launch after the guide", "1", 2},
        {"a long-played device", "41", 42},
        {"garbage", "abc", 2},
        {"below zero", "-3", 2},
        {"past any count", "99999999999999", 2},
        {"an empty text", "", 2},
    };
    for (const CountCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        FreshDevice g;
        g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, tc.stored);
        g.StoreInt(CDefine::WENDLOP_DOWNLOAD_KEY, 1);
        g.StoreInt(CDefine::UNDO_ITEM_KEY, 2);
        g.Boot();
        const std::string n = std::to_string(tc.after);
        std::string out = Say(g, "pref get STAGE_LAUNCH_COUNTER_KEY\npref get UNDO_KEY\nprint events\n");
        EXPECT_TRUE(Has(out, "pref STAGE_LAUNCH_COUNTER_KEY string " + n + "\n")) << out;
        EXPECT_TRUE(Has(out, "event MenuController|LaunchCount|" + n + "\n")) << out;
        // Never a first play: the items are the player's own and no guide runs.
        EXPECT_TRUE(Has(out, "pref UNDO_KEY int 2\n")) << out;
        EXPECT_FALSE(g.manager().menuController->isThisFirstPlay);
        // A new game in the same city is a launch too.
        out = Say(g, "tick 1\nclick City_Target/Confirm Button\ntick 0.5\nclick RetryButton\ntick 0.3\n"
                     "click Retry/Yes Button\ntick 0.5\npref get STAGE_LAUNCH_COUNTER_KEY\n");
        EXPECT_TRUE(Has(out, "pref STAGE_LAUNCH_COUNTER_KEY string " + std::to_string(tc.after + 1) + "\n")) << out;
    }
}

// ------------------------------------------------------------------ the maker's other game

// Boots once more from the same store and tells whether the popup opened.
bool LaunchShowsOtherGame(Game& g) {
    const std::string out = Say(g, std::string(g.sim.app() ? "kill\n" : "") + "boot\nprint popups\n");
    return Has(out, "Wendlop_Download");
}

TEST(OtherGame, ShowsFromTheFourthLaunchThenEveryFifthUntilDownloadIsPressed) {
    FreshDevice g;
    g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "1");
    // Launch counts 2 to 15: counts up to 3 leave its counter alone.
    std::vector<int> shown;
    for (int count = 2; count <= 15; ++count) {
        SCOPED_TRACE(count);
        if (LaunchShowsOtherGame(g)) shown.push_back(count);
        EXPECT_EQ(g.ctx().prefs().GetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, 0), count > 3 ? count - 3 : 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 9, 14}));
    // At 19 it shows again; download records the press and opens the page,
    // and the popup stays until closed.
    for (int count = 16; count <= 19; ++count) LaunchShowsOtherGame(g);
    ASSERT_TRUE(g.manager().menuController->IsOpen(CDefine::Wendlop_DOWNLOAD));
    std::string out = Say(g, "mark\nclick Wendlop_Download/Download Button\ntick 0.1\nprint popups\n"
                             "pref get WENDLOP_DOWNLOAD_KEY\nprint count link " +
                                 std::string(Sim::kDownloadLink) + "\nprint count sound item_touch\n"
                                 "click Wendlop_Download/Close Button\ntick 0.1\nprint popups\n");
    EXPECT_TRUE(Has(out, "Wendlop_Download\npref WENDLOP_DOWNLOAD_KEY int 1\n")) << out;
    EXPECT_TRUE(Has(out, std::string("count link ") + Sim::kDownloadLink + "|1\ncount sound item_touch|1\n")) << out;
    EXPECT_FALSE(Has(out.substr(out.rfind("popups")), "Wendlop_Download")) << out;
    // Never again, and its counter stands still.
    for (int count = 20; count <= 30; ++count) EXPECT_FALSE(LaunchShowsOtherGame(g)) << count;
    EXPECT_EQ(g.ctx().prefs().GetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, 0), 16);
}

TEST(OtherGame, TheBackKeyClosesIt) {
    FreshDevice g;
    g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "3");
    g.Boot();
    ASSERT_TRUE(g.manager().menuController->IsOpen(CDefine::Wendlop_DOWNLOAD));
    const std::string out = Say(g, "key back\ntick 0.1\nprint popups\npref get WENDLOP_DOWNLOAD_KEY\n");
    EXPECT_FALSE(Has(out, "Wendlop_Download")) << out;
    EXPECT_TRUE(Has(out, "pref WENDLOP_DOWNLOAD_KEY int 0")) << out;
}

TEST(OtherGame, ABuildThatNamesNoPageNeverOffersItNorMovesItsCounter) {
    Sim::Options o = Game::MakeOptions(1, {});
    o.downloadLink.clear();
    Game g(o);
    g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "3");
    g.Boot();
    MenuController& m = *g.manager().menuController;
    EXPECT_FALSE(m.IsOpen(CDefine::Wendlop_DOWNLOAD));
    EXPECT_EQ(g.ctx().prefs().GetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, -1), -1) << "the counter was written";
    // Asked for all the same, it offers only its close button.
    m.ShowPopup(CDefine::Wendlop_DOWNLOAD);
    const std::string out = Say(g, "tick 0.1\nprint button Wendlop_Download/Download Button\n"
                                   "print button Wendlop_Download/Close Button\nprint x Wendlop_Download/Close Button\n"
                                   "print count link\n");
    EXPECT_TRUE(Has(out, "Download Button|off\n")) << out;
    EXPECT_TRUE(Has(out, "Close Button|on\n")) << out;
    EXPECT_TRUE(Has(out, "Close Button|0.0\n")) << out;
    EXPECT_TRUE(Has(out, "count link|0")) << out;
}

struct StoredOtherGameCase {
    const char* what;
    PrefValue counter, pressed;
    bool shows;
    int counterAfter;
};

TEST(OtherGame, DamagedStoredValuesReadAsTheirDefaults) {
    const StoredOtherGameCase cases[] = {
        {"a counter below zero starts again", PrefValue::Int(-7), PrefValue::Int(0), true, 1},
        {"a counter near the largest int starts again", PrefValue::Int(2147483647), PrefValue::Int(0), true, 1},
        {"a counter of the wrong type reads as none", PrefValue::String("five"), PrefValue::Int(0), true, 1},
        {"a press of the wrong type reads as none", PrefValue::Int(5), PrefValue::String("yes"), true, 6},
        {"any press but 0 is a press", PrefValue::Int(5), PrefValue::Int(-1), false, 5},
    };
    for (const StoredOtherGameCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        FreshDevice g;
        g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "3");
        g.Store(CDefine::WENDLOP_POPUP_COUNT_KEY, tc.counter);
        g.Store(CDefine::WENDLOP_DOWNLOAD_KEY, tc.pressed);
        g.Boot();
        EXPECT_EQ(g.manager().menuController->IsOpen(CDefine::Wendlop_DOWNLOAD), tc.shows);
        EXPECT_EQ(g.ctx().prefs().GetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, 0), tc.counterAfter);
    }
}

}  // namespace
}  // namespace cb::test
