#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Math.h"
#include "game/progression/CSVReader.h"

namespace cb {

class MenuController;

// The city table and the current city's counters, shared by the whole run.
struct StageData {
    std::vector<CsvRow> stageDataSetList;
    std::string s_currentStageNumber;
    Handle<MenuController> menuController;
    int i_currentStageDataNumber = 0;
    int i_nextStageDataNumber = 0;
    int i_currentStageRealNumber = 0;
    std::string s_BestScoreKey;
    std::string s_CurrentScoreKey;
    int i_UnlockedBuildingNumber = 0;
    std::string s_UnlockedBuildingKey;
    int i_progressBuildingNumber = 0;
    std::string s_progressBuildingKey;
};

// Lives for the whole run on an object that survives scene loads. Its table
// and counters are the run's (StageData in the context), so the operations
// are reachable without the object as well.
class StageDataManager : public Behaviour {
public:
    void Awake() override;

    static StageData& Data(Context& ctx) { return ctx.Get<StageData>(); }
    static void InitStageData(Context& ctx);
    static void LoadStageData(Context& ctx);
    static void AllocMenuController(Context& ctx);
    static void UpdateMaxBrickNumber(Context& ctx, float f_brickValue);
    static std::string ReturnStageCityKey(Context& ctx);
    static std::string ReturnStageCityKey(Context& ctx, int i_stageNumber);
    static std::string ReturnStageCityName(Context& ctx, int i_stageNumber);
    static std::string ReturnStageCountryName(Context& ctx, int i_stageNumber);
    static int ReturnStageCityCode(Context& ctx);
    static int ReturnStageCountryCode(Context& ctx);
    static std::string ReturnStageLockUnLockKeyString(Context& ctx, int i_index);
    static std::string ReturnCityNewMarkKeyValue(Context& ctx);
    static std::string ReturnBuildingKeyValue(Context& ctx);
    static std::string ReturnStageBuildingKeyValue(Context& ctx);
    static void ResetStageBuildingKeyValue(Context& ctx);
    static int ReturnTargetLevel(Context& ctx);
    static int ReturnTargetLevel(Context& ctx, int i_stageNumber);
    // How many building levels the city's building list shows.
    static int ReturnMaxBuildingValue(Context& ctx);

    // The progress kept for each city, read sound: a damaged value is logged,
    // read as the nearest sound value and written back (see SoundPrefs).
    static constexpr int kMaxUnlockState = 1000;
    // Key + "_BUILDING_KEY" of a city: the best level ever reached there.
    static int ReadBuildingLevel(Context& ctx, int i_stageNumber);
    // The status of a city ("_locked", "_inprogress", "_complete"), or `def`
    // when none is stored. Past the table: the text at the fallback key.
    static std::string ReadStatus(Context& ctx, int i_stageNumber, const std::string& def);
    // Stores a status; past the table there is no city and nothing is stored.
    static void WriteStatus(Context& ctx, int i_stageNumber, const std::string& status);
    // The next-city unlock state of a city (-1 seen, 0 target ahead, 1 unlock
    // pending, 2 popup due, 3 and up answered).
    static int ReadUnlockState(Context& ctx, int i_stageNumber);
    static int ReadUnlockState(Context& ctx) { return ReadUnlockState(ctx, Data(ctx).i_currentStageDataNumber); }
    static void WriteUnlockState(Context& ctx, int value);
    // The building level the player last acknowledged in the building list,
    // never above the level reached.
    static int ReadAcknowledgedLevel(Context& ctx);
    // The new-building notice state of a level in the current game: 2 raised,
    // 0 or 1 not yet.
    static int ReadNoticeState(Context& ctx, int level);
    // A new game begins in the current city: its notices are re-armed and its
    // game's best level starts again from nothing.
    static void BeginNewGame(Context& ctx);
    static Color ReturnBackgroundColor(Context& ctx);
    // Sprite names in the city's atlas: Prefix followed by the value, or "board".
    static std::string ReturnSpriteImage(Context& ctx, int i_value);
    static std::string ReturnSpriteImage(Context& ctx, int i_stageNumber, int i_value);
    static std::string ReturnSpriteBoardImage(Context& ctx);
    static std::string ReturnPrefix(Context& ctx, int i_stageNumber);
    static int StageCount(Context& ctx) { return static_cast<int>(Data(ctx).stageDataSetList.size()); }

private:
    static const CsvRow* Row(Context& ctx, int i);
    static std::string Cell(Context& ctx, int i, const char* column);
};

}  // namespace cb
