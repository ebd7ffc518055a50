#pragma once
#include <cmath>
#include <string>

#include "engine/Math.h"
#include "engine/Platform.h"

namespace cb {

class Context;

enum class e_GameStatus { isEnded = 0, isPlaying = 1 };
enum class e_BrickStatus { Load = 0, Update = 1 };
enum class e_ItemType { None = 0, undoBrick = 1, removeBrick = 2, upgradeBrick = 3, skipNextBrick = 4 };

// Every constant of play, every stored key and every object name the game uses.
namespace CDefine {

inline constexpr int i_sizeOfDefaultList = 30;
inline constexpr float f_scaleRatio = 0.92f;
inline constexpr float f_brickFirstMoveSpeed = 0.075f;
inline constexpr float f_moveInterval = 0.012f;
inline constexpr float f_mergeInterval = 0.012f;
inline constexpr float f_brickMoveMergeSpeed = 0.2f;
inline constexpr float f_brickFadeOutSpeed = 0.2f;
inline constexpr float f_brickMergeScaleUpSpeed = 0.2f;
inline constexpr float f_brickMergeScaleDownSpeed = 0.08f;
inline constexpr Vec2 v2_bounceUpScale{1.25f, 1.25f};
inline constexpr float f_mergeEffectSpeed = 0.045f;
inline constexpr Vec2 v2_bigScale{1.4f, 1.4f};
inline constexpr Vec2 v2_smallScale{0.2f, 0.2f};
inline constexpr float f_alphaValueToZero = 0.02f;
inline constexpr Color colorAlphaOne{1, 1, 1, 1};
inline constexpr Color colorAlphaZero{1, 1, 1, 0};
inline constexpr float f_magicItemUseInterval = 0.4f;
inline constexpr float f_broomItemUseInterval = 0.3f;
inline constexpr float f_rescanInterval = 0.5f;
inline constexpr float BRICK_MOVE_DELAY = 0.1f;
inline constexpr float SPEED_OF_ARROW = 0.025f;
inline constexpr float UI_MOVING_SPEED = 0.25f;
inline constexpr float UI_STAY_TIME = 2.5f;
inline constexpr float UI_NUMBER_COUNTING_SPEED = 0.02f;
inline constexpr Color DarkGray{0.1f, 0.1f, 0.1f, 1};
inline constexpr int NOT_MERGE_VALUE = 16384;
inline constexpr int MIN_BUILDING_LEVEL = 7;
inline constexpr int MAX_BUILDING_LEVEL = 14;

// Pooled and scene object names.
inline constexpr const char* NEW_BRICK = "A_brick";
inline constexpr const char* MERGE_PARTICLE = "MergeEffect";
inline constexpr const char* BRICK_EFFECT = "brickEffect";
inline constexpr const char* EFFECT_NAME = "Electric_effect";
inline constexpr const char* COMBO_EFFECT = "ComboEffect";
inline constexpr const char* MAGIC_EFFECT = "MagicEffectGroup";
inline constexpr const char* BROOM_EFFECT = "RemoveEffect";
inline constexpr const char* CLONE = "(Clone)";
inline constexpr const char* InGameSceneName = "InGameScene";

// Tags.
inline constexpr const char* TAG_MENU_CONTROLLER = "menuController";
inline constexpr const char* TAG_UI_MANAGER = "UIManager";
inline constexpr const char* TAG_TOUCH_PAD = "TouchPad";
inline constexpr const char* TAG_BRICK_OBJ = "BrickObj";
inline constexpr const char* TAG_ZEPPELIN = "Zeppelin";
inline constexpr const char* TAG_BRICK_POSITION = "brickPosition";

// The saved game.
inline constexpr const char* GAME_PLAYING_STATUS_KEY = "GAME_PLAYING_STATUS";
inline constexpr const char* LAST_TOUCHPOS_KEY = "LAST_TOUCHPOS_KEY";
inline constexpr const char* LAST_MOVE_MERGE_KEY = "LAST_MOVE_MERGE_KEY";
inline constexpr const char* STAGE_LAUNCH_COUNTER_KEY = "STAGE_LAUNCH_COUNTER_KEY";
inline constexpr const char* UNDO_ITEM_KEY = "UNDO_KEY";
inline constexpr const char* REMOVE_ITEM_KEY = "REMOVE_BRICK_KEY";
inline constexpr const char* UPGRADE_ITEM_KEY = "UPGRADE_ITEM_KEY";
inline constexpr const char* SKIP_NEXT_BRICK_KEY = "SKIP_NEXT_BRICK_KEY";
// The most of one item a player can hold (what its button can show).
inline constexpr int MAX_ITEM_COUNT = 999;
inline constexpr const char* REVIEW_LEAVE_KEY = "REVIEW_LEAVE_KEY";
// Told when an item is pressed with none left.
inline constexpr const char* NOT_ENOUGH_ITEM_POPUP = "Not_Enough_Item";
inline std::string MATRIX_KEYS(int i) { return "MKV" + std::to_string(i); }
inline std::string PREVIEW_KEYS(int i) { return "PVK" + std::to_string(i); }
inline constexpr int PREVIEW_KEY_COUNT = 5;

// Scores and achievements.
inline constexpr const char* CURRENT_SCORE_KEY = "_CURRENT_SCORE_KEY";
inline constexpr const char* BEST_SCORE_KEY = "_BEST_SCORE_KEY";
inline constexpr const char* ACHIEVEMENT_FILE = "TOVALIN_ACHIEVEMENT";
inline constexpr const char* LEADERBOARD_FILE = "TOVALIN_LEADERBOARD";
inline constexpr const char* ACHIEVEMENT_COMBO_KEY = "ACHIEVEMENT_COMBO_KEY";
inline constexpr const char* ACHIEVEMENT_LV14_BUILDING_KEY = "ACHIEVEMENT_LV14_BUILDING_KEY";
inline constexpr const char* ACHIEVEMENT_CITY_UNLOCKED_KEY = "ACHIEVEMENT_CITY_UNLOCKED_KEY";
inline constexpr const char* GOOGLE_LOGIN_SUCCESS_KEY = "GOOGLE_LOGIN_SUCCESS_KEY";
// The daily-bonus reminder's channel.
inline constexpr const char* NOTIFICATION_ID = "Tovalin";
inline constexpr const char* NOTIFICATION_NAME = "tovalin_default";

// Cities.
inline constexpr const char* CITY_DATA_SET = "City_Data";
inline constexpr const char* STAGE_NO = "No";
inline constexpr const char* STAGE_KEY = "Key";
inline constexpr const char* STAGE_PREFIX = "Prefix";
inline constexpr const char* STAGE_SEQ_NO = "StageNo";
inline constexpr const char* STAGE_CITY_NAME = "City_Name";
inline constexpr const char* STAGE_CITY_CODE = "City_Code";
inline constexpr const char* STAGE_COUNTRY_NAME = "Country_Name";
inline constexpr const char* STAGE_COUNTRY_CODE = "Country_Code";
inline constexpr const char* STAGE_R_COLOR_VALUE = "R_Color";
inline constexpr const char* STAGE_G_COLOR_VALUE = "G_Color";
inline constexpr const char* STAGE_B_COLOR_VALUE = "B_Color";
inline constexpr const char* STAGE_TARGET_VALUE = "Target_Value";
inline constexpr const char* MAX_BUILDING_VALUE = "Max_Value";
inline constexpr const char* STAGE_BRICK_MAX_VALUE = "STAGE_BRICK_MAX_VALUE";
inline constexpr const char* CURRENT_STAGE_KEY = "CURRENT_STAGE_KEY";
inline constexpr const char* BUILDING_KEY = "_BUILDING_KEY";
inline constexpr const char* PROGRESS_KEY = "_PROGRESS_KEY";
inline constexpr const char* NEW_BUILDING_UNLOCK_KEY = "_NEW_BUILDING_UNLOCK_KEY";
inline constexpr const char* NEW_CITY_NEWMARK_UNLOCK_KEY = "_NEW_CITY_NEWMARK_UNLOCK_KEY";
inline constexpr const char* STAGE_LOCKED = "_locked";
inline constexpr const char* STAGE_INPROGRESS = "_inprogress";
inline constexpr const char* STAGE_COMPLETE = "_complete";
inline constexpr const char* NEW_CITY_KEYVALUE = "NEW_CITY_NEEDS_theme_08_";

// The city's progress on the play screen, by object name.
inline constexpr const char* CITY_TITLE_OBJ = "CityTitle";
inline constexpr const char* CITY_BACKGROUND_OBJ = "CityBackground";
inline constexpr const char* BOARD_BACKGROUND_OBJ = "BoardBackground";
inline constexpr const char* PROGRESS_BAR_OBJ = "ProgressBar";
inline constexpr const char* PROGRESS_FILL_OBJ = "ProgressFill";
inline constexpr const char* PROGRESS_TEXT_OBJ = "ProgressText";
inline constexpr const char* NEW_BUILDING_NOTI_TEXT_OBJ = "NewBuildingNotiText";
inline constexpr const char* NEW_BUILDING_NOTI_BG_OBJ = "NewBuildingNotiBg";
inline constexpr const char* CITY_NEW_MARK1_OBJ = "CityNewMark1";
inline constexpr const char* CITY_NEW_MARK2_OBJ = "CityNewMark2";
inline constexpr const char* MAP_BUTTON_OBJ = "MapButton";
inline constexpr const char* BUILDING_LIST_BUTTON_OBJ = "BuildingListButton";

// Settings.
inline constexpr const char* VIBRATION_STATUS_KEY = "VibrationStatus";
inline constexpr const char* SOUND_STATUS_KEY = "SoundStatus";
inline constexpr const char* MUSIC_STATUS_KEY = "MusicStatus";
// 1 while the player has switched the daily-bonus reminder off.
inline constexpr const char* REMINDER_STATUS_KEY = "ReminderStatus";

// Popups: each popup object is named after its popup.
inline constexpr const char* DAILY_BONUS_POPUP = "Daily_Bonus";
inline constexpr const char* GIFT_POPUP = "Get_Gifts";
inline constexpr const char* NEW_BUILDING_POPUP = "New_Building";
inline constexpr const char* NEW_BUILDING_LIST_POPUP = "Building_List";
inline constexpr const char* AD_WITH256_BUILDING_POPUP = "Ads_256_Building";
inline constexpr const char* NEW_CITY_UNLOCK_POPUP = "Achieve_Target";
inline constexpr const char* NEW_CITY_LIST_POPUP = "City_List";
inline constexpr const char* GO_TO_NEW_CITY_POPUP = "Go_To_New_City";
inline constexpr const char* CITY_TARGET_POPUP = "City_Target";
inline constexpr const char* HOW_TO_PLAY_POPUP = "How_To_Play";
inline constexpr const char* RETRY_POPUP = "Retry";
inline constexpr const char* ZEPPELIN_POPUP = "ZeppelinPopup";
inline constexpr const char* PREVIEWAD_POPUP = "Ads_for_Preview";
inline constexpr const char* EXIT_POPUP = "Exit";
inline constexpr const char* TUTORIAL_DONE = "Tutorial_Complete";
inline constexpr const char* Wendlop_DOWNLOAD = "Wendlop_Download";
inline constexpr const char* SETTINGS_POPUP = "Settings";
inline constexpr const char* ACHIEVEMENTS_POPUP = "Achievements";
inline constexpr const char* LEADERBOARD_POPUP = "Leaderboard";
inline constexpr const char* CRASH_NOTICE_POPUP = "Crash_Notice";
// The notice's tick box, by object name.
inline constexpr const char* CHECK_BOX = "Check Box";
// The airship's popup is its tag followed by this.
inline constexpr const char* POPUP_SUFFIX = "Popup";

// Buttons of the popups, by object name.
inline constexpr const char* YES_BUTTON = "Yes Button";
inline constexpr const char* NO_BUTTON = "No Button";
inline constexpr const char* CONFIRM_BUTTON = "Confirm Button";
inline constexpr const char* CLOSE_BUTTON = "Close Button";
inline constexpr const char* STAY_BUTTON = "Stay Button";
inline constexpr const char* DOWNLOAD_BUTTON = "Download Button";
inline constexpr const char* DESCRIPTION_TEXT = "Description Text";
inline constexpr const char* TITLE_TEXT = "Title Text";

// The settings popup's switches, their labels and its links, by object name.
inline constexpr const char* SOUND_BUTTON = "Sound Button";
inline constexpr const char* SOUND_TEXT = "Sound Text";
inline constexpr const char* MUSIC_BUTTON = "Music Button";
inline constexpr const char* MUSIC_TEXT = "Music Text";
inline constexpr const char* VIBRATION_BUTTON = "Vibration Button";
inline constexpr const char* VIBRATION_TEXT = "Vibration Text";
inline constexpr const char* REMINDER_BUTTON = "Reminder Button";
inline constexpr const char* REMINDER_TEXT = "Reminder Text";
// The line under the reminder switch, shown while the browser refuses reminders.
inline constexpr const char* REMINDER_NOTE = "Reminder Note";
inline constexpr const char* HOW_TO_PLAY_BUTTON = "How To Play Button";
inline constexpr const char* ACHIEVEMENT_BUTTON = "Achievement Button";
inline constexpr const char* MORE_GAMES_BUTTON = "More Games Button";

// The picture of the item a reward popup gives, by object name.
inline constexpr const char* ITEM_IMAGE = "Item Image";
// The face of a board column's touch pad, by object name.
inline constexpr const char* PAD_FACE = "PadFace";

// The width of a popup's buttons against the popup's, by how many it has.
inline constexpr float ONE_BUTTON_RATIO = 0.91f;
inline constexpr float TWO_BUTTON_RATIO = 0.46f;
inline constexpr float THREE_BUTTON_RATIO = 0.32f;
inline constexpr float POPUP_BUTTON_HEIGHT = 60;

// Delays of the popups that open a moment after they are asked for, in seconds of game time.
inline constexpr float NEW_BUILDING_DELAY = 0.1f;
inline constexpr float NEW_CITY_UNLOCK_DELAY = NEW_BUILDING_DELAY + 0.1f;
inline constexpr float AD_WITH256_BUILDING_DELAY = 0.1f;

// The level of a value: the truncation of ln v / ln 2, in double precision.
inline int ReturnBrickLevelInt(int value) {
    if (value <= 0) return 0;
    return static_cast<int>(std::log(static_cast<double>(value)) / std::log(2.0));
}
inline float ReturnPowValue(float f) { return std::pow(2.0f, f); }
// The brick value of a level (2 for level 1 ... 16384 for level 14); a level
// outside that range, as a damaged table may give, is taken as the nearest end.
inline int ReturnLevelValue(int level) {
    if (level < 1) level = 1;
    if (level > MAX_BUILDING_LEVEL) level = MAX_BUILDING_LEVEL;
    return 1 << level;
}
inline Color ReturnAlphaColor(Color c, float value) { c.a = value; return c; }
inline Color ReturnAlphaColor(float value) { return {1, 1, 1, value}; }
inline int ReturnItemCode(int i_itemNumber) {
    switch (i_itemNumber) {
        case 1: return 10000014;
        case 2: return 10000016;
        case 3: return 10000015;
        default: return -1;
    }
}

// Start-up, the daily bonus, the preview reveal and the airship.
inline constexpr const char* WENDLOP_DOWNLOAD_KEY = "WENDLOP_DOWNLOAD_KEY";
inline constexpr const char* WENDLOP_POPUP_COUNT_KEY = "WENDLOP_POPUP_COUNT_KEY";
inline constexpr const char* NOTICE_POPUP_KEY = "NOTICE_POPUP_KEY";
inline constexpr const char* LAUNCH_TIME = "LaunchTime";
inline constexpr const char* DAILY_BONUS_NAME = "DailyBonusName";
inline constexpr const char* DAILY_BONUS_VALUE = "DailyBonusValue";
inline constexpr const char* PREV_TIMER_KEY = "PREV_TIMER_KEY";
inline constexpr int SECONDS_FOR_PUSH = 85200;
inline constexpr int PREV_TIMER_SECONDS = 180;
inline constexpr const char* NO_LAUNCH_TIME = "1900/01/01 00:00:01";
inline constexpr Vec2 v2_zeppelinStartPos{10, 10};
inline constexpr float ZEPPELIN_START_DELAY = 3;
inline constexpr float ZEPPELIN_INTERVAL_TIME = 363;
inline constexpr const char* TAG_ZEPPELIN_START = "Z_StartPos";
inline constexpr const char* NOTICE_POPUP = "NoticePopup";
inline constexpr const char* CompanyLogoSceneName = "CompanyLogoScene";
inline constexpr const char* GameLogoSceneName = "GameLogoScene";

// The daily bonus is due once SECONDS_FOR_PUSH seconds of local time have
// passed since the time stored under `timeString`; with none stored (or one
// that does not read as a date and time) it is due. A stored time later than
// now (the clock was set back) is replaced by now.
bool AleadyPassedDailyBonusTime(Context& ctx, const std::string& timeString);
// The time stored under the key; NO_LAUNCH_TIME when absent or unreadable (logged once).
LocalDateTime LoadLastLaunchTime(Context& ctx, const std::string& strTimeString);
void SaveCurrentTime(Context& ctx, const std::string& strTimeString, const LocalDateTime& time);

}  // namespace CDefine
}  // namespace cb
