// A city's progress, played on positions laid into the store: the progress
// bar and its text, the badge of buildings not yet looked at, the new-city
// marks, the new-building notice once a game, the unlocking of the next city,
// the status repairs at scene start, travelling to another city, and what a
// damaged store reads as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace cb::test {
namespace {

// The cities in play order, as the shipped table has them.
const char* const kKeys[] = {"SEOUL", "TOKYO", "PARIS", "NEWYORK", "DODGECITY", "CAIRO", "HONGKONG", "NEWCITY"};
// Matched by index with the keys and the targets, as are all uses of a city number in these tests.
// A city added to one array has to be added at the same place in the others, and kCities raised
// with them.
const char* const kPrefixes[] = {"theme_01_", "theme_02_", "theme_03_", "theme_04_",
                                 "theme_05_", "theme_06_", "theme_07_", "theme_08_"};
// Targets are levels, that is powers of two: 10 stands for the 1024 brick and 14 for 16384.
const int kTargets[] = {10, 10, 11, 11, 12, 12, 13, 14};
constexpr int kCities = 8;

// For city 0 this gives "SEOUL_theme_01_". The index is not checked, so it must lie between 0 and
// 7.
std::string StatusKey(int city) { return std::string(kKeys[city]) + "_" + kPrefixes[city]; }
// The suffix brings its own leading underscore: city 0 with "_BUILDING_KEY" gives
// "SEOUL_BUILDING_KEY".
std::string Key(int city, const std::string& suffix) { return kKeys[city] + suffix; }
// The value under this key moves through the states the tests use: 1 while an unlock is pending, 2
// once it has been carried out, 3 when it was answered, and -1 once it has been seen.
std::string UnlockKey(int city) { return Key(city, CDefine::NEW_CITY_NEWMARK_UNLOCK_KEY); }

// A still board with one free column and the brick in hand: nothing merges
// unless the case says so.
SavedGame QuietGame(const std::string& hand = "2") {
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0");
    s.hand = hand;
    s.slots = {"2", "4", "2", "4"};
    return s;
}

// The city's progress as the play screen shows it.
struct Shown {
    // The -1 defaults lie outside what a bar or an alpha can show, so an object missing from the
    // scene fails a comparison instead of passing as an empty bar or a hidden mark.
    float bar = -1;
    std::string text;
    std::string badge;
    float badgeAlpha = -1;
    float marks = -1;
};

Shown ProgressShown(Game& g) {
    Context& c = g.ctx();
    Shown s;
    if (GameObject* o = c.FindByName(CDefine::PROGRESS_BAR_OBJ, true)) s.bar = o->GetComponent<Slider>()->value;
    if (GameObject* o = c.FindByName(CDefine::PROGRESS_TEXT_OBJ, true)) s.text = o->GetComponent<Text>()->text;
    if (GameObject* o = c.FindByName(CDefine::NEW_BUILDING_NOTI_TEXT_OBJ, true)) s.badge = o->GetComponent<Text>()->text;
    if (GameObject* o = c.FindByName(CDefine::NEW_BUILDING_NOTI_BG_OBJ, true))
        s.badgeAlpha = o->GetComponent<Image>()->color.a;
    // The two marks must agree. The result is their common alpha, or -1 when they differ or when
    // either is missing; the unlike starting values keep two missing marks from counting as equal.
    float a1 = -1, a2 = -2;
    if (GameObject* o = c.FindByName(CDefine::CITY_NEW_MARK1_OBJ, true)) a1 = o->GetComponent<Image>()->color.a;
    if (GameObject* o = c.FindByName(CDefine::CITY_NEW_MARK2_OBJ, true)) a2 = o->GetComponent<Image>()->color.a;
    s.marks = a1 == a2 ? a1 : -1;
    return s;
}

std::vector<std::string> Events(Game& g, const std::string& prefix) {
    std::vector<std::string> out;
    // Goes through the whole record from its first line, so the matches stand in the order they
    // happened and the latest one is at the back.
    for (const std::string& e : g.sim.events())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

bool Logged(Game& g, const std::string& part) {
    // Searches the running app's own log, so after a new launch it answers for that launch alone.
    // The damaged-store test uses this to show that a repaired value is not complained about
    // twice.
    for (const std::string& w : g.ctx().log.Warnings())
        if (w.find(part) != std::string::npos) return true;
    return false;
}

MenuController& Menu(Game& g) { return *g.manager().menuController; }

// ------------------------------------------------------------------ the play screen's progress

struct DisplayCase {
    const char* name;
    int city;
    // The highest level ever reached in the city. It may exceed the target, and only what is
    // displayed is capped.
    int best;          // Key + "_BUILDING_KEY"
    // The level up to which the player has looked at the buildings. The badge shows best less
    // this: 9 with 6 looked at gives "3", and equal values hide it.
    int acknowledged;  // Key + "_NEW_BUILDING_UNLOCK_KEY"
    int unlockState;
    float bar;
    const char* text;
    const char* badge;  // "" when hidden
    float marks;
};

class Display : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Display, BarTextBadgeAndMarksFollowTheStoredProgress) {
    const DisplayCase& tc = GetParam();
    Game g;
    g.StoreString(CDefine::CURRENT_STAGE_KEY, std::to_string(tc.city));
    g.StoreInt(Key(tc.city, CDefine::BUILDING_KEY), tc.best);
    g.StoreInt(Key(tc.city, CDefine::NEW_BUILDING_UNLOCK_KEY), tc.acknowledged);
    g.StoreInt(UnlockKey(tc.city), tc.unlockState);
    // Opens every city up to the one after the current city and locks the rest. For Paris, index
    // 2, that is 0 to 3 open and 4 to 7 locked; for the last city all are open.
    for (int i = 0; i < kCities; ++i) g.StoreString(StatusKey(i), i <= tc.city + 1 ? "_inprogress" : "_locked");
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Frames(30);  // several pending-notice checks on the still board

