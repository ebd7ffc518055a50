// The popups of the in-game scene: how each opens, the pause behind them, the
// back key, leaving, starting over, the sizes of their buttons and the
// tall-screen scale.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/menu/PopupManager.h"
#include "game/menu/PopupTable.h"
#include "game/shell/ReadModel.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

// The pointer is dereferenced unchecked, so a game scene with its menu must be running: call this
// after Open or Boot, and ask for it again after a restart rather than keeping the reference.
MenuController& Menu(Game& g) { return *g.manager().menuController; }
// The open popups come in the order they were opened, lowest in the stack first. Tests compare the
// whole list, so a popup too many, a missing one and a wrong order all fail.
std::vector<std::string> Open(Game& g) { return ReadModel(g.ctx()).OpenPopups(); }
using Names = std::vector<std::string>;

// The recorded lines since `from`.
std::vector<std::string> EventsSince(Game& g, size_t from) {
    // `from` is the record's size noted earlier, so the lines at and after that index are the ones
    // added since.
    const auto& e = g.sim.events();
    // Clamping keeps the start inside the record: a mark of 7 over 5 lines gives an empty list,
    // not a range running backwards. The result is a copy, so events recorded later do not alter
    // it.
    return {e.begin() + static_cast<long>(std::min(from, e.size())), e.end()};
}

// Presses and releases on a popup's button as a finger does.
void Press(Game& g, const std::string& path) {
    ReadModel rm(g.ctx());
    GameObject* b = rm.Find(path, true);
    // A failed ASSERT returns from this helper only. The calling test carries on and usually fails
    // at its next look at the open popups.
    ASSERT_NE(b, nullptr) << "no active " << path;
    // The position is read once, before the press, so that the release falls on the same spot. The
    // finger goes to a point on the screen and not to the button itself, so anything lying over
    // the button gets the touch instead. The stack tests depend on that.
    const Vec2 p = rm.ScreenPosition(b);
    g.Press(p);
    g.Release(p);
}

// Runs frames until `name` is open; the game time it opened at, or -1.
double WaitOpen(Game& g, const std::string& name, int maxFrames = 600) {
    for (int k = 0; k < maxFrames; ++k) {
        // The check comes before the frame, so a popup that is already open returns the present
        // time and no frame is run. Game times are not negative, which lets callers take any
        // result of 0 or more as success.
        if (Menu(g).IsOpen(name)) return g.Now();
        g.Frames(1);
    }
    return -1;
}

// ------------------------------------------------------------------ openings

struct OpeningCase {
    // Serves both as the name given to ShowPopup and as the name of the popup's object in the
    // scene.
    const char* name;
    double delay;  // seconds of game time; 0: at once
    bool sound, vibration;
    // Compared as a prefix, so what follows the last bar in the recorded line is left open. The
    // empty default means that no analytics line may appear at all.
    const char* event = "";  // the analytics line the opening records (its start), if any
};

