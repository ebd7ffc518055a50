// The guided first game as the driver plays it: what the board, the hand and
// the pads show after each guided drop, where the finger points, the items to
// the end, the airship kept away, and a kill. Also the pads at the game's end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Context.h"
#include "engine/DrawList.h"
#include "engine/UI.h"
#include "game/play/CDefine.h"
#include "game/shell/ReadModel.h"
#include "platform/headless/Sim.h"
#include "tests/fixtures/script_runner.h"

#ifndef CB_TEST_TABLE_DIR
#error "CB_TEST_TABLE_DIR must name the game's tables"
#endif

namespace cb::test {
namespace {

Sim::Options Options(const std::string& dataDir = {}, int screenW = 1080, int screenH = 1920) {
    Sim::Options o;
    o.screenW = screenW;
    o.screenH = screenH;
    o.tableDir = CB_TEST_TABLE_DIR;
    o.memoryStore = dataDir.empty();
    o.dataDir = dataDir;
    return o;
}

// A first game on a device whose player agreed to the notice of the first start.
std::string Play(Sim& sim, const std::string& script) {
    const Ran r = RunScript(sim, script);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

bool Has(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

// A first launch: the guide's first step shows (the city's goal waits for its end).
const std::string kFirstLaunch = "boot\ntick 1.5\n";
const std::string kSixDrops =
    "drop 2\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\ndrop 2\nsettle\n";
// The items in turn, up to the preview button's step.
const std::string kItems = "click UpgradeButton\ntick 0.3\ntap cell 22\ntick 1.5\nsettle\n"
                           "click RemoveButton\ntick 0.3\ntap cell 28\ntick 1.5\nsettle\n"
                           "click UndoButton\ntick 1.5\n";

// How each pad's face is drawn, as `print pads` words it: 1 as any pad, 0
// grey and faded as a locked one.
std::string Faces(Sim& sim) {
    std::string script;
    for (int c = 0; c < 5; ++c) script += "print alpha Column" + std::to_string(c) + "/PadFace\n";
    const std::string out = Play(sim, script);
    std::string faces = "pads";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t bar = line.find('|');
        if (line.rfind("alpha Column", 0) != 0 || bar == std::string::npos) continue;
        const float a = std::stof(line.substr(bar + 1));
        faces += a > 0.99f ? " 1" : a < 0.6f ? " 0" : " ?";
    }
    return faces;
}

struct DropCase {
    int column;           // where the guide asks for the brick
    const char* board;    // the board once it has settled (a merge's survivor is the brick dropped)
    const char* hand;     // the brick loaded next
    const char* pads;     // the pads that take a touch then
};

TEST(GuidedGame, EachDropLandsOnlyWhereTheGuideAsksAndLoadsTheNextSetBrick) {
    const DropCase drops[] = {
        {2, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 2 0 0\n", "hand 2 col 2", "pads 0 0 1 0 0"},
        {2, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 4 0 0\n", "hand 4 col 2", "pads 0 0 0 1 0"},
        {3, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 8 0\n", "hand 4 col 3", "pads 0 0 1 0 0"},
        {2, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 4 8 0\n", "hand 16 col 2", "pads 0 0 0 1 0"},
        {3, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 16 0\n0 0 4 8 0\n", "hand 8 col 3", "pads 0 0 1 0 0"},
        {2, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 8 16 0\n0 0 4 8 0\n", "hand 64", "pads 0 0 0 0 0"},
    };
    Sim sim(Options());
    std::string out = Play(sim, kFirstLaunch + "print hand\nprint pads\n");
    EXPECT_TRUE(Has(out, "hand 2 col 2\npads 0 0 1 0 0\n")) << out;
    // The pads the guide locks look locked; the one it opens looks as any pad.
    EXPECT_EQ(Faces(sim), "pads 0 0 1 0 0");
    for (size_t k = 0; k < std::size(drops); ++k) {
        const DropCase& d = drops[k];
        SCOPED_TRACE("guided drop " + std::to_string(k));
        // A release over a locked pad drops nothing.
        const int wrong = d.column == 2 ? 0 : 4;
        out = Play(sim, "mark\ndrop " + std::to_string(wrong) + "\nsettle\nprint count sound drop\n");
        EXPECT_TRUE(Has(out, "count sound drop|0")) << out;
        out = Play(sim, "mark\ndrop " + std::to_string(d.column) + "\nsettle\nprint board\nprint hand\nprint pads\n");
        EXPECT_TRUE(Has(out, d.board)) << out;
        EXPECT_TRUE(Has(out, d.hand)) << out;
        EXPECT_TRUE(Has(out, d.pads)) << out;
        EXPECT_EQ(Faces(sim), d.pads);
    }
    // Every slot taken forward holds the 64; only the fresh far end is drawn.
    out = Play(sim, "print queue\nprint button UpgradeButton\nprint button RemoveButton\nprint button UndoButton\n");
    EXPECT_TRUE(Has(out, "queue 64 64 64 ")) << out;
    EXPECT_TRUE(Has(out, "button UpgradeButton|on\nbutton RemoveButton|off\nbutton UndoButton|off")) << out;
}

TEST(GuidedGame, TheItemsInTurnThenThePreviewButtonEndTheGuide) {
    Sim sim(Options());
    Play(sim, kFirstLaunch + kSixDrops);
    std::string out = Play(sim,
                          "mark\nclick PreviewButton\nclick UpgradeButton\ntick 0.3\ntap cell 22\ntick 1.5\nsettle\n"
                          "click UpgradeButton\nclick RemoveButton\ntick 0.3\ntap cell 28\ntick 1.5\nsettle\n"
                          "click UndoButton\ntick 0.5\nclick PreviewButton\nprint button PreviewButton\n"
                          "print board\nprint hand\nprint queue\ntick 1.0\nprint button PreviewButton\n"
                          "pref get STAGE_LAUNCH_COUNTER_KEY\nclick PreviewButton\ntick 0.1\nprint popups\n"
                          "pref get STAGE_LAUNCH_COUNTER_KEY\ntick 0.3\nprint popups\nprint pads\n"
                          "pref get STAGE_LAUNCH_COUNTER_KEY\nprint events\n");
    // The undo takes back the removal and keeps the 64 and the queue of the guide.
    EXPECT_TRUE(Has(out, "button PreviewButton|off\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 32 0 0\n0 0 4 8 0\n"
                         "hand 64 col 2\nqueue 64 64 64 "))
        << out;
    EXPECT_TRUE(Has(out, "button PreviewButton|on\npref STAGE_LAUNCH_COUNTER_KEY none\npopups none\n"
                         "pref STAGE_LAUNCH_COUNTER_KEY none\npopups Tutorial_Complete\npads 1 1 1 1 1\n"
                         "pref STAGE_LAUNCH_COUNTER_KEY string 1\n"))
        << out;
    // The guide's record, item by item, to its end; no offer is shown.
    const std::vector<std::string> order = {
        "event MenuController|Tutorial|7",  "event UseIngameItem|Magic_Item|Select", "event UseIngameItem|Magic_Item|Used",
        "event MenuController|Tutorial|8",  "event MenuController|Tutorial|9",     "event UseIngameItem|Broom_Item|Select",
        "event UseIngameItem|Broom_Item|Used", "event MenuController|Tutorial|10", "event UseIngameItem|Undo_Item|Used",
        "event MenuController|Tutorial|11", "event MenuController|LaunchCount|1", "event MenuController|Tutorial|Complete"};
    size_t at = 0;
    for (const std::string& line : order) {
        const size_t p = out.find(line + "\n", at);
        ASSERT_NE(p, std::string::npos) << line << " missing or out of order in\n" << out;
        at = p + line.size();
    }
    EXPECT_FALSE(Has(out, "Ads_for_Preview")) << out;
    EXPECT_EQ(Faces(sim), "pads 1 1 1 1 1");
}

// The bar's own buttons (the map, the building list, the leaderboard,
// settings, starting over) are locked with the items while the guide runs,
// so a touch there cannot open a popup over it; its end unlocks them.
TEST(GuidedGame, TheBarsButtonsAreLockedUntilTheGuideEnds) {
    const std::string bar = "print button MapButton\nprint button BuildingListButton\nprint button LeaderboardButton\n"
                            "print button SettingsButton\nprint button RetryButton\n";
    Sim sim(Options());
    std::string out = Play(sim, kFirstLaunch + bar + "click SettingsButton\nclick RetryButton\ntick 0.5\nprint popups\n");
    EXPECT_TRUE(Has(out, "button MapButton|off\nbutton BuildingListButton|off\nbutton LeaderboardButton|off\n"
                         "button SettingsButton|off\nbutton RetryButton|off\npopups none\n"))
        << out;
    out = Play(sim, kSixDrops +
                    "click PreviewButton\nclick UpgradeButton\ntick 0.3\ntap cell 22\ntick 1.5\nsettle\n"
                    "click UpgradeButton\nclick RemoveButton\ntick 0.3\ntap cell 28\ntick 1.5\nsettle\n"
                    "click UndoButton\ntick 0.5\nclick PreviewButton\ntick 1.0\nclick PreviewButton\ntick 0.5\n" + bar);
    EXPECT_TRUE(Has(out, "button MapButton|on\nbutton BuildingListButton|on\nbutton LeaderboardButton|on\n"
                         "button SettingsButton|on\nbutton RetryButton|on\n"))
        << out;
}

TEST(GuidedGame, AKillInTheMiddleStartsTheGuideAgainOnTheNextLaunch) {
    const std::string dir = ::testing::TempDir() + "guided_kill";
    std::filesystem::remove_all(dir);
    std::string out;
    {
        Sim sim(Options(dir));
        out = Play(sim, kFirstLaunch + "drop 2\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\nclick UndoButton\nkill\n" +
                           kFirstLaunch + "print board\nprint hand\nprint queue\nprint pads\n"
                           "print text UndoButton/Count\nprint text UpgradeButton/Count\n"
                           "pref get STAGE_LAUNCH_COUNTER_KEY\n");
    }
    EXPECT_TRUE(Has(out, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\nhand 2 col 2\n")) << out;
    EXPECT_TRUE(Has(out, "pads 0 0 1 0 0\ntext UndoButton/Count|6\ntext UpgradeButton/Count|6\n"
                         "pref STAGE_LAUNCH_COUNTER_KEY none"))
        << out;
}

// How each item button is drawn now, undo, remove, upgrade, skip: "lit" at
// full strength, "dim" faded, by the alpha its icon is drawn with.
std::string ItemLooks(Sim& sim) {
    DrawList list;
    sim.app()->ctx().BuildDrawList(list);
    std::string looks;
    for (const char* icon : {"icon_undo", "icon_remove", "icon_upgrade", "icon_skip"}) {
        std::string look = "none";
        for (const DrawItem& d : list.items)
            // The icons in the item bar, at the foot of the screen (the selected
            // item's guide shows its icon higher up).
            if (d.sprite == icon && d.y > DrawList::kDesignHeight - 200) look = d.color.a > 0.9f ? "lit" : d.color.a < 0.5f ? "dim" : "half";
        looks += (looks.empty() ? "" : " ") + look;
    }
    return looks;
}

TEST(GuidedGame, ItemButtonsLookLockedUntilTheGuideReachesThem) {
    struct Step {
        const char* what;
        std::string script;  // run before the look is read
        const char* looks;   // undo remove upgrade skip
        const char* buttons; // the read model's word on the same buttons
    };
    const std::string fiveDrops = "drop 2\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\n";
    const Step steps[] = {
        {"the first drop", kFirstLaunch, "dim dim dim dim", "off off off off"},
        {"the last guided drop", fiveDrops, "dim dim dim dim", "off off off off"},
        {"the 64 in hand: the upgrade", "drop 2\nsettle\n", "dim dim lit dim", "off off on off"},
        {"the upgrade used: the removal", "click UpgradeButton\ntick 0.3\ntap cell 22\ntick 1.5\nsettle\n",
         "dim lit dim dim", "off on off off"},
        {"the removal used: the undo", "click RemoveButton\ntick 0.3\ntap cell 28\ntick 1.5\nsettle\n",
         "lit dim dim dim", "on off off off"},
        {"the undo used: only the preview is left", "click UndoButton\ntick 1.5\n", "dim dim dim dim",
         "off off off off"},
        {"the guide over: every item as in any game", "click PreviewButton\ntick 0.5\n", "lit lit lit lit",
         "on on on on"},
    };
    Sim sim(Options());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::string out = Play(sim, s.script + "print button UndoButton\nprint button RemoveButton\n"
                                                     "print button UpgradeButton\nprint button SkipButton\n");
        std::string buttons;
        for (const char* name : {"UndoButton|", "RemoveButton|", "UpgradeButton|", "SkipButton|"}) {
            const size_t at = out.rfind(name);
            ASSERT_NE(at, std::string::npos) << out;
            buttons += (buttons.empty() ? "" : " ") + out.substr(at + std::strlen(name), out.find('\n', at) - at - std::strlen(name));
        }
        EXPECT_EQ(buttons, s.buttons);
        EXPECT_EQ(ItemLooks(sim), s.looks);
    }
}

TEST(GuidedGame, TheGameOpensNothingOverTheGuideAndItsNoticesFollowItsEnd) {
    const std::string items = kItems + "click PreviewButton\ntick 0.5\n";
    Sim sim(Options());
    // The city's goal and the day's bonus are both due at a first launch, and
    // neither opens while the guide runs: its first step has the screen.
    std::string out = Play(sim, "boot\ntick 3\nprint popups\nprint pads\nprint text TutorialText\n");
    EXPECT_TRUE(Has(out, "popups none\npads 0 0 1 0 0\ntext TutorialText|Slide to the middle column")) << out;
    out = Play(sim, kSixDrops + "print popups\n");
    EXPECT_TRUE(Has(out, "popups none\n")) << out;
    out = Play(sim, items + "print popups\ntick 3\nprint popups\n");
    EXPECT_TRUE(Has(out, "popups Tutorial_Complete\npopups Tutorial_Complete\n")) << out;
    // Once the guide's last popup is answered they open, one at a time.
    out = Play(sim, "click Tutorial_Complete/Confirm Button\ntick 0.5\nprint popups\n"
                    "click Daily_Bonus/Confirm Button\ntick 2\nprint popups\n"
                    "click City_Target/Confirm Button\ntick 2\nprint popups\nprint pads\n");
    EXPECT_TRUE(Has(out, "popups Daily_Bonus\npopups City_Target\npopups none\npads 1 1 1 1 1\n")) << out;

    // A guide started again after a kill holds them the same way.
    const std::string dir = ::testing::TempDir() + "guided_notices";
    std::filesystem::remove_all(dir);
    {
        Sim first(Options(dir));
        out = Play(first, "boot\ntick 1\ndrop 2\nsettle\nkill\nboot\ntick 3\nprint popups\nprint pads\n");
    }
    EXPECT_TRUE(Has(out, "popups none\npads 0 0 1 0 0\n")) << out;
    std::filesystem::remove_all(dir);
}

// The guide ends on the undo, whose "Undone!" panel would stay over the map
// for its usual time; by the time the closing popup shows, it is gone.
TEST(GuidedGame, TheLastItemsPanelIsGoneWhenTheClosingPopupOpens) {
    Sim sim(Options());
    std::string out = Play(sim, kFirstLaunch + kSixDrops + kItems + "print x SelectedItemGuideObj\n");
    EXPECT_TRUE(Has(out, "x SelectedItemGuideObj|0.0\n")) << "the undo's panel shows\n" << out;
    out = Play(sim, "click PreviewButton\ntick 0.3\nprint popups\nprint x SelectedItemGuideObj\nprint x CityMap\n");
    EXPECT_TRUE(Has(out, "popups Tutorial_Complete\nx SelectedItemGuideObj|800.0\nx CityMap|0.0\n")) << out;
}

// ------------------------------------------------------------ the finger

// A point of the screen in design pixels (origin top left, y down).
struct Point {
    float x = 0, y = 0;
};

// Where the tip of the finger is drawn now; false when no finger shows.
bool FingerTip(Sim& sim, Point& tip) {
    DrawList list;
    sim.app()->ctx().BuildDrawList(list);
    for (const DrawItem& d : list.items) {
        // The tip in each frame of the finger's picture (140 x 180): the
        // second frame is the first pressed a little down and smaller.
        Point at;
        if (d.sprite == "finger") at = {59, 8};
        else if (d.sprite == "finger_press") at = {7 + 0.9f * 59, 10 + 0.9f * 8};
        else continue;
        if (d.color.a < 0.5f) continue;
        const float ox = (at.x - 70) * d.w / 140, oy = (at.y - 90) * d.h / 180;
        const float r = d.rotation * 3.14159265f / 180;  // clockwise on screen
        tip = {d.x + ox * std::cos(r) - oy * std::sin(r), d.y + ox * std::sin(r) + oy * std::cos(r)};
        // The whole picture is on the screen.
        EXPECT_GE(d.x - d.w / 2, 0) << d.sprite;
        EXPECT_LE(d.x + d.w / 2, DrawList::kDesignWidth) << d.sprite;
        EXPECT_GE(d.y - d.h / 2, 0) << d.sprite;
        EXPECT_LE(d.y + d.h / 2, DrawList::kDesignHeight) << d.sprite;
        return true;
    }
    return false;
}

// The middle and size of what an object shows, in design pixels.
struct Box {
    Point centre, size;
};
Box DesignBox(Context& c, GameObject* o) {
    const Vec3 p = o->position(), s = o->lossyScale();
    if (auto* r = o->GetComponent<RectTransform>()) {
        const Vec2 d = Context::CanvasToDesign({p.x, p.y});
        return {{d.x, d.y}, {r->size.x * std::fabs(s.x), r->size.y * std::fabs(s.y)}};
    }
    const auto* sr = o->GetComponent<SpriteRenderer>();
    const float ppu = c.camera.PixelsPerUnit();
    const Vec2 d = c.WorldToDesign({p.x, p.y});
    return {{d.x, d.y}, {sr ? sr->size.x * std::fabs(s.x) * ppu : 0, sr ? sr->size.y * std::fabs(s.y) * ppu : 0}};
}

// The tip is in the middle third of the box, both ways.
void ExpectInMiddle(Point tip, const Box& b, const std::string& what) {
    EXPECT_LE(std::fabs(tip.x - b.centre.x), b.size.x / 6) << what << ": tip x " << tip.x << ", middle " << b.centre.x;
    EXPECT_LE(std::fabs(tip.y - b.centre.y), b.size.y / 6) << what << ": tip y " << tip.y << ", middle " << b.centre.y;
}

// At each step a touch where the finger's tip is reaches the one thing the
// step asks for, in its middle: a phone of the design's shape and a taller one.
TEST(GuidedGame, TheFingersTipIsOnWhatEachStepAsksFor) {
    struct Step {
        std::string script;  // what brings the step on
        int pad;             // the pad asked for, or -1
        const char* button;  // else the button asked for, or else a brick
    };
    const std::vector<Step> steps = {
        {kFirstLaunch, 2, nullptr},
        {"drop 2\nsettle\n", 2, nullptr},
        {"drop 2\nsettle\n", 3, nullptr},
        {"drop 3\nsettle\n", 2, nullptr},
        {"drop 2\nsettle\n", 3, nullptr},
        {"drop 3\nsettle\n", 2, nullptr},
        {"drop 2\nsettle\n", -1, "UpgradeButton"},
        {"click UpgradeButton\ntick 0.3\n", -1, nullptr},
        {"tap cell 22\ntick 1.5\nsettle\n", -1, "RemoveButton"},
        {"click RemoveButton\ntick 0.3\n", -1, nullptr},
        {"tap cell 28\ntick 1.5\nsettle\n", -1, "UndoButton"},
        {"click UndoButton\ntick 1.5\n", -1, "PreviewButton"},
    };
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
        Sim sim(Options({}, w, h));
        for (size_t k = 0; k < steps.size(); ++k) {
            const Step& s = steps[k];
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", guide step " + std::to_string(k));
            Play(sim, s.script);
            Context& c = sim.app()->ctx();
            Point tip;
            ASSERT_TRUE(FingerTip(sim, tip));
            const Vec2 world = c.DesignToWorld({tip.x, tip.y});
            if (s.button) {
                GameObject* button = c.FindByName(s.button);
                ASSERT_NE(button, nullptr);
                GameObject* hit = c.UIElementAt(c.DesignToScreen({tip.x, tip.y}));
                while (hit && hit != button) hit = hit->parent();
                EXPECT_EQ(hit, button) << "the tip is not on " << s.button;
                ExpectInMiddle(tip, DesignBox(c, button), s.button);
                continue;
            }
            EXPECT_FALSE(c.IsPointerOverUI(c.DesignToScreen({tip.x, tip.y})));
            GameObject* hit = c.RaycastPoint(world);
            ASSERT_NE(hit, nullptr) << "nothing under the tip";
            if (s.pad >= 0) {
                EXPECT_EQ(hit->tag, CDefine::TAG_TOUCH_PAD);
                EXPECT_EQ(hit->name, std::to_string(s.pad));
                ExpectInMiddle(tip, DesignBox(c, hit), "pad " + std::to_string(s.pad));
            } else {
                EXPECT_EQ(hit->tag, CDefine::TAG_BRICK_OBJ);
            }
        }
    }
}

// ------------------------------------------------------------ the airship

// The game time of each `print time` in a driver's output.
std::vector<double> GameTimes(const std::string& out) {
    std::vector<double> times;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("time ", 0) == 0) times.push_back(std::stod(line.substr(5)));
    return times;
}

// Answers the guide's last popup and the notices it held back.
const std::string kAnswerTheEnd = "tick 0.5\nclick Tutorial_Complete/Confirm Button\ntick 0.5\n"
                                  "click Daily_Bonus/Confirm Button\ntick 2\nclick City_Target/Confirm Button\n"
                                  "tick 1\nprint popups\n";

// The airship does not cross the guided game, so its gift cannot be offered
// over it; once the guide is over, it keeps the times it always has.
TEST(GuidedGame, TheAirshipStaysAwayUntilTheGuideEnds) {
    {
        SCOPED_TRACE("a slow player: the crossing due during the guide is drawn anew at its end");
        Sim sim(Options());
        std::string out = Play(sim, kFirstLaunch + "wait airship moving 150\nprint airship\nprint popups\n");
        EXPECT_TRUE(Has(out, "timeout\nairship 4.0 3.2 still\npopups none\n")) << out;
        out = Play(sim, kSixDrops + kItems + "print time\nclick PreviewButton\n" + kAnswerTheEnd +
                            "wait airship moving 120\nprint time\n");
        EXPECT_TRUE(Has(out, "popups none\nwaited ")) << out;
        const std::vector<double> t = GameTimes(out);
        ASSERT_EQ(t.size(), 2u) << out;
        EXPECT_GE(t[1] - t[0], 45 - 0.05) << out;
        EXPECT_LE(t[1] - t[0], 89 + 0.1) << out;
    }
    {
        SCOPED_TRACE("a quick player: the first crossing keeps its time from the scene's start");
        Sim sim(Options());
        std::string out = Play(sim, "boot\nprint time\ntick 1.5\n" + kSixDrops + kItems + "click PreviewButton\n" +
                                        kAnswerTheEnd + "print time\nwait airship moving 120\nprint time\n");
        EXPECT_TRUE(Has(out, "popups none\n")) << out;
        const std::vector<double> t = GameTimes(out);
        ASSERT_EQ(t.size(), 3u) << out;
        ASSERT_LT(t[1] - t[0], 48) << "the guide took too long to show this " << out;
        EXPECT_GE(t[2] - t[0], 48 - 0.05) << out;
        EXPECT_LE(t[2] - t[0], 92 + 0.1) << out;
    }
}

// ------------------------------------------------------------ the pads at the end

// A game after the guide whose next drop, into column 4, ends it: no brick
// merges with the 64.
const std::string kLastDrop =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\npref set WENDLOP_DOWNLOAD_KEY int 1\n"
    "pref set LaunchTime string 2026/01/01 11:59:00\npref set GAME_PLAYING_STATUS int 1\n"
    "pref set PVK0 string 64\npref set PVK1 string 2\npref set PVK2 string 2\npref set PVK3 string 2\n"
    "pref set PVK4 string 2\n";
std::string LastDropBoard() {
    const int cells[30] = {0, 0, 0, 0, 0,  2, 4, 2, 4, 0,   8, 16, 8, 16, 32,
                           2, 4, 2, 4, 2,  8, 16, 8, 16, 8,  2, 4, 2, 4, 2};
    std::string s;
    for (int i = 5; i < 30; ++i)
        if (cells[i]) s += "pref set MKV" + std::to_string(i) + " string " + std::to_string(cells[i]) + "\n";
    return s;
}

// Every pad as no finger leaves it: the pad clear, its column faint, its arrow dark.
void ExpectPadsAtRest(Sim& sim) {
    std::string script;
    for (int c = 0; c < 5; ++c) {
        const std::string col = "Column" + std::to_string(c);
        script += "print alpha " + col + "\nprint alpha " + col + "/" + std::to_string(c) + "\n";
    }
    const std::string out = Play(sim, script + "print arrows\n");
    for (int c = 0; c < 5; ++c) {
        const std::string col = "Column" + std::to_string(c);
        EXPECT_TRUE(Has(out, "alpha " + col + "|0.40\nalpha " + col + "/" + std::to_string(c) + "|0.00\n")) << out;
        EXPECT_TRUE(Has(out, "arrows " + std::to_string(c) + " 0.0 0.0 0.0\n")) << out;
    }
}

TEST(PadsAtTheEnd, TheDropThatEndsTheGameLeavesNoPadLit) {
    // The finger's last moves before the drop; "brick" is the cell of a brick
    // in column 3, where a release drops nothing.
    const char* ways[] = {
        "press pad 4\nrelease pad 4\n",
        "press pad 3\nmove pad 3\nmove pad 3\nmove pad 4\nmove pad 4\nrelease pad 4\n",
        "press pad 3\nmove pad 3\nrelease brick\npress pad 4\nrelease pad 4\n",
    };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Sim sim(Options());
        std::string out = Play(sim, kLastDrop + LastDropBoard() + "boot\nsettle\nprint hand\n");
        ASSERT_TRUE(Has(out, "hand 64")) << out;
        Vec2 brick;
        ASSERT_TRUE(ReadModel(sim.app()->ctx()).CellScreen(13, brick));
        std::string moves = way;
        const std::string at = "release " + std::to_string(brick.x) + " " + std::to_string(brick.y);
        if (const size_t k = moves.find("release brick"); k != std::string::npos) moves.replace(k, 13, at);
        out = Play(sim, moves + "tick 2\nprint hand\n");
        ASSERT_TRUE(Has(out, "hand none")) << "the game did not end: " << out;
        ExpectPadsAtRest(sim);
        // Touches after the end light nothing either.
        Play(sim, "press pad 2\nmove pad 2\nmove pad 1\ntick 0.5\n");
        ExpectPadsAtRest(sim);
    }
}

// Outside the guide a pad never looks locked, not even while a brick falls
// and every pad is shut.
TEST(PadsAtTheEnd, OutsideTheGuideNoPadLooksLocked) {
    Sim sim(Options());
    Play(sim, kLastDrop + LastDropBoard() + "boot\nsettle\n");
    EXPECT_EQ(Faces(sim), "pads 1 1 1 1 1");
    const std::string out = Play(sim, "press pad 4\nrelease pad 4\nprint pads\n");
    ASSERT_TRUE(Has(out, "pads 0 0 0 0 0")) << out;
    EXPECT_EQ(Faces(sim), "pads 1 1 1 1 1");
}

}  // namespace
}  // namespace cb::test
