// The driver as outside scripts use it: commands, their exact output, and the
// lines it refuses. Each case is a script and what it must print.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "game/shell/InputPath.h"
#include "game/shell/ReadModel.h"
#include "game/services/LocalGameService.h"
#include "game/services/LocalNotifications.h"
#include "platform/headless/Sim.h"
#include "tests/fixtures/script_runner.h"

namespace cb::test {
namespace {

// A game in progress laid in as a device holds it: launched before, in play,
// two bricks on the bottom row, a 4 in hand and 32 in every preview slot.
const std::string kResumedGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n" + std::string(kPlayedBefore) +
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set MKV26 string 8\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 32\n"
    "pref set PVK2 string 32\n"
    "pref set PVK3 string 32\n"
    "pref set PVK4 string 32\n"
    "pref set LAST_TOUCHPOS_KEY int 3\n";

// The prefs are laid in before boot, so the board, hand and queue printed here can come only from
// what was stored. PVK0 is the brick in hand and PVK1 to PVK4 are the preview slots, which is why
// the hand reads 4 while the queue reads four times 32.
TEST(DriverReads, AResumedGameShowsItsSavedQueueHandAndBoard) {
    // The test owns the Sim and passes it to RunScript, so the app the script booted is still
    // there for the ReadModel checks below.
    Sim sim(MemoryOptions());
    Ran r = RunScript(sim, kResumedGame + "boot\nsettle 5\nprint queue\nprint hand\nprint board\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("queue 32 32 32 32\nhand 4 col 3\n"
                         "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n2 8 0 0 0\n"),
              std::string::npos)
        << r.out;
    // The read model the browser hook and the keyboard use says the same.
    ReadModel rm(sim.app()->ctx());
    EXPECT_EQ(rm.Queue(), (std::vector<std::string>{"32", "32", "32", "32"}));
    // Asserted before the arrow is used: with no brick in hand there is nothing to read a value or
    // column from.
    ASSERT_TRUE(rm.HandBrick());
    EXPECT_EQ(rm.HandBrick()->value, "4");
    EXPECT_EQ(rm.HandBrick()->column, 3);
    // The board is a flat list of six rows of five, top row first, indexed row * 5 + column. MKV25
    // is therefore row 5, column 0, the first number of the last printed row, and index 26 stands
    // beside it.
    EXPECT_EQ(rm.Board()[25], 2);
    EXPECT_EQ(rm.Board()[26], 8);
}

// ------------------------------------------------------------------ commands

// Each expected line is a regular expression the output line must match in
// full; the output has exactly these lines.
struct ScriptCase {
    const char* name;
    // Commands separated by newlines. Each case carries its own boot where it needs one, as no
    // case inherits anything from the one before it.
    std::string script;
    std::vector<std::string> lines;
};

// Splits the output into lines and matches them pairwise. The count is asserted first because the
// loop indexes got by want's positions. Being a helper, a failed ASSERT here leaves this function
// but not the test that called it.
void ExpectLines(const std::string& out, const std::vector<std::string>& want) {
    std::vector<std::string> got;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) got.push_back(l);
    ASSERT_EQ(got.size(), want.size()) << out;
    // regex_match needs the whole line to fit, so an expected "0 0 0 0 0" does not accept a longer
    // row. It also means a literal bar or dot in an expected line has to be escaped.
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_TRUE(std::regex_match(got[k], std::regex(want[k]))) << "line " << k + 1 << ": '" << got[k]
                                                                   << "' is not /" << want[k] << "/";
}

// The start for scripts that play a new game: it adds no GAME_PLAYING_STATUS and no bricks of its
// own. Those scripts click City_Target/Confirm Button before they touch the pads.
const std::string kLaunched = "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n" + std::string(kPlayedBefore);
// Exactly one digit after the point: "-12.5" fits, "12" and "12.50" do not.
const std::string kNumber = "-?[0-9]+\\.[0-9]";