TEST(PopupOpening, EachPopupOpensAtOnceOrAfterItsDelayWithItsOwnFeedback) {
    const OpeningCase cases[] = {
        {"Daily_Bonus", 0, false, false},     {"Get_Gifts", 0, false, false},
        {"New_Building", 0.1, false, false, "event MenuController|NEW_BUILDING_POPUP|"},  {"Building_List", 0, true, true, "event MenuController|POPUP|Building_List"},
        {"Ads_256_Building", 0.1, false, false}, {"Achieve_Target", 0.2, false, false},
        {"City_List", 0, true, true},         {"Go_To_New_City", 0, true, true},
        {"City_Target", 0.1, false, false},   {"How_To_Play", 0, false, false},
        {"Retry", 0, true, true},             {"ZeppelinPopup", 0, true, true},
        {"Ads_for_Preview", 0, true, false},  {"Exit", 0, false, false},
        {"Tutorial_Complete", 0, true, true}, {"Wendlop_Download", 0, true, true},
        {"Settings", 0, true, true},          {"Achievements", 0, true, true},
        {"Leaderboard", 0, true, true},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts its own game: a popup left open would pause game time and the next
        // delayed one would never come.
        Game g;
        g.StoreInt(CDefine::VIBRATION_STATUS_KEY, 0);  // vibration on
        ASSERT_TRUE(g.Open(QuietGame()));
        // Marked after the game is open, so sounds and analytics lines of the start itself stay
        // out of the counts below.
        const size_t mark = g.sim.events().size();
        const double asked = g.Now();
        Menu(g).ShowPopup(c.name);
        // No frame runs between the request and this check, which is what tells a popup that opens
        // at once from one with a very short delay.
        if (c.delay == 0) {
            EXPECT_EQ(Open(g), Names{c.name}) << "opens in the frame it is asked for";
        } else {
            EXPECT_EQ(Open(g), Names{}) << "waits before opening";
            const double opened = WaitOpen(g, c.name);
            ASSERT_GE(opened, 0) << "never opened";
            // One and a half frames of slack above the delay; the next check allows none below it
            // beyond rounding. At 60 frames a second a delay of 0.1 s is 6 frames, so opening
            // after 6 or 7 frames passes (7/60 is about 0.117, the limit 0.125), and after 8 it
            // fails.
            EXPECT_NEAR(opened - asked, c.delay, 1.5 / 60);
            EXPECT_GE(opened - asked, c.delay - 1e-6);
        }
        GameObject* popup = ReadModel(g.ctx()).Find(c.name, true);
        ASSERT_NE(popup, nullptr) << "a popup object is named after its popup";
        EXPECT_TRUE(popup->activeInHierarchy());
        // Dimmed and paused from the next frame on.
        g.Frames(2);
        const auto ev = EventsSince(g, mark);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "sound item_touch"), c.sound ? 1 : 0);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "vibrate 7"), c.vibration ? 1 : 0);
        // rfind with position 0 can match only at the start of the line, so this counts the lines
        // that begin with "event " and passes over sounds and vibrations.
        const auto events = std::count_if(ev.begin(), ev.end(), [](const std::string& e) { return e.rfind("event ", 0) == 0; });
        if (*c.event) {
            EXPECT_EQ(events, 1);
            EXPECT_TRUE(std::any_of(ev.begin(), ev.end(), [&](const std::string& e) { return e.rfind(c.event, 0) == 0; }));
        } else {
            EXPECT_EQ(events, 0);
        }
        EXPECT_TRUE(g.manager().popupBlackBG->activeSelf());
        EXPECT_EQ(g.ctx().time().timeScale, 0);
    }
}

TEST(PopupOpening, TheTwoNoticesOpenOneAfterTheOtherInGameTime) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    const double asked = g.Now();
    // Both requests are made at the same game time, with delays of 0.1 s and 0.2 s. The first
    // popup to open pauses the clock that the second is still waiting on.
    Menu(g).ShowPopup("New_Building");
    Menu(g).ShowPopup("Achieve_Target");
    const double first = WaitOpen(g, "New_Building");
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first - asked, 0.1, 1.5 / 60);
    // However long the first stays open, the second waits behind it.
    g.Frames(300);
    EXPECT_EQ(Open(g), Names{"New_Building"});
    // Read while the first popup is open, so it is the moment at which game time stopped. The
    // second popup's remaining wait is measured from here.
    const double paused = g.Now();
    EXPECT_LE(paused - first, 1.5 / 60) << "game time stands still behind the popup";
    Press(g, "New_Building/Confirm Button");
    EXPECT_EQ(Open(g), Names{});
    const double second = WaitOpen(g, "Achieve_Target");
    ASSERT_GE(second, 0);
    // 0.2 s of game time after the request, of which 0.1 s (and the frame it
    // took the pause to begin) ran before the first opened.
    EXPECT_NEAR((second - asked), 0.2, 2.5 / 60);
    // Of the second notice's 0.2 s about 0.1 s had passed when the clock stopped, so about 0.1 s
    // must remain once it runs again. A wait counted in real time would have ended during the 300
    // frames, and one started afresh on closing would take 0.2 s.
    EXPECT_NEAR(second - paused, 0.1, 2.5 / 60);
    EXPECT_EQ(Open(g), Names{"Achieve_Target"});
}

TEST(PopupOpening, TheTutorialsEndApplaudsOnlyTheFirstTimeItOpens) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    std::vector<long> applause;
    // Three openings within one run of the game. Each round closes the popup by its button,
    // because asking for a popup that is still open does nothing and the later zeros would then
    // prove nothing.
    for (int k = 0; k < 3; ++k) {
        g.Frames(1);
        const size_t mark = g.sim.events().size();
        Menu(g).ShowPopup("Tutorial_Complete");
        g.Frames(1);
        const auto ev = EventsSince(g, mark);
        applause.push_back(std::count(ev.begin(), ev.end(), "sound applause"));
        Press(g, "Tutorial_Complete/Confirm Button");
        ASSERT_EQ(Open(g), Names{});
    }
    EXPECT_EQ(applause, (std::vector<long>{1, 0, 0}));
}

