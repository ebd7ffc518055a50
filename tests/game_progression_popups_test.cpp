// The popups of buildings and cities, played on positions laid into the
// store and answered through their buttons: what they say in each language,
// the order they open in, what their answers do, the city list, and a player
// travelling from the first city to the last.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/shell/ReadModel.h"

namespace cb::test {
namespace {

// The four tables here run in parallel: index i is the same city in each, so Paris is key "PARIS",
// prefix "theme_03_" and title "Paris, France" at index 2. The helpers index them with the city
// number kept in the store, so a city added or moved must change in all of them.
const char* const kKeys[] = {"SEOUL", "TOKYO", "PARIS", "NEWYORK", "DODGECITY", "CAIRO", "HONGKONG", "NEWCITY"};
const char* const kPrefixes[] = {"theme_01_", "theme_02_", "theme_03_", "theme_04_",
                                 "theme_05_", "theme_06_", "theme_07_", "theme_08_"};
const char* const kTitles[] = {"Seoul, Korea",      "Tokyo, Japan", "Paris, France",     "New York, USA",
                               "Dodge City, USA",   "Cairo, Egypt", "Hong Kong, China", "New City, Future"};
// Targets are levels, not brick values: level n is the brick 1 << n, so Seoul's 10 is 1024 and New
// City's 14 is 16384.
const int kTargets[] = {10, 10, 11, 11, 12, 12, 13, 14};
// The loops over cities run to this count, so it must equal the length of each table above.
constexpr int kCities = 8;

// For New York this gives "NEWYORK_theme_04_", whose value is "_locked", "_inprogress" or
// "_complete".
std::string StatusKey(int city) { return std::string(kKeys[city]) + "_" + kPrefixes[city]; }
// Keyed by the city whose target was reached, not by the city it opens. In these tests the value
// goes from 1 (reached, unlock pending) to 2 (unlocked, popup due) to 3 (answered with "Stay"),
// and is -1 once the news has been seen.
std::string UnlockKey(int city) { return std::string(kKeys[city]) + CDefine::NEW_CITY_NEWMARK_UNLOCK_KEY; }

// Everything below reads the game as the player is shown it, through the
// read model the driver and the browser read it through.
ReadModel Read(Game& g) { return ReadModel(g.ctx()); }

// An object by path "Name/Child/...": each later name among the descendants
// of the one before (active objects first).
GameObject* Find(Game& g, const std::string& path) { return Read(g).Find(path, false); }

// A press and a release on a shown object, as a finger does it.
void Click(Game& g, const std::string& path) {
    // Unlike Find above, this looks only among shown objects, so a hidden button cannot be pressed
    // by its path.
    GameObject* o = Read(g).Find(path, true);
    // A fatal assertion leaves only Click, not the test that called it; the test fails but runs on
    // to its next line.
    ASSERT_NE(o, nullptr) << path << " is not shown";
    const Vec2 s = Read(g).ScreenPosition(o);
    g.Press(s);
    g.Release(s);
}

std::string TextAt(Game& g, const std::string& path) {
    GameObject* o = Find(g, path);
    auto t = o ? Read(g).TextOf(o) : std::nullopt;
    return t ? *t : "<none: " + path + ">";
}

// Whether the button can be pressed now.
bool Pressable(Game& g, const std::string& path) {
    // False also means that the object was not found. The tests that expect false read the
    // button's text as well, which shows that the button is there.
    GameObject* o = Find(g, path);
    return o && Read(g).ButtonOn(o);
}

std::vector<std::string> OpenPopups(Game& g) { return Read(g).OpenPopups(); }
using Names = std::vector<std::string>;

// Runs frames until a popup is open (or `seconds` pass); its name, or "".
std::string WaitForPopup(Game& g, double seconds = 2) {
    // Time is counted at 60 frames a second, so the default of 2 seconds is at most 120 frames.
    // The check comes before the frame: a popup already open is returned without the game moving
    // on.
    for (int k = 0; k < static_cast<int>(seconds * 60); ++k) {
        if (!OpenPopups(g).empty()) return OpenPopups(g).back();
        g.Frames(1);
    }
    // Looks once more, because the last frame run in the loop has not been checked yet. With
    // several popups open, the one opened last is named.
    return OpenPopups(g).empty() ? "" : OpenPopups(g).back();
}

size_t Count(Game& g, const std::string& line) {
    size_t n = 0;
    // The whole event line must match, and events from earlier in the run count too. A test that
    // wants only what one step added has to take the difference of two counts.
    for (const std::string& e : g.sim.events()) n += e == line;
    return n;
}

// A still board where one drop in column 1 makes the brick of `level`: its
// half lies in cell 26, and the hand holds the other half.
SavedGame TargetInOneDrop(int level) {
    SavedGame s;
    // Six rows of five cells, so cell 26 is row 5, column 1 (5 * 5 + 1): the bottom of the column
    // that the tests drop into.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0");
    // Two equal bricks merge into the next level, so each half is one level lower. For level 10
    // both halves are 1 << 9 = 512, and the drop makes 1024.
    s.cells[26] = 1 << (level - 1);
    s.hand = std::to_string(1 << (level - 1));
    // The bricks that follow alternate between 2 and 4, so they do not equal the large halves used
    // for the target drops.
    s.slots = {"2", "4", "2", "4"};
    s.lastColumn = 1;
    return s;
}

// Everything a city that was played up to `best` holds, with the cities
// before it complete and those after it locked.
void LayCity(Game& g, int city, int best) {
    // Call this before the game is opened, and lay any differing value after it: several tests
    // overwrite single keys that are written here.
    g.StoreString(CDefine::CURRENT_STAGE_KEY, std::to_string(city));
    g.StoreInt(std::string(kKeys[city]) + CDefine::BUILDING_KEY, best);
    g.StoreInt(std::string(kKeys[city]) + CDefine::PROGRESS_KEY, best);
    // Equal to the best level, so no building counts as new and the badge starts empty. The
    // building list test lowers it to get a badge.
    g.StoreInt(std::string(kKeys[city]) + CDefine::NEW_BUILDING_UNLOCK_KEY, best);
    // Marks each level from 8 up to `best` as already shown, so that only the level made by the
    // test's drop is news. With `best` below 8 nothing is written.
    for (int level = 8; level <= best; ++level) g.StoreInt(kKeys[city] + std::to_string(level), 2);
    for (int i = 0; i < kCities; ++i)
        g.StoreString(StatusKey(i), i < city ? "_complete" : i == city ? "_inprogress" : "_locked");
    for (int i = 0; i < city; ++i) g.StoreInt(std::string(kKeys[i]) + CDefine::BUILDING_KEY, kTargets[i]);
    // The earlier cities' news is marked as seen, so no popup about them opens at the start. The
    // played city's own unlock key is left alone; tests that need it set it themselves.
    for (int i = 0; i < city; ++i) g.StoreInt(UnlockKey(i), -1);
}

// ------------------------------------------------------------------ the order of the notices

TEST(TargetPopups, ANewBuildingWithTheTargetShowsNewBuildingFirstThenTheNewCity) {
    Game g;
    // Best level 9 with a target of 10: the one drop makes a brick that is both a new highest
    // building and the city's goal, so both popups fall due together.
    LayCity(g, 0, 9);
    ASSERT_TRUE(g.Open(TargetInOneDrop(10)));
    g.Drop(1);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(WaitForPopup(g), CDefine::NEW_BUILDING_POPUP);
    // A full second passes with the first popup open. If the delay of the second ran on during
    // that time, it would be open by now.
    g.Frames(60);
    EXPECT_EQ(OpenPopups(g), Names{CDefine::NEW_BUILDING_POPUP}) << "the new city waits while game time stands still";
    EXPECT_EQ(TextAt(g, "New_Building/Description Text"), "You built a new Lv.10(1024) building!");
    EXPECT_EQ(Find(g, "New_Building/Brick Image")->GetComponent<Image>()->sprite, "theme_01_1024");
    EXPECT_EQ(Count(g, "sound building"), 1u);
    // Applause belongs to the new-city popup. None so far, and exactly one after that popup opens,
    // shows that its effects wait along with it.
    EXPECT_EQ(Count(g, "sound applause"), 0u);

    Click(g, "New_Building/Confirm Button");
    // The second popup does not open in the same step as the confirm; its delay still has to run,
    // which is why WaitForPopup follows.
    EXPECT_TRUE(OpenPopups(g).empty());
    EXPECT_EQ(WaitForPopup(g), CDefine::NEW_CITY_UNLOCK_POPUP);
    EXPECT_EQ(TextAt(g, "Achieve_Target/Title Text"), "Goal reached: Lv.10 (1024).");
    EXPECT_EQ(TextAt(g, "Achieve_Target/Description Text"), "Congratulations! You can now travel to Tokyo.\nShall we go?");
    EXPECT_EQ(Find(g, "Achieve_Target/Brick Image")->GetComponent<Image>()->sprite, "theme_01_1024");
    EXPECT_EQ(Count(g, "sound applause"), 1u);
    EXPECT_EQ(Count(g, "sound fireworks"), 1u);
    EXPECT_TRUE(Pressable(g, "Achieve_Target/Next Button"));
    EXPECT_EQ(TextAt(g, "Achieve_Target/Next Button/Text"), "Let's go!");
    EXPECT_EQ(TextAt(g, "Achieve_Target/Stay Button/Text"), "Stay");

    // Stay: the answer is counted and nothing opens again.
    Click(g, "Achieve_Target/Stay Button");
    EXPECT_TRUE(OpenPopups(g).empty());
    EXPECT_EQ(g.ctx().prefs().GetInt(UnlockKey(0)), 3);
    // Two seconds, the same span WaitForPopup allows, so a popup set to return after the answer
    // would have shown up.
    g.Frames(120);
    EXPECT_TRUE(OpenPopups(g).empty());
    // The achievement carries the number of the city that was opened: 1 is Tokyo, reached by
    // completing city 0.
    EXPECT_EQ(Count(g, "service achieve CB_CITY_1 100"), 1u);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 0);
}

TEST(TargetPopups, TheLastCityCompletedOffersOnlyToStay) {
    Game g;
    // New City is index 7 with target 14, so best 13 puts it one drop away. There is no city 8 to
    // travel to, which is what changes the texts and the next button.
    LayCity(g, 7, 13);
    ASSERT_TRUE(g.Open(TargetInOneDrop(14)));
    g.Drop(1);
    ASSERT_TRUE(g.Settle());
    ASSERT_EQ(WaitForPopup(g), CDefine::NEW_BUILDING_POPUP);
    Click(g, "New_Building/Confirm Button");
    ASSERT_EQ(WaitForPopup(g), CDefine::NEW_CITY_UNLOCK_POPUP);
    EXPECT_EQ(TextAt(g, "Achieve_Target/Title Text"), "Goal reached: Lv.14 (16384).");
    EXPECT_EQ(TextAt(g, "Achieve_Target/Description Text"),
              "You have completed every city!\nKeep building to beat your best score.");
    EXPECT_FALSE(Pressable(g, "Achieve_Target/Next Button"));
    EXPECT_EQ(TextAt(g, "Achieve_Target/Next Button/Text"), "Coming soon");
    const Color next = Find(g, "Achieve_Target/Next Button/Text")->GetComponent<Text>()->color;
    EXPECT_EQ(next.r, 0.5f);
    EXPECT_EQ(TextAt(g, "Achieve_Target/Stay Button/Text"), "Keep playing");
    const Color stay = Find(g, "Achieve_Target/Stay Button/Text")->GetComponent<Text>()->color;
    // 135/255 has no exact float value, so it is compared with a tolerance, while 0.5 and 1.0 can
    // be compared exactly.
    EXPECT_NEAR(stay.r, 135.0 / 255, 1e-6);
    EXPECT_EQ(stay.b, 1.0f);
    // Pressing next does nothing; stay closes.
    Click(g, "Achieve_Target/Next Button");
    EXPECT_EQ(OpenPopups(g), Names{CDefine::NEW_CITY_UNLOCK_POPUP});
    Click(g, "Achieve_Target/Stay Button");
    EXPECT_TRUE(OpenPopups(g).empty());
    EXPECT_EQ(g.StoredString(StatusKey(7)), "_complete");
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 7);
}