TEST(DriverCommands, PrintWhatTheScriptAsksInTheirFormats) {
    // In the first case the clock is set again after boot, so the expected time counts from there:
    // tick 2 gives 08:00:02, kill leaves it, and tick 30 with no app gives 08:00:32. While held,
    // tick 5 leaves 23:59:59 standing; after clock run, tick 1 rolls it over into 2028. Further
    // down, "tap cell 29" is row 5, column 4, so the brick shows up last in the bottom row.
    const std::vector<ScriptCase> cases = {
        {"the session clock works with no app and survives kill and boot",
         "print clock\nclock add 90\nprint clock\nclock set 2026/03/01 08:00:00\nboot\nclock set 2026/03/01 08:00:00\n"
         "tick 2\nprint clock\nkill\nprint clock\ntick 30\nprint clock\nboot\nclock hold\nclock set 2027/12/31 23:59:59\n"
         "tick 5\nprint clock\nclock run\ntick 1\nprint clock\n",
         {"clock 2026/01/01 12:00:00", "clock 2026/01/01 12:01:30", "clock 2026/03/01 08:00:02",
          "clock 2026/03/01 08:00:02", "clock 2026/03/01 08:00:32", "clock 2027/12/31 23:59:59",
          "clock 2028/01/01 00:00:00"}},
        {"a comment may end any line, a pref value included",
         "pref set A string two words # said twice\nprint clock # now\npref get A\npref set B int 7#\npref get B\n"
         "pref del B\npref get B\n",
         {"clock 2026/01/01 12:00:00", "pref A string two words", "pref B int 7", "pref B none"}},
        {"scene, language, pads, arrows, airship, music",
         kLaunched + "boot\nprint scene\nprint lang\nprint pads\nprint arrows\nprint airship\nprint music\n",
         {"scene InGameScene", "lang English", "pads 1 1 1 1 1", "arrows 0 0\\.0 0\\.0 0\\.0", "arrows 1 0\\.0 0\\.0 0\\.0",
          "arrows 2 0\\.0 0\\.0 0\\.0", "arrows 3 0\\.0 0\\.0 0\\.0", "arrows 4 0\\.0 0\\.0 0\\.0",
          "airship " + kNumber + " " + kNumber + " still", "music music_seoul playing unmuted"}},
        {"objects by path, inactive ones too",
         "boot\nprint text UndoButton/Count\nprint button UndoButton\nprint x UndoButton\nprint y UndoButton\n"
         "print alpha UndoButton\nprint scale UndoButton\nprint size UndoButton\nprint label UndoButton/Count\n"
         "print text Exit/Title Text\nprint label Exit/Title Text\nprint size Exit\n",
         {"text UndoButton/Count\\|[0-9]+", "button UndoButton\\|(on|off)", "x UndoButton\\|" + kNumber,
          "y UndoButton\\|" + kNumber, "alpha UndoButton\\|[01]\\.[0-9]{2}",
          "scale UndoButton\\|[0-9]\\.[0-9]{2} [0-9]\\.[0-9]{2} [0-9]\\.[0-9]{2}", "size UndoButton\\|150\\.0 150\\.0",
          "label UndoButton/Count\\|[0-9]+ (en|kr)", "text Exit/Title Text\\|.+", "label Exit/Title Text\\|30 en",
          "size Exit\\|360\\.0 240\\.0"}},
        {"a popup opened by the back key and answered by a click on its path",
         kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\nprint popups\nkey back\nprint popups\n"
                     "click Exit/No Button\nprint popups\n",
         {"popups none", "popups Exit", "popups none"}},
        {"the pad commands slide the brick and drop it where they release",
         kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\npress pad 0\nmove pad 3\nprint hand\nrelease pad 3\n"
                     "settle\nprint board\n",
         {"hand [0-9]+ col 3", "settled [0-9.]+", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0",
          "0 0 0 [1-9][0-9]* 0"}},
        {"a tap on a cell anchor", kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\ntap cell 29\nsettle\nprint board\n",
         {"settled [0-9.]+", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 [1-9][0-9]*"}},
        {"counts of recorded lines since the last mark",
         kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\nmark\nprint count sound drop\ndrop 1\nsettle\n"
                     "drop 3\nsettle\nprint count sound drop\nmark\nprint count sound\n",
         {"count sound drop\\|0", "settled [0-9.]+", "settled [0-9.]+", "count sound drop\\|2", "count sound\\|0"}},
        {"waits for a scene and for the airship",
         "boot\nwait scene InGameScene\nwait scene Nowhere 0.5\nwait airship moving 0.2\n",
         {"waited 0\\.00", "timeout", "timeout"}},
        {"the game's warnings since the last print of them",
         kLaunched + "pref set GAME_PLAYING_STATUS string 1\nboot\nprint log\nprint log\n",
         {"(log .*GAME_PLAYING_STATUS.*)", "log none"}},
        {"leaving stops the app until the next boot; time passes meanwhile",
         kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\n"
                     "pref set LaunchTime string 2026/06/01 09:00:00\nclock set 2026/06/01 09:00:00\nkey back\n"
                     "click Exit/Yes Button\nprint events 1\nprint scene\nprint popups\ntick 60\nprint clock\nboot\nprint scene\n",
         {"app quit", "scene none", "popups none", "clock 2026/06/01 09:01:0[0-9]", "scene InGameScene"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a Sim, RunScript starts from a new session. The second case depends on
        // it: it expects the clock at 2026/01/01 12:00:00 although the first case ended in 2028.
        Ran r = RunScript(c.script);
        // Status 0 means every line was accepted. A refused line ends the whole test here, with
        // the output as the message, since the lines after it would never have run.
        ASSERT_EQ(r.status, 0) << r.out;
        ExpectLines(r.out, c.lines);
    }
}

// The pairs hold a bad line and a part of the reason it must be given. Several sit just past a
// limit: a day is 86400 seconds, so 86401 is refused; columns run 0 to 4, so 5 is; cells run 0 to
// 29, so 30 is. "settle 1e9" is refused for its length, not its form, so exponents do count as
// numbers.
TEST(DriverCommands, RefuseMalformedLinesWithTheirLineNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tick 86401", "tick runs at most a day"},
        {"tick 71582789", "tick runs at most a day"},
        {"tick -1", "tick takes seconds"},
        {"tick soon", "tick takes seconds"},
        {"settle 1e9", "settle runs at most a day"},
        {"wait scene InGameScene 90000", "wait runs at most a day"},
        {"wait airship", "wait takes"},
        {"clock set 2026/02/29 10:00:00", "real date"},
        {"clock set 2026/13/01 00:00:00", "real date"},
        {"clock set 2026/1/1 10:00:00", "real date"},
        {"clock add later", "clock add takes seconds"},
        {"clock stop", "clock takes"},
        {"service answer maybe", "service takes"},
        {"drop 5", "drop takes a column"},
        {"press pad 7", "pad takes a column"},
        {"tap cell 30", "tap takes"},
        {"click", "click takes a PATH"},
        {"click Nowhere/At All", "no active object at Nowhere/At All"},
        {"print text Nowhere", "no object at Nowhere"},
        {"print events many", "print events takes a count"},
        {"print everything", "print: unknown"},
        {"key jump", "key takes"},
        {"pref set K int 1.5", "bad int value"},
        {"pref get", "pref get takes KEY"},
        {"frob", "unknown command 'frob'"},
    };
    for (auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        Ran r = RunScript("boot\n" + line + "\nprint clock\n");
        // Status 2 marks a refused script, where a completed one gives 0.
        EXPECT_EQ(r.status, 2);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It also shows that boot printed nothing ahead of the error.
        EXPECT_EQ(r.out.rfind("error: 2: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
        // The leading newline ties the search to the start of a later line, so a refusal that
        // quotes a clock command is not mistaken for the probe's output.
        EXPECT_EQ(r.out.find("\nclock 2026"), std::string::npos) << "the script stops at the bad line";
    }
}

// Calls the parsers directly, without a session. In each table the accepted texts mark the edges
// of the range and the refused ones lie just outside it or carry extra characters.
TEST(DriverOptions, TakeOnlySoundSeedsScreensAndDates) {
    struct Seed {
        const char* text;
        bool ok;
        uint64_t value;
    };
    // 18446744073709551615 is the largest value 64 bits hold, and the next number up must be
    // refused, not wrapped to 0. Signs need their own cases because the C library's unsigned
    // parsing accepts "-1" and wraps it to that same maximum.
    for (const Seed& c : std::vector<Seed>{{"0", true, 0},
                                           {"42", true, 42},
                                           {"18446744073709551615", true, 18446744073709551615ull},
                                           {"18446744073709551616", false, 0},
                                           {"-1", false, 0},
                                           {"+1", false, 0},
                                           {"abc", false, 0},
                                           {"12abc", false, 0},
                                           {"", false, 0},
                                           {"0x10", false, 0}}) {
        uint64_t v = 0;
        EXPECT_EQ(Sim::ParseSeed(c.text, v), c.ok) << c.text;
        // After a refusal the value is not looked at, so nothing here fixes what ParseSeed leaves
        // in v.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    struct Screen {
        const char* text;
        bool ok;
        int w, h;
    };
    // Each side may be 1 to 8192: 8192x8192 passes, while 8193x100 fails on its width alone and
    // 0x100 on its zero. Spaces and a third number are refused too, so the text must be used up
    // entirely.
    for (const Screen& c : std::vector<Screen>{{"1080x1920", true, 1080, 1920},
                                               {"1x1", true, 1, 1},
                                               {"8192x8192", true, 8192, 8192},
                                               {"8193x100", false, 0, 0},
                                               {"40000x40000", false, 0, 0},
                                               {"0x100", false, 0, 0},
                                               {"100x", false, 0, 0},
                                               {"x100", false, 0, 0},
                                               {"-5x100", false, 0, 0},
                                               {"100x100x3", false, 0, 0},
                                               {"1080 x 1920", false, 0, 0}}) {
        // Neither -1 matches an accepted size, so a parser that returned true without writing both
        // sides would be caught by the comparison below.
        int w = -1, h = -1;
        EXPECT_EQ(Sim::ParseScreen(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
        }
    }
    // The February cases walk the leap year rule: 2024 divides by 4 and has a 29th, 2100 divides
    // by 100 and has none, 2000 divides by 400 and has one again. The last text is a valid date
    // plus one trailing space, which is enough to refuse it.
    for (auto& [text, ok] : std::vector<std::pair<const char*, bool>>{{"2026/01/01 12:00:00", true},
                                                                      {"2024/02/29 23:59:59", true},
                                                                      {"2026/02/29 00:00:00", false},
                                                                      {"2026/02/31 12:00:00", false},
                                                                      {"2100/02/29 00:00:00", false},
                                                                      {"2000/02/29 00:00:00", true},
                                                                      {"2026/04/31 00:00:00", false},
                                                                      {"2026/01/01 24:00:00", false},
                                                                      {"2026/01/01 12:60:00", false},
                                                                      {"2026-01-01 12:00:00", false},
                                                                      {"2026/01/01", false},
                                                                      {"2026/01/01 12:00:00 ", false}}) {
        LocalDateTime t;
        // Only the verdict is checked here; the fields written to t are not compared.
        EXPECT_EQ(SessionClock::Parse(text, t), ok) << text;
    }
}

// Sim keeps a bounded list of event records but counts over the whole run. The test overfills the
// list, then asks for both the latest records and a total reaching back past what is kept.
TEST(DriverRecords, KeepTheLatestAndSayWhenOlderOnesAreGone) {
    Sim sim(MemoryOptions());
    ASSERT_EQ(RunScript(sim, kLaunched + "boot\ntick 1\nclick City_Target/Confirm Button\n").status, 0);
    // Every back key opens or closes "Exit" with a click sound.
    std::ostringstream sink;
    std::string error;
    // The loop is inclusive and so runs once more than the limit. Since each key leaves at least
    // one click sound, the list must overflow even if it is the only record made.
    for (size_t k = 0; k <= Sim::kKeptEvents; ++k) ASSERT_TRUE(sim.Line("key back", sink, error)) << error;
    EXPECT_EQ(sim.events().size(), Sim::kKeptEvents);
    // With 4096 kept events the loop pressed back 4097 times, each with one item_touch. The click
    // on the confirm button before it adds one more, which gives the 4098 expected below.
    Ran r = RunScript(sim, "print events 2\nprint count sound item_touch\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // The header tells the reader that older records have been dropped; the two requested events
    // follow it.
    EXPECT_EQ(r.out.rfind("events kept 4096 of ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nsound item_touch\nsound item_touch\n"), std::string::npos) << r.out;
    // Counting since the start is not cut short by what is kept.
    EXPECT_NE(r.out.find("count sound item_touch|4098\n"), std::string::npos) << r.out;
}

// What belongs to the session, not the app, must last through kill and boot: the service's answer,
// the sign-in and the scheduled notifications. Each boot makes a new app, so sim.app() is asked
// again after every script instead of being kept.
TEST(DriverWorld, TheServiceAnswerAndNotificationsOutliveTheApp) {
    Sim sim(MemoryOptions());
    // The answer is given before there is an app, so the sign-in at the first start already gets
    // the cancel.
    ASSERT_EQ(RunScript(sim, "service answer cancel\nboot\n").status, 0);
    EXPECT_FALSE(LocalGameService::SignIn(sim.app()->ctx()));
    ASSERT_EQ(RunScript(sim, "service answer ok\nkill\nboot\n").status, 0);
    EXPECT_TRUE(LocalGameService::SignIn(sim.app()->ctx()));
    LocalNotifications::Channel(sim.app()->ctx(), "daily");
    // The notification names the "daily" channel registered just above, and falls due on
    // 2026/01/02 at 09:00:00, a day ahead of the session's starting date.
    LocalNotifications::Schedule(sim.app()->ctx(), {"bonus", "daily", "Gift", "Your bonus waits", {2026, 1, 2, 9, 0, 0}});
    // The app is killed first, so the notification has to turn from pending to shown with nothing
    // running. The clock is set to the exact due second, which shows that reaching the time is
    // enough and passing it is not required.
    Ran r = RunScript(sim, "kill\nprint notifications\nclock set 2026/01/02 09:00:00\nprint notifications\nboot\n"
                           "print count service signin\nprint count notify\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectLines(r.out, {"notifications 1", "notification daily 2026/01/02 09:00:00 pending\\|Gift\\|Your bonus waits",
                        "notifications 1", "notification daily 2026/01/02 09:00:00 shown\\|Gift\\|Your bonus waits",
                        // The start's cancelled sign-in turns the later starts' off: the two asked here follow it.
                        "count service signin\\|3", "count notify\\|2"});
    // The accepted sign-in was made by an app that has since been killed, and this asks the one
    // booted after it.
    EXPECT_TRUE(LocalGameService::IsSignedIn(sim.app()->ctx())) << "signed in for the whole run";
    // The links the driver's build is configured with, recorded when followed.
    Context& c = sim.app()->ctx();
    c.OpenLink(c.platform().reviewLink);
    // Following the link adds its record last, so back() is the one just made.
    EXPECT_EQ(sim.app()->ctx().events().back().line, std::string("link ") + Sim::kRatingLink);
}

// ------------------------------------------------------------------ the input path

struct Frame {
    // down and up mark the single frame in which the change happens, while held lasts as long as
    // the press. The press frame therefore has both down and held set, and the release frame has
    // up without held.
    bool down, held, up;
    // The position stays where it last was when nothing happens, so idle frames repeat the point
    // of the frame before them.
    Vec2 at;
    bool back = false;
};

struct PointerCase {
    const char* name;
    std::function<void(InputPath&)> events;  // all within one displayed frame
    std::vector<Frame> frames;                // what the game sees, frame by frame
};

// Shows how events that arrive together are spread over game frames. At most one press or release
// is handed over per frame, and moves in between shrink to the last one. In the flick case the
// press shows at a, the move to b vanishes, and c gets a held frame of its own before the release,
// so the game sees the new pad before the finger lifts.
TEST(InputPath, HandsTheGameEveryPressMoveAndReleaseInOrder) {
    const Vec2 a{100, 1500}, b{300, 1500}, c{500, 1500};
    const std::vector<PointerCase> cases = {
        {"a click inside one frame is a press, then a release",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerUp(a);
         },
         {{true, true, false, a}, {false, false, true, a}, {false, false, false, a}}},
        {"moves with nothing between them are the latest position",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerMove(b);
             in.PointerMove(c);
         },
         {{true, true, false, a}, {false, true, false, c}, {false, true, false, c}}},
        {"a flick to another pad is seen held there before it lifts",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerMove(b);
             in.PointerMove(c);
             in.PointerUp(c);
         },
         {{true, true, false, a}, {false, true, false, c}, {false, false, true, c}, {false, false, false, c}}},
        {"two taps in one frame are two taps",
         [&](InputPath& in) {
             in.PointerDown(a);
             in.PointerUp(a);
             in.PointerDown(b);
             in.PointerUp(b);
         },
         {{true, true, false, a}, {false, false, true, a}, {true, true, false, b}, {false, false, true, b}}},
        {"a release without a press releases nothing",
         [&](InputPath& in) { in.PointerUp(b); },
         {{false, false, false, b}, {false, false, false, b}}},
        {"hovering before a press changes only where it lands",
         [&](InputPath& in) {
             in.PointerMove(b);
             in.PointerDown(a);
         },
         {{true, true, false, a}, {false, true, false, a}}},
        {"the back key once a frame, its repeat ignored",
         [&](InputPath& in) {
             in.KeyDown(InputPath::Key::Back);
             // The second argument marks a key repeat. It adds nothing, so three calls make two
             // frames with back set and a third without.
             in.KeyDown(InputPath::Key::Back, true);
             in.KeyDown(InputPath::Key::Back);
         },
         {{false, false, false, {}, true}, {false, false, false, {}, true}, {false, false, false, {}, false}}},
    };
    for (const PointerCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        // A bare Context is enough, as Feed only has to fill its input. Both objects are new for
        // each case, so no press or position carries over from the last one.
        Context ctx{PlatformServices{}};
        InputPath path;
        // All events are queued before the first Feed, which is what puts them inside one
        // displayed frame.
        pc.events(path);
        int n = 0;
        for (const Frame& want : pc.frames) {
            SCOPED_TRACE(::testing::Message() << "frame " << ++n);
            // One Feed stands for one game frame: it takes the next part of the queue and writes
            // it into ctx.input.
            path.Feed(ctx);
            const InputState& got = ctx.input;
            EXPECT_EQ(got.down, want.down);
            EXPECT_EQ(got.held, want.held);
            EXPECT_EQ(got.up, want.up);
            EXPECT_EQ(got.back, want.back);
            EXPECT_EQ(got.position.x, want.at.x);
            EXPECT_EQ(got.position.y, want.at.y);
        }
        // The listed frames must use up the queue, so an event left over for a later frame fails
        // the case.
        EXPECT_FALSE(path.Pending());
    }
}

// A played game: each step is keys, mouse or a restart, and where the brick
// in hand stands after it; a drop is checked by the column it landed in.
struct Play {
    Sim sim{MemoryOptions()};
    // Built anew on each call, because a reopen replaces the app and its context; a stored model
    // would still point at the old one.
    ReadModel Read() { return ReadModel(sim.app()->ctx()); }
    InputPath& In() { return sim.app()->input(); }
    // Runs frames until the queued input has been handed over, with 600 as the ceiling so a queue
    // that never empties cannot hang the test. The frame after the loop runs in any case, giving
    // the game one more step after the last event.
    void Run() {
        for (int k = 0; k < 600 && In().Pending(); ++k) sim.Frames(1);
        sim.Frames(1);
    }
    // Plays the key out before returning. Tests that need keys to pile up call KeyDown themselves
    // and then Run once.
    void Key(InputPath::Key k) {
        In().KeyDown(k);
        Run();
    }
    Vec2 Pad(int c) {
        Vec2 p;
        EXPECT_TRUE(Read().PadScreen(c, p));
        return p;
    }
    void Click(Vec2 p) {
        // Both events go in before any frame runs, and the input path parts them into a press
        // frame and a release frame.
        In().PointerDown(p);
        In().PointerUp(p);
        Run();
    }
    // Counts occupied cells, whatever their value. Rows 1 to 5 are read and the top row is left
    // out: for column 3 these are cells 8, 13, 18, 23 and 28.
    int Bricks(int column) {
        int n = 0;
        const std::vector<int> b = Read().Board();
        for (int r = 1; r < 6; ++r) n += b[static_cast<size_t>(r * 5 + column)] != 0;
        return n;
    }
    bool Settle() { return sim.Settle(20); }
};

// A saved game with 2 in hand, 4 8 16 32 in the queue and no bricks on the board. The script ends
// in boot, so further prefs have to be put in front of it to be there when the game loads.
std::string Resumed(int lastColumn) {
    return "pref set STAGE_LAUNCH_COUNTER_KEY string 5\npref set GAME_PLAYING_STATUS int 1\n" +
           std::string(kPlayedBefore) +
           "pref set PVK0 string 2\npref set PVK1 string 4\npref set PVK2 string 8\npref set PVK3 string 16\n"
           "pref set PVK4 string 32\npref set LAST_TOUCHPOS_KEY int " +
           std::to_string(lastColumn) + "\nboot\n";
}

// The keyboard and the mouse must agree on one current column. Each case resumes at lastColumn,
// plays its steps, and compares the hand's column or, after a drop, the column that gained a
// brick.
TEST(Keyboard, MovesFromTheColumnTheBrickIsOverAndDropsThere) {
    using K = InputPath::Key;
    struct Step {
        enum { Keys, MouseDrop, Reopen } what;
        std::vector<K> keys;
        int column;  // MouseDrop: the pad; then: where the hand stands (or landed, for a drop)
    };
    struct Case {
        const char* name;
        int lastColumn;
        std::vector<Step> steps;
    };
    // In the typed ahead case the hand goes from 2 to 3, to 4 and back to 3, where it drops. In
    // the edges case five Rights from column 0 end at 4, not 5. In the reopen case the drop in
    // column 0 is what the next start reads back, so one Right leads to 1.
    const std::vector<Case> cases = {
        {"a resumed game starts from its last column", 3,
         {{Step::Keys, {K::Left}, 2}, {Step::Keys, {K::Drop}, 2}}},
        {"after a mouse drop, Left goes from that column", 1,
         {{Step::MouseDrop, {}, 4}, {Step::Keys, {K::Left}, 3}, {Step::Keys, {K::Drop}, 3}}},
        {"the edges hold", 0,
         {{Step::Keys, {K::Left}, 0}, {Step::Keys, {K::Right, K::Right, K::Right, K::Right, K::Right}, 4},
          {Step::Keys, {K::Drop}, 4}}},
        {"keys typed ahead are taken in turn", 2,
         {{Step::Keys, {K::Right, K::Right, K::Left, K::Drop}, 3}}},
        {"after a reopen the column is where the last brick fell", 2,
         {{Step::Keys, {K::Left, K::Left, K::Drop}, 0}, {Step::Reopen, {}, 0}, {Step::Keys, {K::Right}, 1},
          {Step::Keys, {K::Drop}, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        ASSERT_EQ(RunScript(p.sim, Resumed(c.lastColumn)).status, 0);
        ASSERT_TRUE(p.Settle());
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(::testing::Message() << "step " << ++n);
            // A key step counts as a drop only when Drop is its last key. A key after it would
            // already act on the next brick, so put Drop last when adding steps.
            const bool drops = s.what == Step::MouseDrop || (!s.keys.empty() && s.keys.back() == K::Drop);
            // Has to be read before the step is played, as the check below expects exactly one
            // brick more than this.
            const int before = p.Bricks(s.column);
            if (s.what == Step::Reopen) {
                // The same Sim boots again with its prefs intact, so the column must come from
                // storage and not from the old app's memory.
                p.sim.Kill();
                p.sim.Boot();
            } else if (s.what == Step::MouseDrop) {
                p.Click(p.Pad(s.column));
            } else {
                // All keys are queued before a single frame runs, which is how typing faster than
                // the game draws reaches it.
                for (K k : s.keys) p.In().KeyDown(k);
                p.Run();
            }
            // The fall has to finish first: until then the column's count and the brick in hand
            // are still changing.
            ASSERT_TRUE(p.Settle());
            if (drops) {
                EXPECT_EQ(p.Bricks(s.column), before + 1) << "the brick lands in column " << s.column;
            } else {
                ASSERT_TRUE(p.Read().HandBrick());
                EXPECT_EQ(p.Read().HandBrick()->column, s.column);
            }
        }
    }
}

// Moving by key must not leave the pointer held, or the next mouse release anywhere would drop the
// brick. The first half checks that with clicks off the pads, the second half that a key cannot
// take over a real press.
TEST(Keyboard, LeavesNoPressForALaterClickToDrop) {
    using K = InputPath::Key;
    Play p;
    ASSERT_EQ(RunScript(p.sim, Resumed(2)).status, 0);
    ASSERT_TRUE(p.Settle());
    p.Key(K::Left);
    // Left and then Right brings the hand back to column 2, where the later check expects it.
    p.Key(K::Right);
    EXPECT_FALSE(p.In().held());
    // A click off the pads, then one over the top bar: nothing drops.
    p.Click({5, 5});
    p.Click({540, 60});
    ASSERT_TRUE(p.Settle());
    // Thirty zeros are the six rows of five, all empty.
    EXPECT_EQ(p.Read().Board(), std::vector<int>(30, 0));
    ASSERT_TRUE(p.Read().HandBrick());
    EXPECT_EQ(p.Read().HandBrick()->column, 2);
    // A key while the mouse is down leaves the mouse the pointer.
    p.In().PointerDown(p.Pad(0));
    p.Run();
    p.Key(K::Right);
    p.In().PointerUp(p.Pad(0));
    p.Run();
    ASSERT_TRUE(p.Settle());
    // The board was shown to be empty above, so this one brick is the drop just made.
    EXPECT_EQ(p.Bricks(0), 1);
}

// Each item key must reach its own button and no other. Listeners on all four count the clicks, so
// a key that presses a wrong button shows up in the counts.
TEST(Keyboard, ItemAndRetryKeysPressTheirButtons) {
    using K = InputPath::Key;
    const std::vector<std::pair<K, const char*>> cases = {
        {K::Undo, "UndoButton"}, {K::Remove, "RemoveButton"}, {K::Upgrade, "UpgradeButton"}, {K::Skip, "SkipButton"}};
    Play p;
    // Items in stock, so each press acts rather than telling the player there are none.
    const std::string stock = "pref set UNDO_KEY int 6\npref set REMOVE_BRICK_KEY int 6\n"
                              "pref set UPGRADE_ITEM_KEY int 6\npref set SKIP_NEXT_BRICK_KEY int 6\n";
    // The stock goes first because Resumed ends in boot, and the items must be stored before the
    // game starts.
    ASSERT_EQ(RunScript(p.sim, stock + Resumed(2)).status, 0);
    ASSERT_TRUE(p.Settle());
    std::map<std::string, int> clicks;
    for (auto& [key, name] : cases) {
        GameObject* o = p.Read().Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        // Switched on by hand so that the game's own rules for when an item may be used do not
        // decide the result.
        b->interactable = true;
        // The name is copied into the listener under a new name because a C++17 lambda cannot
        // capture a structured binding directly. The counts are shared by reference with the
        // checks below.
        b->AddListener([&clicks, n = std::string(name)] { ++clicks[n]; });
    }
    // A second loop, so that all listeners are in place before the first key is pressed.
    for (auto& [key, name] : cases) {
        SCOPED_TRACE(name);
        p.Key(key);
        EXPECT_EQ(clicks[name], 1);
    }
    // No result is shown: Retry presses nothing.
    p.Key(K::Retry);
    int total = 0;
    for (auto& [n, k] : clicks) total += k;
    // One click for each of the four item keys. A fifth would mean that Retry pressed an item
    // button, or that a key pressed one whose own check had already gone by.
    EXPECT_EQ(total, 4);
}

}  // namespace
}  // namespace cb::test
