// Language-table codes of the popups' fixed labels.
#pragma once

namespace cb::TextCode {

// The two answers of a question popup; YES is also the accepting button of the preview and the 256
// head start offers.
inline constexpr int YES = 10001100;
inline constexpr int NO = 10001101;
// The crash notice names this code for its single button, while the building list uses CLOSE for
// the same kind of button.
inline constexpr int OK = 10001102;
inline constexpr int CLOSE = 10001103;
inline constexpr int NEXT = 10001104;
// Shared by the daily bonus and the gift popup, as both are built by PrizePopup, so a new wording
// shows in both.
inline constexpr int CLAIM = 10001105;
// The refusing button that OfferPopup gives each popup it builds.
inline constexpr int NO_THANKS = 10001106;

inline constexpr int EXIT_TITLE = 10001110;
inline constexpr int EXIT_BODY = 10001111;
inline constexpr int RETRY_TITLE = 10001112;
inline constexpr int RETRY_BODY = 10001113;
inline constexpr int DAILY_BONUS_TITLE = 10001114;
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
inline constexpr int SETTINGS_TITLE = 10001135;
inline constexpr int SETTINGS_HOW_TO_PLAY = 10001136;
// Serves as the title of the achievements screen too, so the wording has to fit both places.
inline constexpr int SETTINGS_ACHIEVEMENTS = 10001137;
// Doubles as the leaderboard screen's title in the same way.
inline constexpr int SETTINGS_LEADERBOARD = 10001138;
// Shown in place of the rows when the achievement list is empty.
inline constexpr int ACHIEVEMENTS_EMPTY = 10001140;
inline constexpr int LEADERBOARD_EMPTY = 10001141;

inline constexpr int SOUND_ON = 10000062;
inline constexpr int MUSIC_ON = 10000064;
inline constexpr int VIBRATION_ON = 10000066;

inline constexpr int HOW_TO_PLAY_TITLE = 10001200;
inline constexpr int HOW_TO_PLAY_1_TITLE = 10001201;
inline constexpr int HOW_TO_PLAY_1_TEXT = 10001202;

inline constexpr int TARGET_REACHED = 10000032;
// The two buttons of the popup for a reached target, stay in the first slot and go in the second.
inline constexpr int NEW_CITY_STAY = 10000036;
inline constexpr int NEW_CITY_GO = 10000037;

}  // namespace cb::TextCode