// The city list looked at while the new-city popup waits to open: the news
// is seen (-1), and neither answer may bring it back or travel elsewhere.
struct DelayCase {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    bool pickAnotherCity;  // a locked city picked in the list, then "no"
    const char* answer;    // the new-city popup's answer: "Stay Button" or "Next Button"
    int travelledTo;       // the city played afterwards
};

class ListDuringTheDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(ListDuringTheDelay, TheNewCityPopupKeepsItsCityAndItsUnlockHappensOnce) {
    const DelayCase& tc = GetParam();
    Game g;
    // Seoul already stands at its target, and the flag below says that it was reached. The popup
    // therefore comes from the store, without a drop.
    LayCity(g, 0, 10);
    g.StoreInt(UnlockKey(0), 1);  // reached; the unlock waits for a still board
    ASSERT_TRUE(g.Open(TargetInOneDrop(3)));
    // Stops as soon as the unlock has run but before its popup opens. That gap is the only time in
    // which the list can be opened first, and the next assertion checks that the popup is still
    // pending.
    ASSERT_GT(g.RunUntil([&] { return g.ctx().prefs().GetInt(UnlockKey(0)) == 2; }), 0);
    ASSERT_TRUE(g.manager().menuController->IsWaiting(CDefine::NEW_CITY_UNLOCK_POPUP));
    Click(g, CDefine::MAP_BUTTON_OBJ);
    ASSERT_EQ(OpenPopups(g), Names{CDefine::NEW_CITY_LIST_POPUP});
    EXPECT_EQ(g.ctx().prefs().GetInt(UnlockKey(0)), -1) << "the list shows the news";
    if (tc.pickAnotherCity) {
        // Row 3 is New York, still locked here. Picking it opens the travel question for another
        // city while the popup about Tokyo is waiting, which could replace the city that popup
        // remembers.
        Click(g, "City_List/Cities/3");
        ASSERT_EQ(OpenPopups(g), Names{CDefine::GO_TO_NEW_CITY_POPUP});
        Click(g, "Go_To_New_City/No Button");
    } else {
        Click(g, "City_List/Close Button");
    }
    ASSERT_EQ(WaitForPopup(g), CDefine::NEW_CITY_UNLOCK_POPUP);
    EXPECT_EQ(TextAt(g, "Achieve_Target/Description Text"), "Congratulations! You can now travel to Tokyo.\nShall we go?");
    Click(g, std::string("Achieve_Target/") + tc.answer);
    // Wrapped in std::string so that the characters are compared; two char pointers would be
    // compared by address.
    if (std::string(tc.answer) == "Next Button") {
        // The travel question opens on top of the new-city popup, which stays in the list of open
        // popups, so only the last entry is checked.
        ASSERT_EQ(OpenPopups(g).back(), CDefine::GO_TO_NEW_CITY_POPUP);
        Click(g, "Go_To_New_City/Yes Button");
        g.Frames(2);
    }
    // The default of 99 keeps a missing key from passing as a seen one. Without an earlier look at
    // the list, "Stay" would have left 3 here.
    EXPECT_EQ(g.StoredInt(UnlockKey(0), 99), -1) << "an answer after the news was seen re-arms nothing";
    g.Frames(120);
    // Travelling starts a new game that opens with its target popup, so whatever is open gets
    // answered before the final state is read.
    g.AnswerPopups();
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, tc.travelledTo);
    EXPECT_EQ(Count(g, "service achieve CB_CITY_1 100"), 1u);
    EXPECT_EQ(Count(g, "event MenuController|NEW_CITY_UNLOCK_POPUP|SEOUL_NEW_CITY_NEWMARK_UNLOCK_KEY"), 0u);
    if (tc.travelledTo == 0) {
        EXPECT_TRUE(OpenPopups(g).empty()) << "the new-city popup shows once";
    }
}