    Shown s = ProgressShown(g);
    EXPECT_NEAR(s.bar, tc.bar, 1e-4);
    EXPECT_EQ(s.text, tc.text);
    EXPECT_EQ(s.badge, tc.badge);
    // The badge's background must follow its text: fully drawn behind a number, fully transparent
    // without one.
    EXPECT_EQ(s.badgeAlpha, std::string(tc.badge).empty() ? 0.0f : 1.0f);
    EXPECT_EQ(s.marks, tc.marks);
    // A target reached in an earlier launch and already seen unlocks nothing again.
    if (tc.unlockState == -1 || tc.unlockState >= 2) {
        // The fallback of 99 makes a missing key fail. A stored 3 has to end as -1, the same as a
        // state that was -1 from the start.
        EXPECT_EQ(g.StoredInt(UnlockKey(tc.city), 99), -1);
        EXPECT_TRUE(Events(g, "service achieve CB_CITY").empty());
    }
}

// The bar is the capped level over the target: 9 of 11 gives about 0.818, and Seoul's 13 of 10 is
// cut to 10 and gives 1. Only text and bar are capped; the badge there is empty because 13 less 13
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Cities, Display,
    ::testing::Values(
        DisplayCase{"ParisNineOfEleven", 2, 9, 9, 0, 9.0f / 11, "9/11", "", 0},
        DisplayCase{"ParisTenOfEleven", 2, 10, 10, 0, 10.0f / 11, "10/11", "", 0},
        DisplayCase{"SeoulThreeNotLookedAt", 0, 9, 6, 0, 0.9f, "9/10", "3", 0},
        DisplayCase{"SeoulReachedEarlierAndSeen", 0, 10, 10, -1, 1, "10/10", "", 0},
        DisplayCase{"SeoulBeyondItsTargetIsCapped", 0, 13, 13, -1, 1, "10/10", "", 0},
        // The city list, made with the scene, marks an answered unlock as seen.
        DisplayCase{"TokyoUnlockAnsweredIsSeenAtTheNextStart", 1, 10, 10, 3, 1, "10/10", "", 0},
        DisplayCase{"NewCityHalfWay", 7, 7, 0, 0, 0.5f, "7/14", "7", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ reaching the target

// Seoul (target 10, 1024) with 512 built in this game already: dropping 256
// onto 256 beside 512 makes 512, which merges on into 1024.
SavedGame SeoulTargetInOneDrop() {
    SavedGame s;
    // The 256 stands at the bottom of column 2 with the 512 to its left in column 1, so the 512
    // made by the drop finds its partner beside it.
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 512 256 0 0");
    s.hand = "256";
    s.slots = {"2", "4", "2", "4"};
    s.lastColumn = 2;
    return s;
}

void LaySeoulAtNine(Game& g) {
    g.StoreInt("SEOUL_BUILDING_KEY", 9);
    g.StoreInt("SEOUL_PROGRESS_KEY", 9);
    // Level 9 is already looked at, so the badge starts hidden and must read 10 - 9 = "1" once the
    // 1024 is made.
    g.StoreInt("SEOUL_NEW_BUILDING_UNLOCK_KEY", 9);
    // The notices of 512 and 256 count as raised already, which leaves the 1024 as the one brick
    // of this chain that can raise a new one.
    g.StoreInt("SEOUL9", 2);
    g.StoreInt("SEOUL8", 2);
    g.StoreString(StatusKey(0), "_inprogress");
    for (int i = 1; i < kCities; ++i) g.StoreString(StatusKey(i), "_locked");
}

TEST(Target, ReachedMidChainTheDisplayChangesAtOnceTheUnlockWaitsForAStillBoard) {
    Game g;
    LaySeoulAtNine(g);
    ASSERT_TRUE(g.Open(SeoulTargetInOneDrop()));
    EXPECT_EQ(ProgressShown(g).text, "9/10");

    g.Drop(2);
    // The frame the 1024 is reported: the chain is still running.
    ASSERT_GT(g.RunUntil([&] { return StageDataManager::Data(g.ctx()).i_UnlockedBuildingNumber == 10; }), 0);
    EXPECT_FALSE(g.manager().b_loadedNewBrick) << "the target came before the board was still";
    Shown s = ProgressShown(g);
    EXPECT_EQ(s.bar, 1);
    EXPECT_EQ(s.text, "10/10");
    EXPECT_EQ(s.marks, 1) << "the marks appear before any popup";
    EXPECT_EQ(s.badge, "1");
    // Read from the running game's prefs and not from the store, because this is a look into the
    // middle of a chain. The fallback of -9 is no state at all, so a missing key cannot pass.
    EXPECT_EQ(g.ctx().prefs().GetInt(UnlockKey(0), -9), 1) << "the unlock is pending";
    EXPECT_TRUE(g.board().b_thereIsNewBuilding);
    EXPECT_EQ(g.ctx().prefs().GetString(StatusKey(1)), "_locked") << "nothing unlocks while the chain runs";
    EXPECT_TRUE(Events(g, "service achieve CB_CITY").empty());

    // The next still check unlocks Tokyo.
    ASSERT_TRUE(g.Settle());
    // Room for a pending-notice check to run on the board that has just come to rest.
    g.Frames(12);
    EXPECT_EQ(g.StoredInt(UnlockKey(0), -9), 2);
    EXPECT_EQ(g.StoredString(StatusKey(0)), "_complete");
    EXPECT_EQ(g.StoredString(StatusKey(1)), "_inprogress");
    EXPECT_EQ(g.StoredString(StatusKey(2)), "_locked");
    EXPECT_EQ(g.StoredInt("ACHIEVEMENT_CITY_UNLOCKED_KEY1"), 1);
    // Comparing the whole list also shows that the unlock was reported exactly once, and for city
    // 1 only.
    EXPECT_EQ(Events(g, "service achieve CB_CITY"), std::vector<std::string>{"service achieve CB_CITY_1 100"});
    EXPECT_FALSE(g.board().b_thereIsNewBuilding) << "the new building's notice was asked for";
    // The city just unlocked is selected, so going to the next stage from here leads to Tokyo.
    EXPECT_EQ(Menu(g).i_selectedStageNo, 1);
}

// The next city's status before the unlock, and after it.
struct UnlockCase {
    const char* name;
    const char* before;  // "" : none stored
    const char* after;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(Unlock, OnlyALockedOrMissingNextCityOpensACompletedOneStaysComplete) {
    const UnlockCase& tc = GetParam();
    Game g;
    g.StoreInt("SEOUL_BUILDING_KEY", 10);
    // A pending unlock laid straight into the store, so the first check on a still board has to
    // carry it out without any brick being dropped.
    g.StoreInt(UnlockKey(0), 1);
    g.StoreString(StatusKey(0), "_inprogress");
    // An empty `before` writes no key at all, which is a different case from storing an empty
    // text.
    if (*tc.before) g.StoreString(StatusKey(1), tc.before);
    // A completed Tokyo keeps its own target reached.
    if (std::string(tc.before) == "_complete") g.StoreInt("TOKYO_BUILDING_KEY", 10);
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Frames(12);
    EXPECT_EQ(g.StoredInt(UnlockKey(0), -9), 2);
    EXPECT_EQ(g.StoredString(StatusKey(0)), "_complete");
    EXPECT_EQ(g.StoredString(StatusKey(1)), tc.after);
    EXPECT_EQ(g.StoredInt("ACHIEVEMENT_CITY_UNLOCKED_KEY1"), 1);
}

INSTANTIATE_TEST_SUITE_P(NextCity, Unlock,
                         ::testing::Values(UnlockCase{"Locked", "_locked", "_inprogress"},
                                           UnlockCase{"Missing", "", "_inprogress"},
                                           UnlockCase{"InProgress", "_inprogress", "_inprogress"},
                                           UnlockCase{"Complete", "_complete", "_complete"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Target, TheLastCityCompletesAndUnlocksNothingPastTheTable) {
    Game g;
    g.StoreString(CDefine::CURRENT_STAGE_KEY, "7");
    g.StoreInt("NEWCITY_BUILDING_KEY", 14);
    g.StoreInt(UnlockKey(7), 1);
    for (int i = 0; i < kCities; ++i) g.StoreString(StatusKey(i), i < 7 ? "_complete" : "_inprogress");
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Frames(12);
    EXPECT_EQ(g.StoredInt(UnlockKey(7), -9), 2);
    EXPECT_EQ(g.StoredString(StatusKey(7)), "_complete");
    // Asked for as a stored value and not with a fallback: nothing may have been written, not even
    // a 0. Key 8 would belong to a city after index 7, the last one.
    EXPECT_FALSE(g.StoredValue(CDefine::NEW_CITY_KEYVALUE).has_value());
    EXPECT_FALSE(g.StoredValue("ACHIEVEMENT_CITY_UNLOCKED_KEY8").has_value());
    EXPECT_TRUE(Events(g, "service achieve CB_CITY").empty());
    EXPECT_EQ(ProgressShown(g).text, "14/14");
    // "Next" past the last city goes nowhere.
    Menu(g).GoToStageWith();
    g.Frames(2);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 7);
    EXPECT_EQ(g.StoredString(CDefine::CURRENT_STAGE_KEY), "7");
}

// ------------------------------------------------------------------ the new-building notice

// The notice state of level 8 for the game: raised once (2), re-armed (1).
int Notice8(Game& g) { return g.ctx().prefs().GetInt("SEOUL8", 0); }

// 128 + 128 on the board: the drop of a 128 makes 256.
SavedGame TwoFiftySixInOneDrop(const std::string& hand = "128") {
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 128 0 0");
    s.hand = hand;
    s.slots = {"2", "4", "2", "4"};
    return s;
}

TEST(NewBuilding, TheFirst256OfAGameRaisesTheNoticeTheSecondDoesNotARetryReArmsIt) {
    Game g;
    // The city's best is already 9, above the 256's level 8. The notice therefore has to go by
    // what this game has built and not by the record.
    g.StoreInt("SEOUL_BUILDING_KEY", 9);
    ASSERT_TRUE(g.Open(TwoFiftySixInOneDrop()));
    g.Drop(2);
    ASSERT_GT(g.RunUntil([&] { return g.board().b_thereIsNewBuilding; }), 0) << "the first 256 of the game";
    EXPECT_EQ(Notice8(g), 2);
    ASSERT_TRUE(g.Settle());
    g.Frames(12);
    EXPECT_FALSE(g.board().b_thereIsNewBuilding) << "the notice was asked for once the board was still";

    // A second 256 in the same game: 128 dropped on a new 128 next to it.
    g.Kill();
    SavedGame again = TwoFiftySixInOneDrop();
    // The old 256 stands in column 4 and the new one is made in column 2. The empty column 3 keeps
    // them apart; merged, they would make a 512, which could raise a notice for level 9.
    again.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 128 0 256");
    g.LayIn(again);
    g.Boot();
    ASSERT_TRUE(g.Settle());
    g.Drop(2);
    bool raised = false;
    for (int k = 0; k < 60 * 5; ++k) {
        g.Frames(1);
        // Watched in every frame, because the flag is dropped again as soon as the notice has been
        // asked for. A look at the end alone could miss it.
        raised = raised || g.board().b_thereIsNewBuilding;
    }
    EXPECT_FALSE(raised) << "a second 256 in the same game";

    // Retry: a new game, and the next 256 raises the notice again.
    Menu(g).RestartGame();
    g.Frames(2);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(Notice8(g), 1) << "re-armed for the new game";
    EXPECT_EQ(g.StoredInt("SEOUL8"), 1);
    EXPECT_EQ(g.StoredInt("SEOUL7", -1), -1) << "level 7 has no notice";
    // A new game also starts its own progress afresh, and the stored number must agree with the
    // one in memory.
    EXPECT_EQ(g.StoredInt("SEOUL_PROGRESS_KEY", -1), StageDataManager::Data(g.ctx()).i_progressBuildingNumber);
    // Reports a 256 directly instead of playing up to one; the notice depends on the reported
    // value and the state of its level.
    StageDataManager::UpdateMaxBrickNumber(g.ctx(), 256);
    EXPECT_TRUE(g.board().b_thereIsNewBuilding);
}

TEST(NewBuilding, A128NeverRaisesTheNotice) {
    Game g;
    SavedGame s = TwoFiftySixInOneDrop("64");
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 64 0 0");
    ASSERT_TRUE(g.Open(s));
    g.Drop(2);
    bool raised = false;
    for (int k = 0; k < 60 * 3; ++k) {
        g.Frames(1);
        raised = raised || g.board().b_thereIsNewBuilding;
    }
    // Shows that the two 64s did merge, in cell 5 * 5 + 2 = 27, the bottom of column 2. Without a
    // 128 on the board the missing notice would prove nothing.
    EXPECT_EQ(g.Values()[27], 128);
    EXPECT_FALSE(raised);
    EXPECT_EQ(g.StoredInt("SEOUL7", -1), -1);
}

// A game that ended before the app was closed: the next launch begins a new
// game, whose notices are armed again although the old game's states stand.
TEST(NewBuilding, ANewGameBegunAtStartUpAfterAGameOverIsArmedAgain) {
    Game g;
    SavedGame s = TwoFiftySixInOneDrop();
    g.LayIn(s);
    // A status of 0 says that the stored game is over, so the start must begin a new one although
    // its cells are still in the store.
    g.StoreInt(CDefine::GAME_PLAYING_STATUS_KEY, 0);
    g.StoreInt("SEOUL_BUILDING_KEY", 11);
    g.StoreInt("SEOUL_PROGRESS_KEY", 11);
    // Left as raised by the old game. If they were not re-armed, the new game's 256 would pass
    // without a notice.
    for (int level = 8; level <= 11; ++level) g.StoreInt("SEOUL" + std::to_string(level), 2);
    g.Boot();
    ASSERT_TRUE(g.Settle());
    for (int level = 8; level <= 14; ++level) EXPECT_EQ(g.StoredInt("SEOUL" + std::to_string(level)), 1) << level;
    EXPECT_EQ(g.StoredInt("SEOUL_PROGRESS_KEY", -1), StageDataManager::Data(g.ctx()).i_progressBuildingNumber);
    // Level 6 is the 64 brick. The old game's 11 must not carry over into the progress of the new
    // one, while the best ever below keeps it.
    EXPECT_LE(StageDataManager::Data(g.ctx()).i_progressBuildingNumber, 6) << "only drawn bricks so far";
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_UnlockedBuildingNumber, 11) << "the best ever stays";
    StageDataManager::UpdateMaxBrickNumber(g.ctx(), 256);
    EXPECT_TRUE(g.board().b_thereIsNewBuilding) << "the first 256 of the new game";
}

// ------------------------------------------------------------------ status repairs at scene start

struct RepairCase {
    const char* name;
    std::vector<std::pair<int, int>> best;              // city, Key + "_BUILDING_KEY"
    std::vector<std::pair<int, const char*>> statuses;  // city, stored status
    // "0" makes the start a first play, which sets up the cities' statuses; the other cases use
    // "5" so that only the repairs are at work.
    const char* launches;
    std::vector<std::pair<int, const char*>> expect;    // city, status after the start
};

class Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Repair, StatusesAgreeWithTheTargetsReachedAndNoOpenCityIsLost) {
    const RepairCase& tc = GetParam();
    Game g;
    for (auto [city, level] : tc.best) g.StoreInt(Key(city, CDefine::BUILDING_KEY), level);
    for (auto [city, status] : tc.statuses) g.StoreString(StatusKey(city), status);
    SavedGame s = QuietGame();
    s.launches = tc.launches;
    g.LayIn(s);
    g.Boot();
    g.Frames(2);
    // The fallback "none" lets a case state that a status was not written: with Seoul complete,
    // Tokyo opens and Paris is still expected to have no status.
    for (auto [city, status] : tc.expect) EXPECT_EQ(g.StoredString(StatusKey(city), "none"), status) << kKeys[city];
}

// A repair opens one city ahead and no more: Paris complete opens index 3 while 4 stays locked. In
// the first-play case index 4 is complete and so opens 5; 2 and 6 had no status and become locked,
// and 1 and 3 keep the one they had.
INSTANTIATE_TEST_SUITE_P(
    SceneStart, Repair,
    ::testing::Values(
        RepairCase{"TargetReachedCompletesAndOpensTheNext",
                   {{0, 10}},
                   {{0, "_inprogress"}, {1, "_locked"}},
                   "5",
                   {{0, "_complete"}, {1, "_inprogress"}, {2, "none"}}},
        RepairCase{"ACompletedSuccessorStaysComplete",
                   {{0, 10}, {1, 10}},
                   {{0, "_complete"}, {1, "_complete"}, {2, "_locked"}},
                   "5",
                   {{0, "_complete"}, {1, "_complete"}, {2, "_inprogress"}}},
        RepairCase{"ACityListedCompleteOpensItsLockedSuccessor",
                   {},
                   {{2, "_complete"}, {3, "_locked"}, {4, "_locked"}},
                   "5",
                   {{2, "_complete"}, {3, "_inprogress"}, {4, "_locked"}}},
        RepairCase{"TheLastCityCompleteWritesNothingPastTheTable",
                   {{7, 14}},
                   {{7, "_inprogress"}},
                   "5",
                   {{7, "_complete"}}},
        RepairCase{"AFirstPlaySetUpLocksNoOpenedCity",
                   {},
                   {{0, "_complete"}, {1, "_inprogress"}, {3, "_inprogress"}, {4, "_complete"}, {5, "_locked"}},
                   "0",
                   {{0, "_complete"}, {1, "_inprogress"}, {2, "_locked"}, {3, "_inprogress"}, {4, "_complete"},
                    {5, "_inprogress"}, {6, "_locked"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ picking a city, travelling

struct PickCase {
    const char* name;
    const char* status;  // the picked city's stored status; "" none
    bool reports;        // its unlock is recorded and reported
};

class Pick : public ::testing::TestWithParam<PickCase> {};

TEST_P(Pick, ALockedCityPickedOpensWhateverTheAnswer) {
    const PickCase& tc = GetParam();
    Game g;
    g.StoreString(StatusKey(0), "_inprogress");
    if (*tc.status) g.StoreString(StatusKey(4), tc.status);
    ASSERT_TRUE(g.Open(QuietGame()));
    // Picking alone is tested here. The question it brings up is left unanswered, and the city
    // must be open all the same.
    Menu(g).SelectCityOnTheList(4);
    g.Frames(2);
    EXPECT_EQ(Menu(g).i_selectedStageNo, 4);
    const std::string expected = std::string(tc.status) == "_complete" ? "_complete" : "_inprogress";
    EXPECT_EQ(g.StoredString(StatusKey(4)), expected);
    // A city that was already open expects 0 here, which is also what a key that was never written
    // reads as.
    EXPECT_EQ(g.StoredInt("ACHIEVEMENT_CITY_UNLOCKED_KEY4"), tc.reports ? 1 : 0);
    EXPECT_EQ(Events(g, "service achieve CB_CITY").size(), tc.reports ? 1u : 0u);
    // Answering no leaves the player where they were.
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 0);
    EXPECT_EQ(g.StoredString(CDefine::CURRENT_STAGE_KEY, "0"), "0");
}

INSTANTIATE_TEST_SUITE_P(CityList, Pick,
                         ::testing::Values(PickCase{"Locked", "_locked", true}, PickCase{"NoneStored", "", true},
                                           PickCase{"InProgress", "_inprogress", false},
                                           PickCase{"Complete", "_complete", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Travel, TheCurrentCityAndCitiesOutsideTheTableCannotBePicked) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    // The current city, then one below the table, the first index past it, and one far beyond.
    // None may replace the -1 that stands for no city picked.
    for (int pick : {0, -1, 8, 1000}) {
        Menu(g).SelectCityOnTheList(pick);
        EXPECT_EQ(Menu(g).i_selectedStageNo, -1) << pick;
    }
    // With nothing picked, going on must leave the player in the current city; the -1 must not be
    // used as an index.
    Menu(g).GoToStageWith();
    g.Frames(2);
    EXPECT_EQ(StageDataManager::Data(g.ctx()).i_currentStageDataNumber, 0);
}

// What belongs to the city being played, as the screen and the store show it.
void ExpectCity(Game& g, int city, const std::string& best, const std::string& where) {
    SCOPED_TRACE(where);
    Context& c = g.ctx();
    EXPECT_EQ(StageDataManager::Data(c).i_currentStageDataNumber, city);
    EXPECT_EQ(g.StoredString(CDefine::CURRENT_STAGE_KEY, "0"), std::to_string(city));
    EXPECT_EQ(c.FindByName(CDefine::BOARD_BACKGROUND_OBJ)->GetComponent<SpriteRenderer>()->sprite,
              std::string(kPrefixes[city]) + "board");
    EXPECT_EQ(c.FindByName(CDefine::CITY_BACKGROUND_OBJ)->GetComponent<SpriteRenderer>()->sprite,
              std::string(kPrefixes[city]) + "bg");
    const Color bg = StageDataManager::ReturnBackgroundColor(c);
    EXPECT_EQ(c.clearColor.r, bg.r);
    EXPECT_EQ(c.clearColor.g, bg.g);
    EXPECT_EQ(c.clearColor.b, bg.b);
    std::string music = "music music_";
    // The music is named after the city's key in small letters, so SEOUL expects "music
    // music_seoul".
    for (const char* k = kKeys[city]; *k; ++k) music += static_cast<char>(std::tolower(*k));
    auto played = Events(g, "music music_");
    ASSERT_FALSE(played.empty());
    // Only the last piece started counts; after travelling, the music of the city left behind is
    // still in the record before it.
    EXPECT_EQ(played.back(), music);
    EXPECT_EQ(g.score().txt_BestScore->text, best);
    EXPECT_EQ(StageDataManager::Data(c).s_BestScoreKey, Key(city, CDefine::BEST_SCORE_KEY));
    EXPECT_EQ(StageDataManager::Data(c).s_CurrentScoreKey, Key(city, CDefine::CURRENT_SCORE_KEY));
    // The expected text is worked out from the stored level, capped at the target: Paris with 8 of
    // 11 expects "8/11", and a level of 12 in Seoul would expect "10/10".
    EXPECT_EQ(ProgressShown(g).text, std::to_string(std::min(g.ctx().prefs().GetInt(Key(city, CDefine::BUILDING_KEY)),
                                                             kTargets[city])) +
                                         "/" + std::to_string(kTargets[city]));
    // The new game's bricks are the city's own pictures.
    ExpectStillBoard(g, where);
}

TEST(Travel, GoingToAPickedCityChangesItsArtMusicScoresAndKeys) {
    Game g;
    g.StoreString(StatusKey(0), "_inprogress");
    g.StoreString("SEOUL_BEST_SCORE_KEY", "1200");
    g.StoreString("PARIS_BEST_SCORE_KEY", "56000");
    g.StoreString("SEOUL_CURRENT_SCORE_KEY", "300");
    // Gives Paris progress of its own, so a screen that still showed Seoul's level after the
    // journey would be noticed.
    g.StoreInt("PARIS_BUILDING_KEY", 8);
    SavedGame s = QuietGame();
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 8 16 32 64");
    ASSERT_TRUE(g.Open(s));
    // Checks the starting city with the same helper first, so the later check proves a change and
    // not merely a state that was there all along.
    ExpectCity(g, 0, "1,200", "in Seoul");

    Menu(g).SelectCityOnTheList(2);
    Menu(g).GoToStageWith();
    g.Frames(2);
    ASSERT_TRUE(g.Settle());
    ExpectCity(g, 2, "56,000", "in Paris");
    // No status was stored for Paris: picking it is what opened it.
    EXPECT_EQ(g.StoredString(StatusKey(2)), "_inprogress");
    EXPECT_EQ(Sum(g.Values()), 0) << "a new game in the new city";
    EXPECT_EQ(g.StoredString("PARIS_CURRENT_SCORE_KEY", "0"), "0");
    EXPECT_EQ(g.StoredString("SEOUL_BEST_SCORE_KEY"), "1200") << "Seoul's best stays Seoul's";
}

// ------------------------------------------------------------------ a damaged store

TEST(DamagedProgress, BadStoredValuesReadSoundAreLoggedAndWrittenBackSound) {
    Game g;
    g.Store("SEOUL_BUILDING_KEY", PrefValue::String("12"));      // a number as text
    g.StoreInt("SEOUL_PROGRESS_KEY", 99);                         // past the highest level
    g.StoreInt("SEOUL_NEW_BUILDING_UNLOCK_KEY", 20);              // above the level reached
    g.Store(UnlockKey(0), PrefValue::String("soon"));             // garbage
    g.Store(StatusKey(0), PrefValue::Int(3));                     // a status of the wrong type
    g.StoreString(StatusKey(1), "_unlocked");                     // an unknown status
    g.StoreString(StatusKey(2), "_locked");
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Frames(12);

    for (const char* key : {"SEOUL_BUILDING_KEY", "SEOUL_PROGRESS_KEY", "SEOUL_NEW_BUILDING_UNLOCK_KEY",
                            "SEOUL_NEW_CITY_NEWMARK_UNLOCK_KEY", "SEOUL_theme_01_", "TOKYO_theme_02_"})
        EXPECT_TRUE(Logged(g, key)) << key;
    EXPECT_EQ(g.StoredInt("SEOUL_BUILDING_KEY"), 12);
    // Level 14 is the highest there is, so the stored 99 is cut to it instead of being thrown
    // away.
    EXPECT_EQ(g.StoredInt("SEOUL_PROGRESS_KEY"), 14);
    // Seoul's target was reached: complete, and Tokyo, which it opened, stays open.
    EXPECT_EQ(g.StoredString(StatusKey(0)), "_complete");
    EXPECT_EQ(g.StoredString(StatusKey(1)), "_inprogress");
    EXPECT_EQ(g.StoredString(StatusKey(2)), "_locked");
    // The garbage unlock state read as "seen" (Tokyo is open), so nothing unlocks again.
    EXPECT_EQ(g.StoredInt(UnlockKey(0), 99), -1);
    EXPECT_TRUE(Events(g, "service achieve CB_CITY").empty());
    Shown s = ProgressShown(g);
    EXPECT_EQ(s.text, "10/10");
    EXPECT_EQ(s.bar, 1);
    // The looked-at level of 20 is cut to the level reached, 12, so the badge is 12 - 12 = 0 and
    // hidden. Uncut it would come to -8.
    EXPECT_EQ(s.badge, "") << "never a negative badge";
    EXPECT_EQ(g.StoredInt("SEOUL_NEW_BUILDING_UNLOCK_KEY"), 12);

    // Read once: a second launch logs nothing more about them.
    g.Kill();
    g.Boot();
    g.Frames(12);
    EXPECT_FALSE(Logged(g, "SEOUL_BUILDING_KEY"));
    EXPECT_FALSE(Logged(g, "SEOUL_theme_01_"));
}

TEST(DamagedProgress, AGarbageUnlockStateOfAReachedTargetWithTheNextCityLockedUnlocksItOnce) {
    Game g;
    g.StoreInt("SEOUL_BUILDING_KEY", 10);
    g.StoreString(StatusKey(0), "_inprogress");
    g.StoreString(StatusKey(1), "_locked");
    // The same kind of garbage as in the test above, but here Tokyo is still locked. The state
    // must therefore read as a pending unlock and not as one already seen, or the city would never
    // open.
    g.Store(UnlockKey(0), PrefValue::String("x"));
    ASSERT_TRUE(g.Open(QuietGame()));
    g.Frames(30);
    EXPECT_EQ(g.StoredInt(UnlockKey(0), 99), 2);
    EXPECT_EQ(g.StoredString(StatusKey(1)), "_inprogress");
    // The 30 frames hold several pending-notice checks, so a state that failed to move on from
    // pending would report the unlock more than once.
    EXPECT_EQ(Events(g, "service achieve CB_CITY").size(), 1u);
}

}  // namespace
}  // namespace cb::test
