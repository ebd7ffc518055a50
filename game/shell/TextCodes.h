/*
 * Gives each text a fixed number, which callers hand to CLanguageControl::GetText, as
 * ToggleImage::Show and TutorialManager::ShowText do. The values are written out, not counted, so
 * lines can be added or moved without renumbering the others, but changing a value parts the name
 * from its table row. The compiler checks neither that a row exists nor that a number is free: two
 * names with one value build without complaint and mean the same text. ShowText also does
 * arithmetic on a code, so the tutorial run has to stay unbroken.
 */
#pragma once

// The codes of the language table (assets/tables/language_table.csv), one
// constant for every text the game shows. A new text is a constant here and
// a row there with its English, Japanese and Korean.

namespace cb::TextCode {

// Items and their guide panel.
inline constexpr int ITEM_UNDO = 10000014;
inline constexpr int ITEM_UPGRADE = 10000015;
inline constexpr int ITEM_REMOVE = 10000016;
// Skip is numbered in a later range than the other three items, so counting up from ITEM_UNDO
// reaches upgrade and remove but not skip.
inline constexpr int ITEM_SKIP = 10001040;
inline constexpr int UPGRADE_MODE_TITLE = 10001044;
inline constexpr int REMOVE_MODE_TITLE = 10001045;
inline constexpr int UPGRADE_SELECT_DESC = 10000083;
inline constexpr int REMOVE_SELECT_DESC = 10000084;
// Title and text have no fixed distance here: remove goes from 79 to 81 and upgrade from 80 to 82,
// but undo goes from 78 to 85. Adding 2 to this code would give the upgrade title.
inline constexpr int UNDO_DONE_TITLE = 10000078;
inline constexpr int UNDO_DONE_DESC = 10000085;
inline constexpr int REMOVE_DONE_TITLE = 10000079;
inline constexpr int REMOVE_DONE_DESC = 10000081;
inline constexpr int UPGRADE_DONE_TITLE = 10000080;
inline constexpr int UPGRADE_DONE_DESC = 10000082;
inline constexpr int ITEM_CANCEL = 10001041;
inline constexpr int ITEM_OUT_TITLE = 10001042;
inline constexpr int ITEM_OUT_DESC = 10001043;

// Composed texts of buildings and cities (joined in the language's own order).
inline constexpr int NEW_BUILDING_MSG = 10000028;
inline constexpr int BUILDING_SUFFIX = 10000029;
inline constexpr int LEVEL_PREFIX = 10000030;
inline constexpr int TARGET_REACHED = 10000032;
inline constexpr int NEW_CITY_OPEN = 10000033;
inline constexpr int NEW_CITY_ASK = 10000034;
inline constexpr int NEW_CITY_TRAVEL = 10000077;
inline constexpr int LAST_CITY_DESC = 10000035;
inline constexpr int NEW_CITY_STAY = 10000036;
inline constexpr int NEW_CITY_GO = 10000037;
inline constexpr int LAST_CITY_NEXT = 10000038;
inline constexpr int LAST_CITY_STAY = 10000043;
inline constexpr int BUILDING_LIST_SUFFIX = 10000044;
inline constexpr int CITY_TARGET_PREFIX = 10000049;
inline constexpr int CITY_TARGET_LEVEL = 10000050;
inline constexpr int CITY_TARGET_BUILD = 10000061;
inline constexpr int DAILY_BONUS_GOT = 10000053;

// Settings switches.
inline constexpr int SOUND_ON = 10000062;
// ToggleImage::Show takes the two texts of a switch as separate fields and picks offCode when
// m_Enabled is true, so a pair set the wrong way round would show the opposite state.
inline constexpr int SOUND_OFF = 10000063;
inline constexpr int MUSIC_ON = 10000064;
inline constexpr int MUSIC_OFF = 10000065;
inline constexpr int VIBRATION_ON = 10000066;
inline constexpr int VIBRATION_OFF = 10000067;

// The daily reminder.
inline constexpr int REMINDER_TITLE = 10000109;
inline constexpr int REMINDER_TEXT = 10000110;

// Cities (City_Code) and countries (Country_Code); the English texts are the city table's names.
inline constexpr int CITY_SEOUL = 10001001;
inline constexpr int CITY_TOKYO = 10001002;
inline constexpr int CITY_PARIS = 10001003;
inline constexpr int CITY_NEW_YORK = 10001004;
inline constexpr int CITY_DODGE_CITY = 10001005;
inline constexpr int CITY_CAIRO = 10001006;
inline constexpr int CITY_HONG_KONG = 10001007;
inline constexpr int CITY_NEW_CITY = 10001008;
// A country cannot be had by adding 10 to a city's code. Seoul 10001001 and Korea 10001011 fit,
// but New York and Dodge City share the USA, so from Cairo on the distance is 9: 10001006 goes
// with 10001015.
inline constexpr int COUNTRY_KOREA = 10001011;
inline constexpr int COUNTRY_JAPAN = 10001012;
inline constexpr int COUNTRY_FRANCE = 10001013;
inline constexpr int COUNTRY_USA = 10001014;
inline constexpr int COUNTRY_EGYPT = 10001015;
inline constexpr int COUNTRY_CHINA = 10001016;
inline constexpr int COUNTRY_FUTURE = 10001017;

// Boot scenes.
inline constexpr int STUDIO_NAME = 10001020;
inline constexpr int STUDIO_PRESENTS = 10001021;
inline constexpr int GAME_TITLE = 10001022;
inline constexpr int GAME_TAGLINE = 10001023;
inline constexpr int NOTICE_TITLE = 10001024;
inline constexpr int NOTICE_BODY = 10001025;
inline constexpr int NOTICE_AGREE = 10001026;
inline constexpr int NOTICE_START = 10001027;

// The play screen.
inline constexpr int HUD_SCORE = 10001030;
inline constexpr int HUD_BEST = 10001031;
inline constexpr int HUD_NEXT = 10001032;
inline constexpr int COMBO = 10001033;
inline constexpr int PREVIEW_PEEK = 10001034;
inline constexpr int NEW_BADGE = 10001035;

// Game over and result.
inline constexpr int GAME_OVER = 10001050;
inline constexpr int GAME_OVER_DESC = 10001051;
inline constexpr int SEE_RESULT = 10001052;
inline constexpr int RESULT_TITLE = 10001053;
inline constexpr int RESULT_NEW_BEST = 10001054;
inline constexpr int PLAY_AGAIN = 10001055;
inline constexpr int REVIEW_ASK = 10001056;
inline constexpr int REVIEW_RATE = 10001057;
inline constexpr int REVIEW_LATER = 10001058;

// Buttons shared by popups (the how-to-play pages look up "Next" and "Close" by wording).
inline constexpr int YES = 10001100;
inline constexpr int NO = 10001101;
inline constexpr int OK = 10001102;
// The how-to-play lookup goes by the row's words, so editing the wording of Close or Next matters
// to those pages even when the code stays the same.
inline constexpr int CLOSE = 10001103;
inline constexpr int NEXT = 10001104;
inline constexpr int CLAIM = 10001105;
inline constexpr int NO_THANKS = 10001106;

// Popups: titles and bodies.
inline constexpr int EXIT_TITLE = 10001110;
inline constexpr int EXIT_BODY = 10001111;
inline constexpr int RETRY_TITLE = 10001112;
inline constexpr int RETRY_BODY = 10001113;
inline constexpr int DAILY_BONUS_TITLE = 10001114;
// Titles and bodies alternate up to RETRY_BODY, but DAILY_BONUS_TITLE is followed by this second
// title, so a title's code plus 1 is not always its body.
inline constexpr int GIFT_TITLE = 10001115;
inline constexpr int NEW_BUILDING_TITLE = 10001116;
inline constexpr int NEW_BUILDING_OK = 10001117;
inline constexpr int CITY_LIST_TITLE = 10001118;
inline constexpr int GO_TO_CITY_TITLE = 10001119;
inline constexpr int GO_TO_CITY_BODY = 10001120;
inline constexpr int CITY_TARGET_TITLE = 10001121;
inline constexpr int ZEPPELIN_TITLE = 10001122;
inline constexpr int ZEPPELIN_BODY = 10001123;
inline constexpr int ZEPPELIN_OPEN = 10001124;
inline constexpr int PREVIEW_TITLE = 10001125;
inline constexpr int PREVIEW_BODY = 10001126;
inline constexpr int HEAD_START_TITLE = 10001127;
inline constexpr int HEAD_START_BODY = 10001128;
inline constexpr int TUTORIAL_DONE_TITLE = 10001129;
inline constexpr int TUTORIAL_DONE_BODY = 10001130;
inline constexpr int TUTORIAL_DONE_OK = 10001131;
inline constexpr int OTHER_GAME_TITLE = 10001132;
inline constexpr int OTHER_GAME_BODY = 10001133;
inline constexpr int OTHER_GAME_DOWNLOAD = 10001134;
// The SETTINGS_ codes run from 10001135 to 10001139. The singular SETTING_ codes, 10001560 to
// 10001564, are different texts, and taking one for the other still compiles.
inline constexpr int SETTINGS_TITLE = 10001135;
inline constexpr int SETTINGS_HOW_TO_PLAY = 10001136;
inline constexpr int SETTINGS_ACHIEVEMENTS = 10001137;
inline constexpr int SETTINGS_LEADERBOARD = 10001138;
inline constexpr int SETTINGS_MORE_GAMES = 10001139;
inline constexpr int ACHIEVEMENTS_EMPTY = 10001140;
inline constexpr int LEADERBOARD_EMPTY = 10001141;
inline constexpr int SIGNED_OUT = 10001142;

// How to play: three pages (looked up by wording).
inline constexpr int HOW_TO_PLAY_TITLE = 10001200;
// Page n has its title at 10001199 + 2n and its text one higher, so page 2 gives 10001203 and
// 10001204. A fourth page would continue at 10001207.
inline constexpr int HOW_TO_PLAY_1_TITLE = 10001201;
inline constexpr int HOW_TO_PLAY_1_TEXT = 10001202;
inline constexpr int HOW_TO_PLAY_2_TITLE = 10001203;
inline constexpr int HOW_TO_PLAY_2_TEXT = 10001204;
inline constexpr int HOW_TO_PLAY_3_TITLE = 10001205;
inline constexpr int HOW_TO_PLAY_3_TEXT = 10001206;

// Tutorial: one hint for each guide step.
inline constexpr int TUTORIAL_STEP_0 = 10001300;
// TutorialManager::ShowText adds the guide step to TUTORIAL_STEP_0, so step 9 reads 10001300 + 9 =
// 10001309. The codes must stay consecutive and in guide order; a swap would put the wrong hint
// beside the finger.
inline constexpr int TUTORIAL_STEP_1 = 10001301;
inline constexpr int TUTORIAL_STEP_2 = 10001302;
inline constexpr int TUTORIAL_STEP_3 = 10001303;
inline constexpr int TUTORIAL_STEP_4 = 10001304;
inline constexpr int TUTORIAL_STEP_5 = 10001305;
inline constexpr int TUTORIAL_STEP_6 = 10001306;
inline constexpr int TUTORIAL_STEP_7 = 10001307;
inline constexpr int TUTORIAL_STEP_8 = 10001308;
inline constexpr int TUTORIAL_STEP_9 = 10001309;
inline constexpr int TUTORIAL_STEP_10 = 10001310;
// Matches kLastGuideStep, 11, the highest step ShowFingerGuide accepts. Raising that limit needs a
// code 10001312 with its row first, since ShowText would ask for that number.
inline constexpr int TUTORIAL_STEP_11 = 10001311;

// Saving.
inline constexpr int SAVE_NOT_SAVED = 10001400;
inline constexpr int SAVE_ALREADY_OPEN = 10001401;
inline constexpr int SAVED_COVER = 10001402;

// Texts with blanks the game fills ({city}, {level}, {value}, {count}, {item},
// {time}): CLanguageControl::Fill.
inline constexpr int BUILDING_ROW = 10001500;
inline constexpr int GO_TO_CITY_NAMED = 10001501;
inline constexpr int ITEM_OUT_NAMED = 10001502;
inline constexpr int ITEM_OUT_WHERE = 10001503;
inline constexpr int ITEM_COUNT_LEFT = 10001504;
inline constexpr int PREVIEW_ENDS_IN = 10001505;

// Items: the skip item and what the item buttons do.
inline constexpr int SKIP_DONE_TITLE = 10001510;
inline constexpr int SKIP_DONE_DESC = 10001511;
inline constexpr int SKIP_DESC = 10001512;
// Separate from UNDO_DONE_DESC, 10000085: this one tells what the button does, the other belongs
// to the notice after the undo.
inline constexpr int UNDO_DESC = 10001513;

// The city list.
inline constexpr int CITY_PLAYING = 10001520;
// These are states of a city in the list, not place names, though both begin with CITY_. The place
// names end at 10001008.
inline constexpr int CITY_IN_PROGRESS = 10001521;
inline constexpr int CITY_LOCKED = 10001522;
inline constexpr int CITY_COMPLETE = 10001523;
inline constexpr int CITY_LOCKED_HINT = 10001524;
inline constexpr int CITY_CURRENT = 10001525;
inline constexpr int CITY_GOAL = 10001526;

// Game over and result.
inline constexpr int RESULT_BEST = 10001530;
inline constexpr int RESULT_RANKING = 10001531;
inline constexpr int RESULT_SCORE = 10001532;
inline constexpr int GAME_OVER_TAP = 10001533;
inline constexpr int REVIEW_THANKS = 10001534;

// Achievements and the leaderboard.
inline constexpr int ACH_BUILDING_TITLE = 10001540;
// Here each description is its title's code plus 1, for building, city and combo alike. ACH_EARNED
// takes 10001546, so a fourth pair cannot simply continue the run.
inline constexpr int ACH_BUILDING_DESC = 10001541;
inline constexpr int ACH_CITY_TITLE = 10001542;
inline constexpr int ACH_CITY_DESC = 10001543;
inline constexpr int ACH_COMBO_TITLE = 10001544;
inline constexpr int ACH_COMBO_DESC = 10001545;
inline constexpr int ACH_EARNED = 10001546;
inline constexpr int ACH_NOT_YET = 10001547;
inline constexpr int LEADERBOARD_HEADER = 10001548;
inline constexpr int LEADERBOARD_YOU = 10001549;
inline constexpr int SIGN_IN = 10001550;
inline constexpr int SIGN_OUT = 10001551;
inline constexpr int SIGN_IN_WHY = 10001552;
inline constexpr int SIGNED_IN = 10001553;

// Settings and the how-to-play popup.
inline constexpr int SETTING_SOUND = 10001560;
inline constexpr int SETTING_MUSIC = 10001561;
inline constexpr int SETTING_VIBRATION = 10001562;
inline constexpr int SETTING_ON = 10001563;
inline constexpr int SETTING_OFF = 10001564;
inline constexpr int HOW_TO_PLAY_PAGE = 10001565;
inline constexpr int BACK = 10001566;
inline constexpr int VERSION = 10001567;

// Notices and the daily reminder's channel.
inline constexpr int REMINDER_CHANNEL = 10001570;
inline constexpr int DAILY_BONUS_TOMORROW = 10001571;
inline constexpr int DAILY_BONUS_NEXT_IN = 10001572;
inline constexpr int NEW_CITY_NOTICE_TITLE = 10001573;
inline constexpr int NEW_CITY_NOTICE_BODY = 10001574;

// Crash reports and the next-bonus hint.
inline constexpr int CRASH_NOTICE_TITLE = 10001580;
inline constexpr int CRASH_NOTICE_BODY = 10001581;
inline constexpr int BONUS_HINT_READY = 10001582;
inline constexpr int BONUS_HINT_NEXT_IN = 10001583;
// The count jumps from 10001583 to 10001585. Look for a row 10001584 in the table before giving
// that number to a new text.
inline constexpr int SPAN_HOURS = 10001585;
inline constexpr int SPAN_MINUTES = 10001586;
inline constexpr int BONUS_HINT_ASK = 10001587;

// The reminder switch of the settings, and its line when the browser refuses.
inline constexpr int REMINDERS_ON = 10001588;
inline constexpr int REMINDERS_OFF = 10001589;
// The highest code in this list, so new texts can start at 10001591 if the table has no such row
// yet.
inline constexpr int REMINDERS_BLOCKED = 10001590;

}  // namespace cb::TextCode