// The third case picks New York in the list and still expects city 1, not 3: "Next" on the popup
// must lead to the city the popup names.
INSTANTIATE_TEST_SUITE_P(Mends, ListDuringTheDelay,
                         ::testing::Values(DelayCase{"LookedThenStay", false, "Stay Button", 0},
                                           DelayCase{"LookedThenNext", false, "Next Button", 1},
                                           DelayCase{"PickedNewYorkThenNext", true, "Next Button", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ sentences in each language

struct SentenceCase {
    // Handed to the game as its language and also used as the test's name suffix, so it has to be
    // a valid test name.
    const char* lang;
    const char* newBuilding;  // a 512 reached in Seoul
    const char* cityTarget;   // Paris, target 2048, at its first game
    const char* targetTitle;  // Seoul's 1024
    const char* newCity;      // Tokyo opened
    const char* listTitle;    // Seoul's buildings
    const char* cityRow;      // the city list's first row
    const char* travel;       // the question before going to Tokyo
};

class Sentences : public ::testing::TestWithParam<SentenceCase> {};

// Each block starts its own Game in the tested language, so no popup or stored value carries over
// from one sentence to the next.
TEST_P(Sentences, ComposedInTheLanguagesOwnWordOrder) {
    const SentenceCase& tc = GetParam();
    {
        SCOPED_TRACE("new building and building list");
        Game g(1, {}, tc.lang);
        // Best 8 and a drop to 9 stay below Seoul's target of 10, so only the new-building popup
        // opens and no new-city popup gets in the way.
        LayCity(g, 0, 8);
        ASSERT_TRUE(g.Open(TargetInOneDrop(9)));
        g.Drop(1);
        ASSERT_TRUE(g.Settle());
        ASSERT_EQ(WaitForPopup(g), CDefine::NEW_BUILDING_POPUP);
        EXPECT_EQ(TextAt(g, "New_Building/Description Text"), tc.newBuilding);
        Click(g, "New_Building/Confirm Button");
        // TextAt also finds objects that are not shown, so the title can be read without opening
        // the building list.
        EXPECT_EQ(TextAt(g, "Building_List/Title Text"), tc.listTitle);
        Click(g, CDefine::MAP_BUTTON_OBJ);
        EXPECT_EQ(TextAt(g, "City_List/Cities/0/City Text"), tc.cityRow);
    }
    {
        SCOPED_TRACE("city target");
        Game g(1, {}, tc.lang);
        LayCity(g, 2, 0);
        SavedGame s = TargetInOneDrop(3);
        g.LayIn(s);
        // Written after the position is laid in and before the boot, so that the boot reads 0: a
        // game not yet started, which opens with the city's target.
        g.StoreInt(CDefine::GAME_PLAYING_STATUS_KEY, 0);
        g.Boot();
        ASSERT_EQ(WaitForPopup(g), CDefine::CITY_TARGET_POPUP);
        EXPECT_EQ(TextAt(g, "City_Target/Description Text"), tc.cityTarget);
        // Paris has target 11, and 1 << 11 is 2048.
        EXPECT_EQ(Find(g, "City_Target/Brick Image")->GetComponent<Image>()->sprite, "theme_03_2048");
    }
    {
        SCOPED_TRACE("target reached");
        Game g(1, {}, tc.lang);
        LayCity(g, 0, 10);
        // As in the delay tests, the stored flag alone brings the popup. The small level 3
        // position adds no building news, and no drop is made.
        g.StoreInt(UnlockKey(0), 1);
        ASSERT_TRUE(g.Open(TargetInOneDrop(3)));
        ASSERT_EQ(WaitForPopup(g), CDefine::NEW_CITY_UNLOCK_POPUP);
        EXPECT_EQ(TextAt(g, "Achieve_Target/Title Text"), tc.targetTitle);
        EXPECT_EQ(TextAt(g, "Achieve_Target/Description Text"), tc.newCity);
        Click(g, "Achieve_Target/Next Button");
        EXPECT_EQ(TextAt(g, "Go_To_New_City/Description Text"), tc.travel);
    }
}

// Sentences are compared to the letter, including spaces and line breaks: "Lv.9(512)" is written
// without a space and "Lv.11 (2048)" with one, in all three languages.
INSTANTIATE_TEST_SUITE_P(
    Languages, Sentences,
    ::testing::Values(
        SentenceCase{"English", "You built a new Lv.9(512) building!", "City goal:\nBuild a Lv.11 (2048) building!",
                     "Goal reached: Lv.10 (1024).", "Congratulations! You can now travel to Tokyo.\nShall we go?",
                     "SEOUL BUILDINGS", "Seoul, Korea", "Travel to Tokyo?"},
        SentenceCase{"Korean", "Lv.9(512) 건물을 새로 지었어요!", "도시 목표:\nLv.11 (2048) 건물을 지어 보세요!",
                     "Lv.10(1024) 달성!", "새 도시 '도쿄'에 갈 수 있어요!\n지금 떠나 볼까요?", "서울 건물 목록",
                     "서울, 대한민국", "도쿄로 이동할까요?"},
        SentenceCase{"Japanese", "Lv.9(512)の建物を新しく建てました！", "街の目標：\nLv.11 (2048)の建物を建てましょう！",
                     "Lv.10(1024)達成！", "新しい街'東京'に\n行けるようになりました！\nさっそく出発しますか？",
                     "ソウルの建物", "ソウル, 韓国", "東京へ移動しますか？"}),
    [](const auto& info) { return std::string(info.param.lang); });

// ------------------------------------------------------------------ the building list

TEST(BuildingList, RowsUpToTheCitysHighestLevelPicturesOnlyForLevelsReachedConfirmHidesTheBadge) {
    Game g;
    LayCity(g, 0, 9);
    // Buildings up to level 6 have been seen while the best is 9, so the badge must show 9 - 6 =
    // 3.
    g.StoreInt("SEOUL_NEW_BUILDING_UNLOCK_KEY", 6);
    ASSERT_TRUE(g.Open(TargetInOneDrop(3)));
    EXPECT_EQ(TextAt(g, CDefine::NEW_BUILDING_NOTI_TEXT_OBJ), "3");

    Click(g, CDefine::BUILDING_LIST_BUTTON_OBJ);
    ASSERT_EQ(OpenPopups(g), Names{CDefine::NEW_BUILDING_LIST_POPUP});
    GameObject* rows = Find(g, "Building_List/Buildings");
    // The list goes on to level 14 although Seoul's own target is 10; rows beyond the best level
    // show the unknown picture.
    ASSERT_EQ(rows->childCount(), 14u);
    for (int i = 0; i < 14; ++i) {
        GameObject* row = rows->child(static_cast<size_t>(i));
        // Row i stands for level i + 1: row 0 is "Lv 1 (2)" and row 8 is "Lv 9 (512)", the last
        // row with a picture.
        const std::string v = std::to_string(1 << (i + 1));
        EXPECT_EQ(row->child(1)->GetComponent<Text>()->text, "Lv " + std::to_string(i + 1) + " (" + v + ")");
        EXPECT_EQ(row->child(0)->GetComponent<Image>()->sprite, i < 9 ? "theme_01_" + v : "building_unknown") << i;
    }
    Click(g, "Building_List/Confirm Button");
    EXPECT_TRUE(OpenPopups(g).empty());
    // Confirming raises the seen level to the best, 9, so the difference is zero; the badge loses
    // its text and its background turns transparent.
    EXPECT_EQ(g.ctx().prefs().GetInt("SEOUL_NEW_BUILDING_UNLOCK_KEY"), 9);
    EXPECT_EQ(TextAt(g, CDefine::NEW_BUILDING_NOTI_TEXT_OBJ), "");
    EXPECT_EQ(Find(g, CDefine::NEW_BUILDING_NOTI_BG_OBJ)->GetComponent<Image>()->color.a, 0.0f);

    // A level 10 brick: the badge counts it, and the list shows its picture.
    g.Kill();
    g.LayIn(TargetInOneDrop(10));
    g.Boot();
    ASSERT_TRUE(g.Settle());
    g.Drop(1);
    // Level 10 is new and is also Seoul's target, so popups open while the board settles and have
    // to be answered along the way.
    ASSERT_TRUE(g.SettleAnswering());
    // Best is now 10 and seen is still 9: answering the popups does not count as looking at the
    // list.
    EXPECT_EQ(TextAt(g, CDefine::NEW_BUILDING_NOTI_TEXT_OBJ), "1");
    Click(g, CDefine::BUILDING_LIST_BUTTON_OBJ);
    EXPECT_EQ(Find(g, "Building_List/Buildings/9")->child(0)->GetComponent<Image>()->sprite, "theme_01_1024");
}

// ------------------------------------------------------------------ the city list

struct RowLook {
    const char* icon;
    // Font size of the city's name.
    float size;
    float grey;  // the text's red channel
    bool bold;
    bool pressable;
    // Alpha of the line under the name: 1 for the city being played, 0 for the others.
    float underline;
};

TEST(CityList, EveryStatusHasItsIconAndStyleTheCurrentCityCannotBePicked) {
    Game g;
    LayCity(g, 2, 5);
    // New York is made open without having been played, so that the list holds all four looks at
    // once: complete, playing, open and locked.
    g.StoreString(StatusKey(3), "_inprogress");
    // Picking a locked city sets this flag for it, as seen further down with key 5. Here it is
    // laid in by hand to fit New York's open status.
    g.StoreInt("ACHIEVEMENT_CITY_UNLOCKED_KEY3", 1);
    ASSERT_TRUE(g.Open(TargetInOneDrop(3)));
    Click(g, CDefine::MAP_BUTTON_OBJ);
    ASSERT_EQ(OpenPopups(g), Names{CDefine::NEW_CITY_LIST_POPUP});

    const RowLook complete{"icon_status_complete", 15, 0, false, true, 0};
    const RowLook playing{"icon_status_playing", 18, 0, true, false, 1};
    const RowLook open{"icon_status_inprogress", 15, 60.0f / 255, true, true, 0};
    // Locked cities can still be pressed, because picking one is what unlocks it. Only the city
    // being played cannot.
    const RowLook locked{"icon_status_locked", 15, 0.5f, false, true, 0};
    const RowLook expected[] = {complete, complete, playing, open, locked, locked, locked, locked};
    for (int i = 0; i < kCities; ++i) {
        SCOPED_TRACE(kKeys[i]);
        const std::string row = "City_List/Cities/" + std::to_string(i);
        const RowLook& e = expected[i];
        EXPECT_EQ(TextAt(g, row + "/City Text"), kTitles[i]);
        EXPECT_EQ(Find(g, row + "/Status Image")->GetComponent<Image>()->sprite, e.icon);
        Text* t = Find(g, row + "/City Text")->GetComponent<Text>();
        EXPECT_EQ(t->fontSize, e.size);
        EXPECT_NEAR(t->color.r, e.grey, 1e-6);
        EXPECT_EQ(t->bold, e.bold);
        EXPECT_EQ(Pressable(g, row), e.pressable);
        EXPECT_EQ(Find(g, row + "/Underbar Image")->GetComponent<Image>()->color.a, e.underline);
    }

    // The current city's row does nothing.
    Click(g, "City_List/Cities/2");
    EXPECT_EQ(OpenPopups(g), Names{CDefine::NEW_CITY_LIST_POPUP});
    // A locked city picked: it opens at once; "no" keeps the player in Paris.
    Click(g, "City_List/Cities/5");
    EXPECT_EQ(OpenPopups(g), Names{CDefine::GO_TO_NEW_CITY_POPUP});
    EXPECT_EQ(TextAt(g, "Go_To_New_City/Description Text"), "Travel to Cairo?");
    EXPECT_EQ(g.ctx().prefs().GetString(StatusKey(5)), "_inprogress");
    EXPECT_EQ(g.ctx().prefs().GetInt("ACHIEVEMENT_CITY_UNLOCKED_KEY5"), 1);
    EXPECT_EQ(Count(g, "service achieve CB_CITY_5 100"), 1u);
    Click(g, "Go_To_New_City/No Button");
    EXPECT_TRUE(OpenPopups(g).empty());
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 2);
    Click(g, CDefine::MAP_BUTTON_OBJ);
    // The refusal did not undo the unlock: Cairo now shows as open instead of locked.
    EXPECT_EQ(Find(g, "City_List/Cities/5/Status Image")->GetComponent<Image>()->sprite, "icon_status_inprogress");
    // Picked again, "yes": Cairo is played.
    Click(g, "City_List/Cities/5");
    Click(g, "Go_To_New_City/Yes Button");
    g.Frames(2);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 5);
    EXPECT_EQ(TextAt(g, CDefine::CITY_TITLE_OBJ), "Cairo, Egypt");
    EXPECT_EQ(Count(g, "service achieve CB_CITY_5 100"), 1u) << "an open city is not unlocked again";
}

// ------------------------------------------------------------------ from Seoul to New City

// What the screen and the store show of the city being played.
void ExpectPlaying(Game& g, int city, const std::string& best) {
    // Names the city in each failure below, since this check runs twice for most cities of the
    // journey.
    SCOPED_TRACE(kKeys[city]);
    Context& c = g.ctx();
    EXPECT_EQ(StageDataManager::Data(c).i_currentStageDataNumber, city);
    EXPECT_EQ(TextAt(g, CDefine::CITY_TITLE_OBJ), kTitles[city]);
    EXPECT_EQ(Find(g, CDefine::BOARD_BACKGROUND_OBJ)->GetComponent<SpriteRenderer>()->sprite,
              std::string(kPrefixes[city]) + "board");
    EXPECT_EQ(Find(g, CDefine::CITY_BACKGROUND_OBJ)->GetComponent<SpriteRenderer>()->sprite,
              std::string(kPrefixes[city]) + "bg");
    // The list button shows the picture of the city's target brick, not of its best building:
    // "theme_03_2048" in Paris, for example.
    EXPECT_EQ(Find(g, CDefine::BUILDING_LIST_BUTTON_OBJ)->GetComponent<Image>()->sprite,
              kPrefixes[city] + std::to_string(1 << kTargets[city]));
    std::string music = "music_";
    // tolower returns an int, so without the cast the number would not be appended as a character
    // in plain sight. "DODGECITY" becomes "music_dodgecity".
    for (const char* k = kKeys[city]; *k; ++k) music += static_cast<char>(std::tolower(*k));
    std::string last;
    // Keeps the last track started, since earlier cities left theirs in the log. Only lines that
    // begin with "music music_" count, and substr(6) cuts the leading "music ", leaving the
    // track's name.
    for (const std::string& e : g.sim.events())
        if (e.rfind("music music_", 0) == 0) last = e.substr(6);
    EXPECT_EQ(last, music);
    EXPECT_EQ(g.score().txt_BestScore->text, best);
    EXPECT_EQ(StageDataManager::Data(c).s_BestScoreKey, std::string(kKeys[city]) + CDefine::BEST_SCORE_KEY);
    for (int i = 0; i < kCells; ++i)
        if (BrickManager* b = g.BrickAt(i)) {
            // rfind with position 0 matches only at the start of the string, so this asks whether
            // the brick's sprite begins with the city's theme prefix. Empty cells give null and
            // are skipped by the condition above.
            EXPECT_EQ(b->brickSpriteImage->sprite.rfind(kPrefixes[city], 0), 0u) << "cell " << i;
        }
}

TEST(Journey, APlayerTravelsFromSeoulToNewCityAndEveryCitysOwnThingsFollow) {
    Game g;
    // Each city gets a different best, so a value taken from the wrong city is noticed. All of
    // them exceed the scores made here, at most 16384, so no drop changes a best.
    for (int i = 0; i < kCities; ++i) g.StoreString(std::string(kKeys[i]) + CDefine::BEST_SCORE_KEY, std::to_string((i + 1) * 100000));
    LayCity(g, 0, kTargets[0] - 1);
    for (int city = 0; city < kCities; ++city) {
        SCOPED_TRACE(kKeys[city]);
        // The city's position: one drop away from its target.
        SavedGame s = TargetInOneDrop(kTargets[city]);
        if (city > 0) {
            // The game travelled here by itself and has built nothing yet. With the app ended, the
            // store is raised to one level below the target. LayCity is not used again, because it
            // would overwrite the statuses that the game itself must have set.
            g.Kill();
            for (int level = 8; level < kTargets[city]; ++level) g.StoreInt(kKeys[city] + std::to_string(level), 2);
            g.StoreInt(std::string(kKeys[city]) + CDefine::BUILDING_KEY, kTargets[city] - 1);
            g.StoreInt(std::string(kKeys[city]) + CDefine::PROGRESS_KEY, kTargets[city] - 1);
        }
        ASSERT_TRUE(g.Open(s));
        const std::string best = ScoreManager::ReturnNumberWithComma(Score((city + 1) * 100000));
        ExpectPlaying(g, city, best);
        EXPECT_EQ(g.StoredString(StatusKey(city)), "_inprogress");

        g.Drop(1);
        ASSERT_TRUE(g.Settle());
        ASSERT_EQ(WaitForPopup(g), CDefine::NEW_BUILDING_POPUP);
        Click(g, "New_Building/Confirm Button");
        ASSERT_EQ(WaitForPopup(g), CDefine::NEW_CITY_UNLOCK_POPUP);
        EXPECT_EQ(g.StoredString(StatusKey(city)), "_complete");
        // The single merge scores the value of the brick it makes, so Seoul ends with 1024.
        EXPECT_EQ(g.StoredString(std::string(kKeys[city]) + CDefine::CURRENT_SCORE_KEY), std::to_string(1 << kTargets[city]))
            << "the city's own current score";
        // The last city has no successor, so the loop ends here before city + 1 would run past the
        // tables.
        if (city == kCities - 1) {
            EXPECT_FALSE(Pressable(g, "Achieve_Target/Next Button"));
            Click(g, "Achieve_Target/Stay Button");
            EXPECT_TRUE(OpenPopups(g).empty());
            break;
        }
        EXPECT_EQ(g.StoredString(StatusKey(city + 1)), "_inprogress");
        EXPECT_EQ(Count(g, "service achieve CB_CITY_" + std::to_string(city + 1) + " 100"), 1u);
        Click(g, "Achieve_Target/Next Button");
        // Counted before the travel is confirmed, because the same score may have been reported
        // earlier. The check below asks for exactly one more.
        const size_t reported = Count(g, "service score CB_BOARD_" + std::to_string(city) + " " + std::to_string((city + 1) * 100000));
        Click(g, "Go_To_New_City/Yes Button");
        g.Frames(2);
        EXPECT_EQ(Count(g, "service score CB_BOARD_" + std::to_string(city) + " " + std::to_string((city + 1) * 100000)),
                  reported + 1)
            << "the city's best went to its leaderboard";
        // A new game in the next city, which shows its target first.
        ASSERT_EQ(WaitForPopup(g), CDefine::CITY_TARGET_POPUP);
        Click(g, "City_Target/Confirm Button");
        ASSERT_TRUE(g.Settle());
        ExpectPlaying(g, city + 1, ScoreManager::ReturnNumberWithComma(Score((city + 2) * 100000)));
        EXPECT_EQ(g.StoredString(CDefine::CURRENT_STAGE_KEY), std::to_string(city + 1));
        // The default "0" lets a key that was not written pass as well; either way the new city
        // starts without points.
        EXPECT_EQ(g.StoredString(std::string(kKeys[city + 1]) + CDefine::CURRENT_SCORE_KEY, "0"), "0");
    }
    for (int i = 0; i < kCities; ++i) EXPECT_EQ(g.StoredString(StatusKey(i)), "_complete") << kKeys[i];
}


// ------------------------------------------------------------------ as a script sees it

// The driver program's own script: keys laid in with "pref set", the app
// opened, a drop, the popups answered by path, and the prints that show it.
TEST(DriverScript, NewYorksTargetReachedAndTheTravelToDodgeCityAsThePrintsShowIt) {
    // The same position as TargetInOneDrop(11), written as raw keys: 1024 in cell 26 and 1024 in
    // hand, for New York (city 3), whose target is level 11. The commands run in order, so every
    // "pref set" must stand before "boot".
    const char* const script[] = {
        "pref set STAGE_LAUNCH_COUNTER_KEY string 5",
        "pref set LaunchTime string 2026/01/01 12:00:00",
        "pref set NOTICE_POPUP_KEY int 1",
        "pref set WENDLOP_DOWNLOAD_KEY int 1",
        "pref set CURRENT_STAGE_KEY string 3",
        "pref set GAME_PLAYING_STATUS int 1",
        "pref set MKV26 string 1024",
        "pref set PVK0 string 1024",
        "pref set PVK1 string 2",
        "pref set PVK2 string 4",
        "pref set PVK3 string 2",
        "pref set PVK4 string 4",
        "pref set LAST_TOUCHPOS_KEY int 1",
        "pref set NEWYORK_BUILDING_KEY int 10",
        "pref set NEWYORK_PROGRESS_KEY int 10",
        "pref set NEWYORK_NEW_BUILDING_UNLOCK_KEY int 10",
        "pref set NEWYORK8 int 2",
        "pref set NEWYORK9 int 2",
        "pref set NEWYORK10 int 2",
        "pref set NEWYORK_theme_04_ string _inprogress",
        "pref set DODGECITY_theme_05_ string _locked",
        "boot",
        "print text ProgressText",
        "print value ProgressBar",
        "print alpha CityNewMark1",
        "drop 1",
        "settle",
        "tick 0.5",
        "print popups",
        "print text New_Building/Description Text",
        "click New_Building/Confirm Button",
        "tick 0.5",
        "print popups",
        "print text ProgressText",
        "print alpha CityNewMark1",
        "print text Achieve_Target/Description Text",
        "click Achieve_Target/Next Button",
        "print popups",
        "click Go_To_New_City/Yes Button",
        "tick 0.5",
        "print popups",
        "print text CityTitle",
        "print music",
        "pref get DODGECITY_theme_05_",
        "pref get NEWYORK_theme_04_",
        "pref get CURRENT_STAGE_KEY",
    };
    std::string text;
    for (const char* line : script) text += std::string(line) + "\n";
    // Built straight from the options, without the Game fixture, so the script's own "pref set"
    // and "boot" lines do the laying in and the opening.
    Sim sim(Game::MakeOptions(1, {}));
    std::istringstream in(text);
    std::ostringstream out;
    // Run gives 0 when the script went through. On failure the output so far is printed, which
    // shows how far it got.
    ASSERT_EQ(sim.Run(in, out), 0) << out.str();
    std::vector<std::string> printed;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("settled", 0) != 0) printed.push_back(l);
    // The bar shows best level over target: 10/11 is 0.909 before the drop and 11/11 after it. A
    // line break inside a text is printed as a backslash and an n, so each print stays on one
    // line.
    const std::vector<std::string> expected = {
        "text ProgressText|10/11",
        "value ProgressBar|0.909",
        "alpha CityNewMark1|0.00",
        "popups New_Building",
        "text New_Building/Description Text|You built a new Lv.11(2048) building!",
        "popups Achieve_Target",
        "text ProgressText|11/11",
        "alpha CityNewMark1|1.00",
        "text Achieve_Target/Description Text|Congratulations! You can now travel to Dodge City.\\nShall we go?",
        "popups Achieve_Target Go_To_New_City",
        "popups City_Target",
        "text CityTitle|Dodge City, USA",
        "music music_dodgecity playing unmuted",
        "pref DODGECITY_theme_05_ string _inprogress",
        "pref NEWYORK_theme_04_ string _complete",
        "pref CURRENT_STAGE_KEY string 4",
    };
    EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace cb::test