TEST(PopupOpening, UnknownOpenAndWaitingPopupsAreAskedForInVain) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    const size_t mark = g.sim.events().size();
    MenuController& m = Menu(g);
    // A name without a popup must be ignored by both showing and hiding: nothing opens, and the
    // backdrop stays off, since a backdrop without a popup would leave the game dimmed with
    // nothing to close.
    m.ShowPopup("No_Such_Popup");
    m.ShowPopup("PopupBlackBG");  // an object under the popup canvas, but no popup
    m.HideMyPopup("No_Such_Popup");
    EXPECT_EQ(Open(g), Names{});
    EXPECT_FALSE(g.manager().popupBlackBG->activeSelf());
    m.ShowPopup("Retry");
    m.ShowPopup("Retry");
    EXPECT_EQ(Open(g), Names{"Retry"});
    g.Frames(1);
    // The whole list is compared, so it also shows that the second request for Retry added no
    // second sound or vibration, and that the three calls with wrong names recorded nothing.
    EXPECT_EQ(EventsSince(g, mark), (std::vector<std::string>{"sound item_touch", "vibrate 7"}));
    m.HideMyPopup("Retry");

    // A delayed popup asked for twice (and again while it waits) opens once;
    // closed once, nothing is left to hold the game.
    for (int k = 0; k < 3; ++k) {
        // City_Target waits 0.1 s, about 6 frames. The requests come at frames 0, 2 and 4, so the
        // second and third both find the first one still waiting.
        m.ShowPopup("City_Target");
        g.Frames(2);
    }
    ASSERT_GE(WaitOpen(g, "City_Target"), 0);
    g.Frames(30);
    EXPECT_EQ(Open(g), Names{"City_Target"});
    Press(g, "City_Target/Confirm Button");
    // Half a second of game time, five times the popup's delay. A request left over from the
    // repeated asking would open the popup again within it and stop the clock.
    g.Frames(30);
    EXPECT_EQ(Open(g), Names{});
    EXPECT_EQ(g.ctx().time().timeScale, 1);
    EXPECT_FALSE(m.AnyWaiting());
}

// ------------------------------------------------------------------ the pause

TEST(PopupPause, AFallingBrickStandsStillWhileAPopupIsOpenAndLandsAfter) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    // Dropped into column 1. The board has 6 rows of 5 cells counted row by row, so the bottom
    // cell of that column is 5 * 5 + 1 = 26, the cell used below.
    g.Drop(1);
    g.Frames(3);
    GameObject* brick = g.manager().newBrick.get();
    ASSERT_NE(brick, nullptr);
    const float y0 = brick->position().y;
    Menu(g).ShowPopup("Retry");
    // The pause takes hold from the frame after the popup opens, so the height to compare with is
    // read only once these two frames are over.
    g.Frames(2);
    const float frozen = brick->position().y;
    const double t = g.Now();
    g.Frames(120);
    // Compared exactly, with no tolerance: with game time at a standstill the brick must not move
    // even by a rounding error in 120 frames.
    EXPECT_EQ(brick->position().y, frozen);
    EXPECT_EQ(g.Now(), t);
    EXPECT_LT(frozen, y0 + 1e-4f);
    // Guards the test itself. A brick that had already landed would stand still without any pause,
    // and the comparison above would pass for the wrong reason.
    EXPECT_GT(frozen, g.manager().CellPosition(26).y + 0.05f) << "still in mid-fall";
    Press(g, "Retry/No Button");
    EXPECT_EQ(Open(g), Names{});
    ASSERT_TRUE(g.Settle(5));
    EXPECT_NEAR(brick->position().y, g.manager().CellPosition(26).y, 1e-3);
    EXPECT_FALSE(g.manager().popupBlackBG->activeSelf());
}

// ------------------------------------------------------------------ stacked popups

