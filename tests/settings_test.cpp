// The sound, music, vibration and reminder switches, the settings popup and the
// how-to-play pages, driven as a player would through the driver.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "game/services/LocalNotifications.h"
#include "game/shell/GameApp.h"
#include "game/shell/HowToPlayPopupManager.h"
#include "game/shell/MusicController.h"
#include "game/shell/ReadModel.h"
#include "platform/headless/Sim.h"
#include "tests/fixtures/script_runner.h"

namespace cb::test {
namespace {

// A game in progress: launched before, a 2 on the bottom row, a 4 in hand.
const std::string kGame =
    "pref set STAGE_LAUNCH_COUNTER_KEY string 5\n" + std::string(kPlayedBefore) +
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set MKV25 string 2\n"
    "pref set PVK0 string 4\n"
    "pref set PVK1 string 2\n"
    "pref set PVK2 string 8\n"
    "pref set PVK3 string 16\n"
    "pref set PVK4 string 32\n";

std::vector<std::string> Play(Sim& sim, const std::string& script) {
    const Ran r = RunScript(sim, script);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> lines;
    std::istringstream read(r.out);
    for (std::string l; std::getline(read, l);)
        if (l.rfind("settled", 0) != 0) lines.push_back(l);
    return lines;
}

std::vector<std::string> Play(const std::string& script) {
    Sim sim(MemoryOptions());
    return Play(sim, script);
}

using Lines = std::vector<std::string>;

TEST(Switches, StoredValuesAreObeyedAndWrittenBackAsZeroOrOne) {
    struct Case {
        const char* stored;  // a "pref set" line, or "" for a fresh key
        Lines expected;      // sounds and vibrations of a drop, then the three keys
    };
    const Case cases[] = {
        {"", {"count sound drop|1", "count vibrate|1", "pref SoundStatus int 0", "pref MusicStatus int 0",
              "pref VibrationStatus int 0", "music music_seoul playing unmuted"}},
        // Any value but 0 is off.
        {"pref set SoundStatus int 3", {"count sound drop|0", "count vibrate|1", "pref SoundStatus int 1",
                                        "pref MusicStatus int 0", "pref VibrationStatus int 0",
                                        "music music_seoul playing unmuted"}},
        {"pref set VibrationStatus int -1", {"count sound drop|1", "count vibrate|0", "pref SoundStatus int 0",
                                             "pref MusicStatus int 0", "pref VibrationStatus int 1",
                                             "music music_seoul playing unmuted"}},
        {"pref set MusicStatus int 7", {"count sound drop|1", "count vibrate|1", "pref SoundStatus int 0",
                                        "pref MusicStatus int 1", "pref VibrationStatus int 0",
                                        "music music_seoul playing muted"}},
        // A value of the wrong type reads as on and is written back sound.
        {"pref set SoundStatus string off", {"count sound drop|1", "count vibrate|1", "pref SoundStatus int 0",
                                             "pref MusicStatus int 0", "pref VibrationStatus int 0",
                                             "music music_seoul playing unmuted"}},
        {"pref set MusicStatus float 1.5", {"count sound drop|1", "count vibrate|1", "pref SoundStatus int 0",
                                            "pref MusicStatus int 0", "pref VibrationStatus int 0",
                                            "music music_seoul playing unmuted"}},
    };
    for (const Case& c : cases) {
        const Lines got = Play(kGame + c.stored +
                              "\nboot\nsettle\nmark\ndrop 0\nsettle\n"
                              "print count sound drop\nprint count vibrate\n"
                              "pref get SoundStatus\npref get MusicStatus\npref get VibrationStatus\nprint music\n");
        EXPECT_EQ(got, c.expected) << c.stored;
    }
}

TEST(Settings, EachSwitchClicksVibratesAndTakesEffectAtOnce) {
    // Each row: the switch pressed, then what was heard and felt, what the
    // label says and what is stored.
    struct Press {
        const char* button;
        const char* label;
        const char* key;
        Lines expected;
    };
    const Press presses[] = {
        // Sound on: the click is heard, then sound goes off.
        {"Sound", "Sound", "SoundStatus",
         {"count sound|1", "count vibrate|1", "count music|0", "text Settings/Sound Text|Sound Off", "pref SoundStatus int 1"}},
        // Sound off: no click; sound comes back on.
        {"Sound", "Sound", "SoundStatus",
         {"count sound|0", "count vibrate|1", "count music|0", "text Settings/Sound Text|Sound On", "pref SoundStatus int 0"}},
        // Vibration on: it vibrates, then goes off; switching it on again does not.
        {"Vibration", "Vibration", "VibrationStatus",
         {"count sound|1", "count vibrate|1", "count music|0", "text Settings/Vibration Text|Vibration Off",
          "pref VibrationStatus int 1"}},
        {"Vibration", "Vibration", "VibrationStatus",
         {"count sound|1", "count vibrate|0", "count music|0", "text Settings/Vibration Text|Vibration On",
          "pref VibrationStatus int 0"}},
        // Music: the track is muted and unmuted, never restarted.
        {"Music", "Music", "MusicStatus",
         {"count sound|1", "count vibrate|1", "count music|1", "text Settings/Music Text|Music Off", "pref MusicStatus int 1"}},
        {"Music", "Music", "MusicStatus",
         {"count sound|1", "count vibrate|1", "count music|1", "text Settings/Music Text|Music On", "pref MusicStatus int 0"}},
        // Reminders: on until the player switches them off.
        {"Reminder", "Reminder", "ReminderStatus",
         {"count sound|1", "count vibrate|1", "count music|0", "text Settings/Reminder Text|Reminders Off",
          "pref ReminderStatus int 1"}},
        {"Reminder", "Reminder", "ReminderStatus",
         {"count sound|1", "count vibrate|1", "count music|0", "text Settings/Reminder Text|Reminders On",
          "pref ReminderStatus int 0"}},
    };
    Sim sim(MemoryOptions());
    Play(sim, kGame + "boot\nsettle\nclick SettingsButton\ntick 0.5\n");
    EXPECT_EQ(Play(sim, "print popups\nprint text Settings/Sound Text\n"),
              (Lines{"popups Settings", "text Settings/Sound Text|Sound On"}));
    for (const Press& p : presses) {
        const std::string s = std::string("mark\nclick Settings/") + p.button + " Button\n" +
                              "print count sound\nprint count vibrate\nprint count music\n" + "print text Settings/" +
                              p.label + " Text\n" + "pref get " + p.key + "\n";
        EXPECT_EQ(Play(sim, s), p.expected) << p.button;
    }
    EXPECT_EQ(Play(sim, "print music\nclick Settings/Confirm Button\ntick 0.5\nprint popups\n"),
              (Lines{"music music_seoul playing unmuted", "popups none"}));
}

// The reminder switch says what it does in the recorded lines: the click and
// the vibration first, then the switch; a stored value the game cannot read
// is on and logged, and opening the settings writes nothing.
TEST(Settings, TheReminderSwitchIsToldAndStored) {
    struct Case {
        const char* stored;  // a "pref set" line, or "" for a fresh key
        Lines opened;        // the label and the key as the settings open
    };
    const Case cases[] = {
        {"", {"text Settings/Reminder Text|Reminders On", "pref ReminderStatus none"}},
        {"pref set ReminderStatus int 0", {"text Settings/Reminder Text|Reminders On", "pref ReminderStatus int 0"}},
        {"pref set ReminderStatus int 1", {"text Settings/Reminder Text|Reminders Off", "pref ReminderStatus int 1"}},
        {"pref set ReminderStatus int 4",
         {"log ReminderStatus holds 4: read as on", "text Settings/Reminder Text|Reminders On",
          "pref ReminderStatus int 4"}},
    };
    for (const Case& c : cases) {
        Sim sim(MemoryOptions());
        Play(sim, kGame + c.stored + "\nboot\nsettle\nclick SettingsButton\ntick 0.5\n");
        Lines opened = Play(sim, "print log\nprint text Settings/Reminder Text\npref get ReminderStatus\n");
        if (opened.front() == "log none") opened.erase(opened.begin());
        EXPECT_EQ(opened, c.opened) << c.stored;
        const bool wasOn = c.opened[c.opened.size() - 2].ends_with("On");
        const std::string flipped = wasOn ? "off" : "on";
        EXPECT_EQ(Play(sim, "mark\nclick Settings/Reminder Button\nprint events 3\nprint count notify\n"
                            "pref get ReminderStatus\n"),
                  (Lines{"sound item_touch", "vibrate 7", "notify reminders " + flipped, "count notify|1",
                         std::string("pref ReminderStatus int ") + (wasOn ? "1" : "0")}))
            << c.stored;
        // Kept across a restart.
        EXPECT_EQ(Play(sim, "click Settings/Confirm Button\ntick 0.5\nkill\nboot\nsettle\nclick SettingsButton\n"
                            "tick 0.5\nprint text Settings/Reminder Text\n"),
                  (Lines{std::string("text Settings/Reminder Text|Reminders ") + (wasOn ? "Off" : "On")}))
            << c.stored;
    }
}

// Where the player must allow notifications (the browser), the switch shows
// on only once allowed: switching it on asks, once; refused, it shows off
// with a line that says why, and is not asked again.
TEST(Settings, TheReminderSwitchFollowsTheDevicesLeave) {
    Sim sim(MemoryOptions());
    Play(sim, kGame + "boot\nsettle\n");
    NotificationStore& store = LocalNotifications::Store(sim.app()->ctx());
    store.asksPermission = true;
    const std::string look = "print text Settings/Reminder Text\nprint count notify reminders\n";
    EXPECT_EQ(Play(sim, "click SettingsButton\ntick 0.5\nmark\n" + look),
              (Lines{"text Settings/Reminder Text|Reminders Off", "count notify reminders|0"}))
        << "not allowed yet: off, and opening the settings asks nothing";
    EXPECT_FALSE(store.askPending);
    Play(sim, "click Settings/Reminder Button\ntick 0.1\n");
    EXPECT_TRUE(store.askPending);
    store.askPending = false;
    // Pressed again while the answer is on its way: still one question.
    Play(sim, "click Settings/Reminder Button\ntick 0.1\nclick Settings/Reminder Button\ntick 0.1\n");
    EXPECT_FALSE(store.askPending) << "asked once";
    store.allowed = true;
    EXPECT_EQ(Play(sim, "tick 0.1\n" + look), (Lines{"text Settings/Reminder Text|Reminders On", "count notify reminders|3"}))
        << "the answer yes turns it on";
    const GameObject* note = ReadModel(sim.app()->ctx()).Find("Settings/Reminder Note", false);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->GetComponent<Text>()->enabled);
    // The player withdraws the leave: refused from now on.
    store.allowed = false;
    store.refused = true;
    EXPECT_EQ(Play(sim, "tick 0.1\nmark\nclick Settings/Reminder Button\ntick 0.1\nclick Settings/Reminder Button\n"
                        "tick 0.1\nprint text Settings/Reminder Text\nprint text Settings/Reminder Note\n"),
              (Lines{"text Settings/Reminder Text|Reminders Off",
                     "text Settings/Reminder Note|This browser blocks notifications. The next bonus still shows in the "
                     "game."}));
    EXPECT_TRUE(note->GetComponent<Text>()->enabled);
    EXPECT_FALSE(store.askPending) << "refused: not asked again";
}

TEST(HowToPlay, PagesOnWithNextAndClosesOnTheLastPage) {
    Sim sim(MemoryOptions());
    Play(sim, kGame + "boot\nsettle\nclick SettingsButton\ntick 0.5\n");
    const std::string page = "print text How_To_Play/Sub Title Text\nprint text How_To_Play/Confirm Text\n";
    const Lines first{"text How_To_Play/Sub Title Text|Drop bricks", "text How_To_Play/Confirm Text|Next"};
    // Opening it from the settings closes the settings.
    EXPECT_EQ(Play(sim, "click Settings/How To Play Button\ntick 0.5\nprint popups\n" + page),
              (Lines{"popups How_To_Play", first[0], first[1]}));
    EXPECT_EQ(Play(sim, "click How_To_Play/Confirm Button\n" + page),
              (Lines{"text How_To_Play/Sub Title Text|Merge numbers", "text How_To_Play/Confirm Text|Next"}));
    EXPECT_EQ(Play(sim, "click How_To_Play/Confirm Button\n" + page),
              (Lines{"text How_To_Play/Sub Title Text|Build the city", "text How_To_Play/Confirm Text|Close"}));
    EXPECT_EQ(Play(sim, "click How_To_Play/Confirm Button\ntick 0.5\nprint popups\n"), (Lines{"popups none"}));
    // Shown again, it starts on its first page.
    Lines again{"popups How_To_Play"};
    again.insert(again.end(), first.begin(), first.end());
    EXPECT_EQ(Play(sim, "click SettingsButton\ntick 0.5\nclick Settings/How To Play Button\ntick 0.5\nprint popups\n" + page),
              again);
    EXPECT_EQ(Play(sim, "click How_To_Play/Confirm Button\nclick How_To_Play/Confirm Button\nclick How_To_Play/Confirm Button\n"
                        "tick 0.5\nprint popups\n"),
              (Lines{"popups none"}));

    // A how-to-play of a single page says Close at once, and its press closes it.
    auto* h = sim.app()->ctx().FindObjectOfType<HowToPlayPopupManager>(true);
    ASSERT_NE(h, nullptr);
    h->s_tutorialSubTitles.resize(1);
    h->s_tutorialDescriptions.resize(1);
    h->tutorialImages.resize(1);
    EXPECT_EQ(Play(sim, "click SettingsButton\ntick 0.5\nclick Settings/How To Play Button\ntick 0.5\n" + page +
                            "click How_To_Play/Confirm Button\ntick 0.5\nprint popups\n"),
              (Lines{first[0], "text How_To_Play/Confirm Text|Close", "popups none"}));
}

TEST(Music, RetryStartsTheTrackAgainAndACityOutsideTheTableChangesNothing) {
    Sim sim(MemoryOptions());
    Play(sim, kGame + "boot\nsettle\n");
    EXPECT_EQ(Play(sim, "mark\nclick RetryButton\ntick 0.5\nclick Retry/Yes Button\ntick 1\nprint count music music_seoul\n"
                       "print music\n"),
              (Lines{"count music music_seoul|1", "music music_seoul playing unmuted"}));
    Context& ctx = sim.app()->ctx();
    MusicController* m = MusicController::Find(ctx);
    ASSERT_NE(m, nullptr);
    const size_t before = ctx.events().size();
    for (int city : {-1, 8, 99}) m->UpdatePlayMusic(city);
    EXPECT_EQ(ctx.events().size(), before);
    EXPECT_EQ(Play(sim, "print music\n"), (Lines{"music music_seoul playing unmuted"}));
}

TEST(Settings, MoreGamesOpensTheConfiguredStorePageOnlyWhenThereIsOne) {
    // With the page: the press clicks and vibrates, then opens the page, and
    // the settings stay open.
    {
        Sim sim(MemoryOptions());
        Play(sim, kGame + "boot\nsettle\nclick SettingsButton\ntick 0.5\n");
        EXPECT_EQ(Play(sim, "print button Settings/More Games Button\nprint text Settings/More Games Button\n"
                            "mark\nclick Settings/More Games Button\nprint events 3\nprint count link\nprint popups\n"),
                  (Lines{"button Settings/More Games Button|on", "text Settings/More Games Button|More games",
                         "sound item_touch", "vibrate 7", std::string("link ") + Sim::kMoreGamesLink, "count link|1",
                         "popups Settings"}));
    }
    // Without one the button is not there to press.
    Sim::Options o = MemoryOptions();
    o.moreGamesLink.clear();
    Sim sim(o);
    Play(sim, kGame + "boot\nsettle\nclick SettingsButton\ntick 0.5\n");
    EXPECT_EQ(Play(sim, "print button Settings/More Games Button\nprint button Settings/Achievement Button\n"),
              (Lines{"button Settings/More Games Button|off", "button Settings/Achievement Button|on"}));
    const Ran pressed = RunScript(sim, "click Settings/More Games Button\n");
    EXPECT_NE(pressed.status, 0) << pressed.out;
    EXPECT_EQ(Play(sim, "print count link\n"), (Lines{"count link|0"}));
}

}  // namespace
}  // namespace cb::test
