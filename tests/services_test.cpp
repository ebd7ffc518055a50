/*
 * Plays the game headlessly from text scripts and checks what its services report: achievements,
 * leaderboards, sign-in, analytics events, the daily-bonus reminder, pausing while hidden and the
 * crash notice. A script stores prefs, boots, clicks and ticks, and prints state as lines of text,
 * in which the tests then search for the lines they want. Play and Reminder each build a fresh Sim
 * for one script, the first on the stored game in kGame, the second on a held clock, and both run
 * it through Drive. Tests that must reach into the game between steps, or need other starting
 * prefs, keep their own Sim and call Drive on it, so state carries over from one call to the next.
 * Prefs are set ahead of the boot, since the start is what reads them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/Sim.h"
#include "tests/fixtures/script_runner.h"

using namespace cb;

namespace {

// Stored state of a game in progress, put in front of the script by Play. The launch counter is
// stored as 5 and a start adds one, which is why the event tests below look for 6. MKV25 is the
// first cell of the bottom row by the numbering in AlmostFull. A later "pref set" of the same key
// in a script replaces the value given here.
const std::string kGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n"
    "pref set NOTICE_POPUP_KEY int 1\n" +
    std::string(test::kPlayedBefore) +
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 2\n";

// Runs a script on the driver as it stands (no notice preset: the first
// start below must see it) and gives back what it printed.
std::string Drive(Sim& sim, const std::string& script) {
    // Run reads commands from one stream and prints to the other, so a whole session fits in two
    // strings.
    std::istringstream in(script);
    std::ostringstream out;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. A script that stops with an error marks the test failed and shows its
    // output, and the caller still gets what was printed up to then.
    EXPECT_EQ(sim.Run(in, out), 0) << out.str();
    return out.str();
}

// Each call has its own Sim, gone on return, so no prefs or events pass from one case to the next;
// what is left is the printed text. A restart within a case has to be written into the script as
// kill and boot.
std::string Play(const std::string& script) {
    Sim sim(test::MemoryOptions());
    return Drive(sim, kGame + script);
}

// One row of the table: what names the case in a failure message, script goes after kGame, and the
// two lists hold pieces of text to look for in the output.
struct ServiceCase {
    const char* what;
    const char* script;
    std::vector<const char*> present, absent;
};

class Service : public ::testing::TestWithParam<ServiceCase> {};

// Order does not matter here: each entry is searched for from the start of the output. An entry
// ending in "|0" in the absent list asks for a count above zero without fixing the number, while
// the same ending in the present list asks for exactly none.
TEST_P(Service, ReportsAndScreens) {
    const ServiceCase& tc = GetParam();
    const std::string out = Play(tc.script);
    // A plain substring search, so "|1" would also match a count of 10; entries that must be exact
    // end in a newline.
    for (const char* p : tc.present) EXPECT_NE(out.find(p), std::string::npos) << tc.what << ": " << p << "\n" << out;
    for (const char* a : tc.absent) EXPECT_EQ(out.find(a), std::string::npos) << tc.what << ": " << a << "\n" << out;
}

// Some rows rest on their numbers. The damaged board holds three results, of which 900 alone is
// readable, so a "Rank 2" line must not appear. After the cancelled sign-in the second start
// leaves the sign-in count at 1 and the pref at 0; the achievements button then brings one "ok"
// and sets the pref to 1. On the leaderboard, Previous from Seoul (board 0) wraps to New City
// (board 7, 4096 shown as 4,096), and Next twice passes Seoul and reaches Tokyo (board 1). Closing
// and opening it again returns to Seoul, the current city.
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
                    {"Rank 2"}},
        ServiceCase{"a cancel at the first start is not asked again; the achievements button asks, and its success "
                    "turns signing in at start back on",
                    "service answer cancel\nboot\nsettle\nkill\nservice answer ok\nboot\nsettle\n"
                    "print count service signin\npref get GOOGLE_LOGIN_SUCCESS_KEY\n"
                    "click SettingsButton\ntick 0.5\nclick Settings/Achievement Button\ntick 0.5\nprint popups\n"
                    "print count service signin ok\npref get GOOGLE_LOGIN_SUCCESS_KEY\n",
                    {"count service signin|1\n", "pref GOOGLE_LOGIN_SUCCESS_KEY int 0",
                     "popups Settings Achievements", "count service signin ok|1", "pref GOOGLE_LOGIN_SUCCESS_KEY int 1"},
                    {}},
        ServiceCase{"a failed sign-in at start that is no cancel leaves signing in at start on",
                    "service answer fail\nboot\nsettle\npref get GOOGLE_LOGIN_SUCCESS_KEY\nkill\n"
                    "service answer ok\nboot\nsettle\nprint count service signin ok\n",
                    {"pref GOOGLE_LOGIN_SUCCESS_KEY none", "count service signin ok|1"},
                    {}},
        ServiceCase{"signed out, earned achievements and scores wait; once signed in, the refresh sends them",
                    "pref set ACHIEVEMENT_COMBO_KEY int 4\nservice answer cancel\nboot\nsettle\ntick 3\n"
                    "print count service achieve\nclick LeaderboardButton\ntick 0.5\nprint popups\n"
                    "service answer ok\nmark\nclick LeaderboardButton\ntick 0.5\nprint popups\n"
                    "click Leaderboard/Close Button\ntick 3\nprint count service achieve CB_COMBO_4\n"
                    "print count service achieve CB_COMBO_5\n",
                    {"count service achieve|0", "popups none\n", "popups Leaderboard",
                     "count service achieve CB_COMBO_4|1", "count service achieve CB_COMBO_5|0"},
                    {}},
        ServiceCase{"the leaderboard opens on the current city and its arrows step through every city round the list",
                    "pref set SERVICE_LEADERBOARD_CB_BOARD_7 string 4096@2026/01/01 09:00:00\n"
                    "boot\nsettle\nclick LeaderboardButton\ntick 0.5\nprint text Leaderboard/Rows/City Text\n"
                    "click Leaderboard/Previous City Button\ntick 0.2\nprint text Leaderboard/Rows/City Text\n"
                    "print text Leaderboard/Rows/Rank 1 Score\nclick Leaderboard/Next City Button\ntick 0.2\n"
                    "click Leaderboard/Next City Button\ntick 0.2\nprint text Leaderboard/Rows/City Text\n"
                    "print events 1\nclick Leaderboard/Close Button\ntick 0.5\nclick LeaderboardButton\ntick 0.5\n"
                    "print text Leaderboard/Rows/City Text\n",
                    {"City Text|Seoul\ntext Leaderboard/Rows/City Text|New City\n", "Rank 1 Score|4,096",
                     "City Text|Tokyo\nservice show leaderboard CB_BOARD_1\n", "City Text|Seoul\n"},
                    {}}));

// The daily-bonus reminder, on a held clock so that its times are exact.
std::string Reminder(const std::string& script) {
    Sim sim(test::MemoryOptions());
    // The last claim, 2025/12/30 08:00, lies 52 hours before the clock's 2026/01/01 12:00, more
    // than a day, so the bonus opens at the start. The clock is set and held before the boot; from
    // then on "clock add" and "clock set" move it, and ticks do not, which the cases exact to the
    // second depend on.
    return Drive(sim,
                     "pref set STAGE_LAUNCH_COUNTER_KEY string 5\npref set GAME_PLAYING_STATUS int 1\n"
                     "pref set NOTICE_POPUP_KEY int 1\npref set WENDLOP_DOWNLOAD_KEY int 1\n"
                     "pref set LaunchTime string 2025/12/30 08:00:00\nclock set 2026/01/01 12:00:00\nclock hold\n" +
                         script);
}

// Unlike ServiceCase, a row has a single expected text instead of lists, because these cases are
// about lines that follow one another.
struct ReminderCase {
    const char* what;
    const char* script;
    const char* expected;  // these lines, in this order, among the output
};

class ReminderTimes : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReminderTimes, OneReminderDueWithTheNextBonus) {
    const ReminderCase& tc = GetParam();
    const std::string out = Reminder(tc.script);
    // The expected text is searched for as one block, so its lines must be adjacent: an extra line
    // printed between two of them fails the case as surely as a missing one.
    EXPECT_NE(out.find(tc.expected), std::string::npos) << tc.what << "\n" << out;
}

// A day less twenty minutes is 85200 seconds. Claimed at 12:00, the reminder is due at 11:40 the
// next day; claimed at 14:00, at 13:40. The hint rounds hours down: 82800 seconds left is still 23
// h, one second less is 22 h. In the last hour it rounds minutes up: 85200 - 81601 = 3599 seconds
// left reads 60 min, 1 second reads 1 min, and 0 reads as ready. In the restart case the start at
// 11:40 already opens the bonus and moves the reminder to 11:20 on the day after.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderTimes,
    ::testing::Values(
        ReminderCase{"the bonus opening cancels all, registers the channel, and schedules one a day less twenty "
                     "minutes on",
                     "boot\ntick 1\nprint popups\nprint events 10\n",
                     "notify cancel all\nnotify channel Tovalin\nnotify schedule Tovalin 2026/01/02 11:40:00\n"},
        ReminderCase{"a late claim moves the reminder to a day less twenty minutes after the claim",
                     "boot\ntick 1\nclock add 7200\nclick Daily_Bonus/Confirm Button\ntick 1\n"
                     "pref get LaunchTime\nprint notifications\nprint text BonusHint/BonusHintText\n",
                     "pref LaunchTime string 2026/01/01 14:00:00\nnotifications 1\n"
                     "notification Tovalin 2026/01/02 13:40:00 pending|"},
        ReminderCase{"the hint counts down in whole hours to the bonus the reminder tells of",
                     "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\nprint text BonusHint/BonusHintText\n"
                     "clock add 2400\ntick 1\nprint text BonusHint/BonusHintText\n"
                     "clock add 1\ntick 1\nprint text BonusHint/BonusHintText\n",
                     "BonusHintText|Next bonus in 23 h\ntext BonusHint/BonusHintText|Next bonus in 23 h\n"
                     "text BonusHint/BonusHintText|Next bonus in 22 h\n"},
        ReminderCase{"in its last hour the hint counts the minutes begun",
                     "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\nclock add 81601\ntick 1\n"
                     "print text BonusHint/BonusHintText\nclock add 3598\ntick 1\nprint text BonusHint/BonusHintText\n"
                     "clock add 1\ntick 1\nprint text BonusHint/BonusHintText\n",
                     "BonusHintText|Next bonus in 60 min\ntext BonusHint/BonusHintText|Next bonus in 1 min\n"
                     "text BonusHint/BonusHintText|Daily bonus ready!\n"},
        ReminderCase{"across a restart the shown reminder is replaced by the next one, and only one is kept",
                     "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\nkill\n"
                     "clock set 2026/01/02 11:40:00\nprint notifications\nboot\ntick 1\nprint popups\n"
                     "print notifications\nprint text BonusHint/BonusHintText\n",
                     "notifications 1\nnotification Tovalin 2026/01/02 11:40:00 shown|"
                     "Your daily bonus is ready!|Come back and collect today's free items.\npopups Daily_Bonus\n"
                     "notifications 1\nnotification Tovalin 2026/01/03 11:20:00 pending|"
                     "Your daily bonus is ready!|Come back and collect today's free items.\n"
                     "text BonusHint/BonusHintText|Daily bonus ready!\n"}));

// The reminder switch: off, the schedule still follows the bonus, but the
// service shows nothing when the reminder comes due; on again, the next one shows.
struct SwitchCase {
    const char* what;
    const char* script;
    std::vector<const char*> inOrder;  // these lines, each after the one before
    // Looked for in the whole output, not just after the last line of inOrder.
    std::vector<const char*> absent;
};

class ReminderSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Every row gets the same two prints at its end, so the scripts hold actions alone and the lists
// can name both recorded events and the reminders still kept.
TEST_P(ReminderSwitch, ShowsTheDueReminderOnlyWhileOn) {
    const SwitchCase& tc = GetParam();
    // The script is made a std::string first, since a const char* and a literal cannot be added.
    const std::string out = Reminder(std::string(tc.script) + "print events 40\nprint notifications\n");
    // ASSERT ends the case here when the order is wrong, so the absent lines are checked just for
    // runs that got the expected sequence.
    ASSERT_TRUE(test::InOrder(out, {tc.inOrder.begin(), tc.inOrder.end()})) << tc.what;
    for (const char* line : tc.absent) EXPECT_EQ(out.find(line), std::string::npos) << tc.what << ": " << line << "\n" << out;
}

// Claims the bonus that opens at the start, then lets its reminder come due.
#define CLAIM_AND_WAIT "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\nclock add 85200\ntick 1\n"
// A macro and not a std::string, so that the compiler joins it to the literals beside it and the
// result still fits the const char* script field. It presses the switch once, so the stored value
// decides whether that turns reminders on or off, and it closes the settings again so that the
// popup does not go on holding the game.
#define TOGGLE_IN_SETTINGS "click SettingsButton\ntick 0.5\nclick Settings/Reminder Button\nclick Settings/Confirm Button\ntick 0.5\n"

// Each wait is 85200 seconds, exactly the time from a claim to its reminder, so the reminder comes
// due on the tick that follows. As the next one is counted from that moment, the times move twenty
// minutes earlier each day: 11:40, 11:20, 11:00. "notify silent" is the record of a reminder that
// came due with the switch off. In the last row the time passes between kill and boot, so neither
// "shown" nor "silent" may be recorded, though the new start still schedules the next reminder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderSwitch,
    ::testing::Values(
        SwitchCase{"on, as a fresh device has it: the due reminder is shown",
                   CLAIM_AND_WAIT,
                   {"notify cancel all", "notify channel Tovalin", "notify schedule Tovalin 2026/01/02 11:40:00",
                    "notify shown Tovalin 2026/01/02 11:40:00"},
                   {"notify silent"}},
        SwitchCase{"stored off: cancel all, the channel and one reminder a day less twenty minutes on, none shown",
                   "pref set ReminderStatus int 1\n" CLAIM_AND_WAIT,
                   {"notify cancel all", "notify channel Tovalin", "notify schedule Tovalin 2026/01/02 11:40:00",
                    "notify silent Tovalin 2026/01/02 11:40:00", "notify schedule Tovalin 2026/01/03 11:20:00",
                    "notification Tovalin 2026/01/03 11:20:00 pending|Your daily bonus is ready!|Come back and collect "
                    "today's free items."},
                   {"notify shown"}},
        SwitchCase{"switched off in the settings after the claim: the pending one passes unseen",
                   "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\n" TOGGLE_IN_SETTINGS
                   "clock add 85200\ntick 1\n",
                   {"notify schedule Tovalin 2026/01/02 11:40:00", "notify reminders off",
                    "notify silent Tovalin 2026/01/02 11:40:00"},
                   {"notify shown"}},
        SwitchCase{"off while one came due, then on again: the next reminder is shown",
                   "pref set ReminderStatus int 1\n" CLAIM_AND_WAIT
                   "click Daily_Bonus/Confirm Button\ntick 1\n" TOGGLE_IN_SETTINGS "clock add 85200\ntick 1\n",
                   {"notify silent Tovalin 2026/01/02 11:40:00", "notify schedule Tovalin 2026/01/03 11:20:00",
                    "notify reminders on", "notify shown Tovalin 2026/01/03 11:20:00",
                    "notify schedule Tovalin 2026/01/04 11:00:00"},
                   {}},
        SwitchCase{"a reminder that came due while no game ran is not this game's to show or silence",
                   "boot\ntick 1\nclick Daily_Bonus/Confirm Button\ntick 1\nkill\nclock add 85200\n"
                   "pref set ReminderStatus int 1\nboot\ntick 1\n",
                   {"notify schedule Tovalin 2026/01/03 11:20:00"},
                   {"notify shown", "notify silent"}}));

#undef CLAIM_AND_WAIT
#undef TOGGLE_IN_SETTINGS

// The board full below its top row but for one cell in column 4, on which
// a 16 lands and ends the game.
std::string AlmostFull() {
    // 2 and 4 alternate along rows and columns, so no cell equals a neighbour and nothing can
    // merge. The 16 that is dropped matches neither value, so it cannot make room either. Changing
    // a single number here may give the board a move and keep the game from ending.
    const int rows[5][5] = {{2, 4, 2, 4, 0}, {4, 2, 4, 2, 4}, {2, 4, 2, 4, 2}, {4, 2, 4, 2, 4}, {2, 4, 2, 4, 2}};
    std::string out;
    // Cells are numbered row by row from 5: row 0, column 4 would be MKV9, and row 4, column 0 is
    // MKV25. The 0 at MKV9 is the free cell; it gets no line, which leaves its key unset.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c]) out += "pref set MKV" + std::to_string(5 + 5 * r + c) + " string " + std::to_string(rows[r][c]) + "\n";
    return out;
}

// The city's best (not this game's score) reaches its leaderboard once the
// result has counted up, and the leaderboard then lists it as the player's.
TEST(ServiceLeaderboard, TheBestArrivesWhenTheResultHasCountedUp) {
    // These prefs come after kGame's, so the 16 takes the place of the 4 in PVK0. The current
    // score, 12345, is kept below the best, 20000, so that the two counts tell which of them was
    // sent. The first count is taken 0.3 seconds after the result button, while the result is
    // still counting up, and the others ten seconds later.
    const std::string out = Play(
        AlmostFull() +
        "pref set PVK0 string 16\npref set LAST_TOUCHPOS_KEY int 4\n"
        "pref set SEOUL_CURRENT_SCORE_KEY string 12345\npref set SEOUL_BEST_SCORE_KEY string 20000\n"
        "boot\nsettle\ndrop 4\nsettle\ntick 1\nclick ResultButton\nmark\ntick 0.3\n"
        "print count service score CB_BOARD_0\ntick 10\nprint count service score CB_BOARD_0 20000\n"
        "print count service score CB_BOARD_0 12345\nclick ResultUIGroup/Card/RankButton\ntick 0.5\nprint popups\n"
        "print text Leaderboard/Rows/Rank 1 Score\nprint text Leaderboard/Rows/Rank 1 You\n");
    // Each entry is one block of adjacent lines. The first holds the whole sequence: nothing sent
    // at 0.3 seconds, then 20000 sent once, 12345 not at all, and the leaderboard open.
    for (const char* want : {"count service score CB_BOARD_0|0\ncount service score CB_BOARD_0 20000|1\n"
                             "count service score CB_BOARD_0 12345|0\npopups Leaderboard\n",
                             "Rank 1 Score|20,000\ntext Leaderboard/Rows/Rank 1 You|You\n"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

// Starting over from the retry question logs the launch count.
TEST(ServiceEvents, ARetryLogsTheLaunchCount) {
    // The mark after the start leaves the start's own events out of the counts. The retry button
    // just opens the question; the Yes button starts over.
    const std::string out = Play("boot\nsettle\nmark\nclick RetryButton\ntick 0.5\nclick Retry/Yes Button\ntick 0.5\n"
                                 "print count event MenuController|Retry|6\nprint count event MenuController|Retry\n");
    // The second count leaves out the value, so the two together show one Retry event in all, and
    // that it carried 6: the stored 5 plus this start.
    EXPECT_NE(out.find("count event MenuController|Retry|6|1\ncount event MenuController|Retry|1\n"), std::string::npos)
        << out;
}

// The analytics events of a start, in the order the scenes log them: each
// logo scene's notice event once (the first logo's twice when its notice
// shows), their screen names, the login once analytics has started, then
// the play screen's launch count and screen name.
TEST(ServiceEvents, AStartLogsItsEventsInOrder) {
    // Returns an empty string when all events are found in order, else a message naming the first
    // one that is not, so that comparing with "" prints the cause. Other lines may stand between
    // the wanted ones.
    const auto inOrder = [](const std::string& out, const std::vector<std::string>& want) {
        size_t at = 0;
        for (const std::string& w : want) {
            // The newline ties the match to the end of the line, so a wanted event is not
            // satisfied by a longer one that begins the same way.
            const size_t found = out.find("event " + w + "\n", at);
            if (found == std::string::npos) return "missing or out of order: " + w;
            // Searching on from just past the start of this match means an event listed twice in
            // want must also occur twice in the output.
            at = found + 1;
        }
        // Spelled as a std::string because both returns of the lambda must have the same type for
        // it to be deduced.
        return std::string();
    };
    const std::string later = Play("boot\ntick 1\nprint events\nprint count event Show_Notice_Popup\n");
    EXPECT_EQ(inOrder(later, {"Show_Notice_Popup|CompanyLogoScene|show", "ScreenName|CompanyLogoScene|CompanySceneController",
                              "login|method|device", "Show_Notice_Popup|GameLogoScene|show",
                              "ScreenName|GameLogoScene|CompanySceneController", "MenuController|LaunchCount|6",
                              "ScreenName|MainGameScene|MenuController"}),
              "")
        << later;
    // The order check would let extra events through; this count does not. Two is one for each
    // logo scene.
    EXPECT_NE(later.find("count event Show_Notice_Popup|2\n"), std::string::npos) << later;

    // This start runs without kGame, so the notice has not been marked as seen. It goes through
    // Drive because Play would add those prefs.
    Sim sim(test::MemoryOptions());
    const std::string first = Drive(sim, "boot\nprint popups\nprint events\n");
    EXPECT_EQ(inOrder(first, {"Show_Notice_Popup|CompanyLogoScene|show",
                              "ScreenName|CompanyLogoScene|CompanySceneController", "login|method|device",
                              "Show_Notice_Popup|CompanyLogoScene|show"}),
              "")
        << first;
}

// Hiding the app stops game time though the play controller sets its time
// scale every frame; showing it again brings back the game's own scale, so a
// popup open before still holds the game.
TEST(ServiceHide, HidingPausesAndShowingKeepsThePopupsPause) {
    // Prints the time five times: before hiding, after five hidden seconds, one second after
    // showing again, with the settings open, and after a further hide and show with them still
    // open.
    const std::string out = Play(
        "boot\nsettle\nprint time\napp hide\ntick 5\nprint time\napp show\ntick 1\nprint time\n"
        "click SettingsButton\ntick 0.5\nprint time\napp hide\ntick 1\napp show\ntick 1\nprint time\n");
    std::vector<std::pair<double, double>> t;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        double g = 0, r = 0;
        // A time line carries game time first and real time second. Lines of any other form fail
        // to give two numbers and are passed over.
        if (std::sscanf(line.c_str(), "time %lf %lf", &g, &r) == 2) t.push_back({g, r});
    }
    // Must stop the test on a wrong count, since the checks below index up to t[4].
    ASSERT_EQ(t.size(), 5u) << out;
    // A stopped clock has to stand still to within rounding, while a running one is allowed to be
    // 0.02 seconds off.
    EXPECT_NEAR(t[1].first - t[0].first, 0, 1e-9) << "hidden: no game time\n" << out;
    // Real time goes on while hidden, which shows that the five seconds did pass and that game
    // time alone was held.
    EXPECT_NEAR(t[1].second - t[0].second, 5, 0.02) << out;
    EXPECT_NEAR(t[2].first - t[1].first, 1, 0.02) << "shown: the game runs again\n" << out;
    // Between these two readings lie one hidden second and one shown second; had showing the game
    // reset the time scale to running, game time would have grown by about one.
    EXPECT_NEAR(t[4].first - t[3].first, 0, 1e-9) << "the settings still hold the game\n" << out;
}

// A crash report from the last session is told at the first start after it,
// over the game, and not again.
TEST(ServiceCrashNotice, TheLastSessionsCrashIsToldOnce) {
    Sim::Options o = test::MemoryOptions();
    // Set before the Sim is built, which takes its options in the constructor. Both starts in the
    // script belong to this one Sim, so the second shows whether the report is told again.
    o.lastSessionReport = "City Bricks crash report\nsignal 11 SIGSEGV (invalid memory access)\n";
    Sim sim(o);
    const std::string s = Drive(sim, kGame +
                                    "boot\ntick 0.5\nprint popups\nprint text Crash_Notice/Description Text\n"
                                    "click Crash_Notice/Confirm Button\ntick 0.5\nprint popups\nkill\n"
                                    "boot\ntick 0.5\nprint popups\nprint log\n");
    // Equal positions mean that the very first popups line is this one, and the newline means the
    // notice is the sole popup in it.
    EXPECT_EQ(s.find("popups Crash_Notice\n"), s.find("popups")) << s;
    EXPECT_NE(s.find("ended unexpectedly. A crash report was saved on this device only"), std::string::npos) << s;
    EXPECT_EQ(s.find("Crash_Notice", s.find("click") + 40), s.npos) << "told once\n" << s;
    // This wording comes from the printed log, apart from the popup's text checked above.
    EXPECT_NE(s.find("the last session ended unexpectedly"), std::string::npos) << s;
}

// Where the player must allow reminders first, the hint invites a tap that
// asks the device and turns the reminder switch on; once allowed it counts
// the hours again.
TEST(ServiceHint, ATapOnTheHintAsksToAllowReminders) {
    // One Sim for the whole test, because the device's side of the permission is played by setting
    // fields of the store between scripts.
    Sim sim(test::MemoryOptions());
    // The player had switched reminders off in the settings.
    Drive(sim, kGame + "pref set ReminderStatus int 1\nboot\nsettle\n");
    // Taken after the boot and used to the end of the test; the scripts that follow hold no kill,
    // so it belongs to the same running game throughout.
    NotificationStore& store = LocalNotifications::Store(sim.app()->ctx());
    EXPECT_FALSE(store.askPending);
    Drive(sim, "click BonusHint\ntick 0.5\n");
    EXPECT_FALSE(store.askPending) << "nothing to ask where reminders need no leave";
    // From here the device counts as one that wants the player's permission, which has not been
    // given: allowed is still unset.
    store.asksPermission = true;
    // The tick comes first so that the hint can take up the changed store before its text is
    // printed; the tap follows the print, so the text checked is the invitation itself.
    EXPECT_NE(Drive(sim, "tick 0.5\nprint text BonusHint/BonusHintText\nclick BonusHint\ntick 0.1\n")
                  .find("BonusHintText|Tap to get a reminder of the next bonus"),
              std::string::npos);
    EXPECT_TRUE(store.askPending);
    // The stored value runs opposite to what one might expect: 0 is on and 1, as set at the start
    // of this test, is off.
    EXPECT_NE(Drive(sim, "pref get ReminderStatus\n").find("pref ReminderStatus int 0"), std::string::npos)
        << "the tap turns the settings' switch on, so the two agree";
    // Stands in for the device's answer: the question is taken off the store and the permission
    // granted. The next script ticks before printing so that the hint can change back to the
    // hours.
    store.askPending = false;
    store.allowed = true;
    EXPECT_NE(Drive(sim, "tick 0.5\nprint text BonusHint/BonusHintText\n").find("BonusHintText|Next bonus in 23 h"),
              std::string::npos);
}

}  // namespace