// Whether a finger at the centre of `o` lands on `o` or on something inside it.
bool TakesTouch(Game& g, const GameObject* o) {
    // Starts at the topmost element under the finger and climbs through its parents, so a label
    // inside a button counts as the button. With nothing under the finger the loop does not run
    // and the answer is false.
    for (GameObject* hit = g.ctx().UIElementAt(ReadModel(g.ctx()).ScreenPosition(o)); hit; hit = hit->parent())
        if (hit == o) return true;
    return false;
}

struct StackCase {
    const char* under;
    const char* over;  // opened second
    // Both buttons must be ones that close their popup, because the test presses each and expects
    // its popup to leave the list.
    const char* underButton;
    const char* overButton;
};

TEST(PopupStack, TheLastOpenedIsOnTopAndTheOnesUnderItAreDimmedAndUntouchableUntilItCloses) {
    const StackCase cases[] = {
        // the two popups of a start after a day away, whose claim button
        // shows below the other game's offer
        {"Daily_Bonus", "Wendlop_Download", "Confirm Button", "Close Button"},
        {"Wendlop_Download", "Daily_Bonus", "Close Button", "Confirm Button"},
        {"Settings", "Achievements", "Confirm Button", "Close Button"},
        {"City_List", "Retry", "Close Button", "No Button"},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(std::string(c.under) + " under " + c.over);
        Game g;
        ASSERT_TRUE(g.Open(QuietGame()));
        MenuController& m = Menu(g);
        m.ShowPopup(c.under);
        g.Frames(2);
        m.ShowPopup(c.over);
        g.Frames(2);
        ASSERT_EQ(Open(g), (Names{c.under, c.over}));
        ReadModel rm(g.ctx());
        GameObject* lower = rm.Find(std::string(c.under) + "/" + c.underButton, true);
        GameObject* upper = rm.Find(std::string(c.over) + "/" + c.overButton, true);
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(upper, nullptr);
        // The backdrop lies between the two: over the lower popup, under the upper.
        GameObject* backdrop = g.manager().popupBlackBG.get();
        ASSERT_TRUE(backdrop->activeSelf());
        const GameObject* canvas = backdrop->parent();
        // Sibling indexes order the children of one parent, the later ones in front. They say
        // nothing across parents, which is why the upper popup is also checked to be a child of
        // the backdrop's canvas.
        EXPECT_LT(rm.Find(c.under, true)->SiblingIndex(), backdrop->SiblingIndex());
        EXPECT_LT(backdrop->SiblingIndex(), rm.Find(c.over, true)->SiblingIndex());
        EXPECT_EQ(canvas, rm.Find(c.over, true)->parent());

        EXPECT_FALSE(TakesTouch(g, lower));
        // Aims at the centre of the covered button. The touch must end at whatever lies over it,
        // so both popups stay open.
        Press(g, std::string(c.under) + "/" + c.underButton);
        EXPECT_EQ(Open(g), (Names{c.under, c.over})) << "the lower popup answered through the one over it";
        EXPECT_TRUE(TakesTouch(g, upper));
        Press(g, std::string(c.over) + "/" + c.overButton);
        EXPECT_EQ(Open(g), Names{c.under});
        // Uncovered, the lower popup is in front of the backdrop and answers.
        EXPECT_LT(backdrop->SiblingIndex(), rm.Find(c.under, true)->SiblingIndex());
        EXPECT_TRUE(TakesTouch(g, lower));
        Press(g, std::string(c.under) + "/" + c.underButton);
        EXPECT_EQ(Open(g), Names{});
    }
}

TEST(PopupStack, ThePopupLeftOpenByTheBackKeyAnswersInTheVeryNextFrame) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    Menu(g).ShowPopup("Daily_Bonus");
    g.Frames(2);
    Menu(g).ShowPopup("Retry");
    g.Frames(2);
    GameObject* claim = ReadModel(g.ctx()).Find("Daily_Bonus/Confirm Button", true);
    ASSERT_NE(claim, nullptr);
    // Shows that the button really is covered before the key is pressed; without this the last
    // check could pass although nothing had changed.
    ASSERT_FALSE(TakesTouch(g, claim));
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(g.sim.Line("key back", out, error)) << error;  // one frame
    ASSERT_EQ(Open(g), Names{"Daily_Bonus"});
    // No further frame is run after the key's own, so lowering the backdrop one frame late would
    // fail here.
    EXPECT_TRUE(TakesTouch(g, claim));
}

TEST(PopupStack, AStartAfterADayAwayShowsTheOtherGameOverTheDimmedDailyBonus) {
    Game g;
    g.StoreInt(CDefine::WENDLOP_DOWNLOAD_KEY, 0);
    // A last launch stored as 0 lies far enough back for this start to count as one after a day
    // away.
    g.sim.store().Commit({{CDefine::LAUNCH_TIME, true, PrefValue::Int(0)}}, g.log);
    g.LayIn(QuietGame());
    g.Boot();
    g.Frames(2);
    // No ShowPopup is called in this test: the start must open both popups by itself, and in this
    // order.
    ASSERT_EQ(Open(g), (Names{"Daily_Bonus", "Wendlop_Download"}));
    GameObject* claim = ReadModel(g.ctx()).Find("Daily_Bonus/Confirm Button", true);
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(TakesTouch(g, claim));
    Press(g, "Wendlop_Download/Close Button");
    EXPECT_TRUE(TakesTouch(g, claim));
}

// ------------------------------------------------------------------ the back key

struct BackCase {
    const char* name;
    Names before;  // opened in this order
    // What one single press leaves open. Several popups may go at once, and one that asks for a
    // decision the key cannot give stays.
    Names after;
};

TEST(BackKey, ClosesThePopupsThatAnswerYesNoOrCloseAndOpensExitOverNone) {
    const BackCase cases[] = {
        {"none open", {}, {"Exit"}},
        {"a question", {"Go_To_New_City"}, {}},
        {"the exit question itself", {"Exit"}, {}},
        {"a list with a close button", {"City_List"}, {}},
        {"a notice with only a confirm button", {"Daily_Bonus"}, {"Daily_Bonus"}},
        {"the target reached (stay or next)", {"Achieve_Target"}, {"Achieve_Target"}},
        {"two questions: neither is skipped", {"Go_To_New_City", "Retry"}, {}},
        {"three that all close", {"Retry", "City_List", "ZeppelinPopup"}, {}},
        {"a question over the target reached", {"Achieve_Target", "Go_To_New_City"}, {"Achieve_Target"}},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        ASSERT_TRUE(g.Open(QuietGame()));
        for (const std::string& n : c.before) {
            Menu(g).ShowPopup(n);
            // A delayed popup has to be open before the next is asked for. Achieve_Target waits
            // 0.2 s of game time, and a question opened during that wait would stop the clock and
            // hold it back.
            ASSERT_GE(WaitOpen(g, n), 0) << n;
        }
        ASSERT_EQ(Open(g), c.before);
        std::ostringstream out;
        std::string error;
        ASSERT_TRUE(g.sim.Line("key back", out, error)) << error;
        EXPECT_EQ(Open(g), c.after);
    }
}

TEST(BackKey, ExitYesCommitsTheGameAndQuitsAndTheNextStartResumesIt) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Drop(1);
    ASSERT_TRUE(g.Settle());
    // Taken once the board is still, so that no brick is in flight and the board can be compared
    // cell by cell with the saved one and the resumed one.
    const Cells board = g.Values();
    const Queue queue = g.Shown();
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(g.sim.Line("key back", out, error)) << error;
    ASSERT_EQ(Open(g), Names{"Exit"});
    // "No" keeps playing.
    Press(g, "Exit/No Button");
    EXPECT_EQ(Open(g), Names{});
    ASSERT_NE(g.sim.app(), nullptr);
    ASSERT_TRUE(g.sim.Line("key back", out, error)) << error;
    Press(g, "Exit/Yes Button");
    EXPECT_EQ(g.sim.app(), nullptr) << "no app runs after quitting";
    EXPECT_EQ(g.sim.events().back(), "app quit");
    // With no app running, the saved cells are what the quitting game left behind; they must
    // already hold the brick just dropped.
    EXPECT_EQ(CellsText(g.SavedCells()), CellsText(board));
    g.Boot();
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(board));
    EXPECT_EQ(g.Shown(), queue);
    EXPECT_EQ(Open(g), Names{});
}

// ------------------------------------------------------------------ starting over

TEST(Retry, YesStartsANewGameInTheSameCityAndReArmsTheBuildingNotices) {
    Game g;
    SavedGame s = QuietGame();
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 0 256 0 4");
    g.LayIn(s);
    // The number is an index counted from 0, so "1" is the second city. A restart that fell back
    // to the first would show as 0.
    g.StoreString(CDefine::CURRENT_STAGE_KEY, "1");
    g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "5");
    g.StoreInt("1_STAGE_LAUNCH_COUNTER_KEY", 1);  // one game played in this city before
    g.Boot();
    ASSERT_TRUE(g.Settle());
    const std::string city = StageDataManager::ReturnStageCityKey(g.ctx());
    ASSERT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 1);
    // Marks the notices of levels 8 to 14 as already raised. A level is a power of two, so these
    // are the bricks from 256 (2 to the 8th) to 16384 (2 to the 14th).
    for (int level = 8; level <= 14; ++level) g.ctx().prefs().SetInt(city + std::to_string(level), 2);
    g.ctx().prefs().SetString(city + CDefine::CURRENT_SCORE_KEY, "900");
    g.Frames(1);
    Menu(g).ShowPopup("Retry");
    const size_t mark = g.sim.events().size();
    Press(g, "Retry/Yes Button");
    g.Frames(2);  // the scene loads again at the end of the frame
    ASSERT_NE(g.sim.game(), nullptr);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 1) << "the same city";
    EXPECT_EQ(CellsText(g.Values()), CellsText(Cells{})) << "a new game";
    EXPECT_EQ(g.StoredString(city + CDefine::CURRENT_SCORE_KEY), "0");
    for (int level = 8; level <= 14; ++level)
        EXPECT_EQ(g.StoredInt(city + std::to_string(level)), 1) << "the notice of level " << level << " is re-armed";
    // The fallback of 0 differs from the expected -1, so a key that was not written at all fails
    // too.
    EXPECT_EQ(g.StoredInt(CDefine::LAST_MOVE_MERGE_KEY, 0), -1);
    const auto ev = EventsSince(g, mark);
    EXPECT_NE(std::find(ev.begin(), ev.end(), "event MenuController|Retry|6"), ev.end());
    // The new game in a city played before offers its head start, as any new game does.
    EXPECT_GE(WaitOpen(g, "Ads_256_Building"), 0);
}

// ------------------------------------------------------------------ sizes

// A popup made by hand: the question behaviour over direct children with
// buttons named `buttons`, and a label that is no button.
GameObject* HandMadePopup(Context& ctx, const std::vector<std::string>& buttons) {
    GameObject* canvas = ctx.CreateObject("HandCanvas");
    canvas->AddComponent<Canvas>();
    return ctx.Instantiate(
        [&](Context& c, GameObject* parent) {
            GameObject* p = c.CreateObject("Hand_Popup(Clone)", parent);
            // The size is deliberately unlike the final one: the behaviour added below must
            // replace it by 360 x 240.
            p->AddComponent<RectTransform>()->size = {100, 100};
            for (const std::string& n : buttons) {
                GameObject* b = c.CreateObject(n, p);
                b->AddComponent<RectTransform>()->size = {10, 10};
                b->AddComponent<Button>();
            }
            c.CreateObject("Title Text", p)->AddComponent<RectTransform>()->size = {10, 10};
            // Added after the children, so the buttons are already in place whenever it looks for
            // them.
            p->AddComponent<PopupManager>();
            return p;
        },
        canvas);
}

struct SizeCase {
    Names buttons;
    // In the order of `buttons`. A width of 10 is the size each button is made with and so means
    // that it was left alone.
    std::vector<float> widths;  // of each button afterwards
};

TEST(PopupButtons, YesNoAndConfirmTakeTheirShareOfThePopupWidthAndAre60High) {
    // The shares of the 360 wide popup are 0.91 for one button (327.6), 0.46 for two (165.6) and
    // 0.32 for any other count (115.2). Buttons that are not resized still count: Download and No
    // make two, so No gets 0.46. The label does not count, or a lone Confirm would get 165.6.
    const SizeCase cases[] = {
        {{"Confirm Button"}, {327.6f}},
        {{"Yes Button", "No Button"}, {165.6f, 165.6f}},
        {{"Yes Button", "No Button", "Confirm Button"}, {115.2f, 115.2f, 115.2f}},
        // Any other count takes the smallest share; other buttons keep their size.
        {{"Confirm Button", "Stay Button", "Next Button", "Other Button"}, {115.2f, 10, 10, 10}},
        {{"Download Button", "No Button"}, {10, 165.6f}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        Game g;
        ASSERT_TRUE(g.Open(QuietGame()));
        GameObject* p = HandMadePopup(g.ctx(), c.buttons);
        EXPECT_EQ(p->name, "Hand_Popup") << "a copy is named after its popup";
        EXPECT_EQ(p->GetComponent<RectTransform>()->size.x, 360);
        EXPECT_EQ(p->GetComponent<RectTransform>()->size.y, 240);
        for (size_t k = 0; k < c.buttons.size(); ++k) {
            const Vec2 size = p->child(k)->GetComponent<RectTransform>()->size;
            EXPECT_NEAR(size.x, c.widths[k], 1e-3) << c.buttons[k];
            EXPECT_EQ(size.y, c.widths[k] == 10 ? 10 : 60) << c.buttons[k];
        }
        EXPECT_EQ(p->child(c.buttons.size())->GetComponent<RectTransform>()->size.x, 10) << "a label keeps its size";
    }
}

TEST(PopupButtons, TheGamesQuestionsHaveTheirButtonsSized) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    ReadModel rm(g.ctx());
    const struct {
        const char* path;
        float w, h;
    } cases[] = {
        {"Exit", 360, 240},
        {"Exit/Yes Button", 165.6f, 60},
        {"Retry/No Button", 165.6f, 60},
        {"Tutorial_Complete/Confirm Button", 327.6f, 60},
        {"Ads_256_Building/Yes Button", 165.6f, 60},
    };
    for (const auto& c : cases) {
        // Found with false because the popups are closed here; none of them is opened to be
        // measured.
        auto size = rm.SizeOf(rm.Find(c.path, false));
        ASSERT_TRUE(size.has_value()) << c.path;
        EXPECT_NEAR(size->x, c.w, 1e-3) << c.path;
        EXPECT_NEAR(size->y, c.h, 1e-3) << c.path;
    }
}

TEST(PopupScale, PopupsAreDrawnSmallerOnlyOnScreensTallerThan19To10) {
    const struct {
        int w, h;
        // The limit is a height of more than 1.9 times the width: 2340 / 1080 is about 2.17 and
        // 1600 / 720 about 2.22, both scaled, while 1920 / 1080 is about 1.78. At 2052 / 1080 the
        // ratio is exactly 1.9 and the popups keep their full size.
        float scale;
    } cases[] = {{1080, 2340, 0.92f}, {1080, 1920, 1}, {1080, 2052, 1} /* exactly 1.9 */, {720, 1600, 0.92f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A Sim is built by hand because the screen size has to be in its options before the scene
        // is made.
        Sim::Options o = Game::MakeOptions(1, "");
        o.screenW = c.w;
        o.screenH = c.h;
        Sim sim(o);
        Log log;
        sim.store().Commit({{CDefine::NOTICE_POPUP_KEY, false, PrefValue::Int(1)}}, log);
        sim.Boot();
        ASSERT_NE(sim.game(), nullptr);
        ReadModel rm(sim.app()->ctx());
        size_t count = 0;
        const PopupEntry* entries = PopupEntries(count);
        // An empty table would let the loop below pass without having checked a single popup.
        ASSERT_GT(count, 0u);
        for (size_t k = 0; k < count; ++k) {
            GameObject* p = rm.Find(entries[k].name, false);
            ASSERT_NE(p, nullptr) << entries[k].name << " is made with the scene";
            EXPECT_EQ(p->transform.localScale.x, c.scale) << entries[k].name;
            EXPECT_EQ(p->transform.localScale.y, c.scale) << entries[k].name;
            EXPECT_EQ(p->transform.localScale.z, 1) << entries[k].name;
        }
    }
}

TEST(HowToPlay, ClosesEveryPopupAndOpensThePagesSilently) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    Menu(g).ShowPopup("Settings");
    Menu(g).ShowPopup("Retry");
    g.Frames(1);
    const size_t mark = g.sim.events().size();
    Menu(g).ShowHowToPlay();
    // Checked before any frame runs: the two open popups must be gone, and the pages open, when
    // the call returns.
    EXPECT_EQ(Open(g), Names{"How_To_Play"});
    g.Frames(1);
    EXPECT_FALSE(ReadModel(g.ctx()).Find("Settings", false)->activeSelf());
    // The list holds the analytics line alone, which is what shows the silence: a touch sound or a
    // vibration would add a line.
    EXPECT_EQ(EventsSince(g, mark), (std::vector<std::string>{"event MenuController|POPUP|HOW_TO_PLAY_POPUP"}));
}

}  // namespace
}  // namespace cb::test
