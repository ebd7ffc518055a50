/*
 * Holds the city table and the stored progress of each city. InitStageData reads the table and the
 * current row, then LoadStageData builds that city's store keys and reads its levels; the methods
 * that save or reset progress depend on both. All state sits in the StageData reached through
 * Data(ctx), and the table lookups go through Row, which does the bounds check. Damaged values are
 * repaired by SoundPrefs as they are read, and for status and unlock state the replacement is
 * worked out from the city's other stored values.
 */
#include "game/progression/StageDataManager.h"

#include "engine/Resources.h"

#include <algorithm>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/progression/SoundPrefs.h"

namespace cb {

void StageDataManager::Awake() { InitStageData(ctx()); }

// The pointer leads into the table itself, so it must not be kept across a reload by
// InitStageData.
const CsvRow* StageDataManager::Row(Context& ctx, int i) {
    auto& rows = Data(ctx).stageDataSetList;
    if (i < 0 || i >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(i)];
}

// A missing row and a missing column both give an empty text, so callers may ask about a row past
// the end, such as the next city after the last.
std::string StageDataManager::Cell(Context& ctx, int i, const char* column) {
    const CsvRow* row = Row(ctx, i);
    if (!row) return {};
    auto it = row->find(column);
    return it == row->end() ? std::string() : it->second.Text();
}

void StageDataManager::InitStageData(Context& ctx) {
    StageData& d = Data(ctx);
    d.i_UnlockedBuildingNumber = 0;
    d.i_progressBuildingNumber = 0;
    // While the progress key is empty, ResetStageBuildingKeyValue does nothing, so no reset is
    // written before LoadStageData has run.
    d.s_UnlockedBuildingKey.clear();
    d.s_progressBuildingKey.clear();
    if (ctx.resources()) d.stageDataSetList = CSVReader::Read(*ctx.resources(), CDefine::CITY_DATA_SET);
    if (d.stageDataSetList.empty()) ctx.log.Warn("the city table is missing or empty");
    for (int i = 0; i < static_cast<int>(d.stageDataSetList.size()); ++i) {
        const std::string prefix = Cell(ctx, i, CDefine::STAGE_PREFIX);
        if (!IsPlainAssetName(prefix))
            ctx.log.Warn("city table row " + std::to_string(i) + ": sprite prefix \"" + prefix +
                         "\" leaves the sprite folder; refused");
    }
    // The game only ever stores numbers of rows in the table; anything else
    // (an edited store, a shortened table) plays the first city, which is
    // always open, and is stored so.
    int count = static_cast<int>(d.stageDataSetList.size());
    // An empty table skips the read, as its range would run from 0 to -1, which std::clamp does
    // not accept. The final 0 sends a number past the table to the first city instead of the last:
    // with 12 rows a stored "12" reads as 0, not 11.
    int n = count == 0 ? 0 : SoundPrefs::ReadDecimalText(ctx, CDefine::CURRENT_STAGE_KEY, 0, 0, count - 1, [] { return 0; }, 0);
    d.s_currentStageNumber = std::to_string(n);
    d.i_currentStageDataNumber = n;
    d.i_currentStageRealNumber = n + 1;
    // On the last row this equals the row count, which NewcityUnlockPopupManager takes to mean
    // that no city is left.
    d.i_nextStageDataNumber = n + 1;
}

// Every key starts with the current city's own key, which keeps the cities' progress apart. It has
// to run again when the current row changes, or UpdateMaxBrickNumber would save under the former
// city's keys.
void StageDataManager::LoadStageData(Context& ctx) {
    StageData& d = Data(ctx);
    std::string k = ReturnStageCityKey(ctx);
    d.s_BestScoreKey = k + CDefine::BEST_SCORE_KEY;
    d.s_CurrentScoreKey = k + CDefine::CURRENT_SCORE_KEY;
    d.s_UnlockedBuildingKey = k + CDefine::BUILDING_KEY;
    d.s_progressBuildingKey = k + CDefine::PROGRESS_KEY;
    auto level = [&](const std::string& key) {
        return SoundPrefs::ReadInt(ctx, key, 0, 0, CDefine::MAX_BUILDING_LEVEL);
    };
    d.i_UnlockedBuildingNumber = level(d.s_UnlockedBuildingKey);
    d.i_progressBuildingNumber = level(d.s_progressBuildingKey);
}

void StageDataManager::AllocMenuController(Context& ctx) {
    StageData& d = Data(ctx);
    // Once found, the controller is kept; a failed search leaves the handle empty, so a later call
    // tries again.
    if (d.menuController) return;
    if (GameObject* o = ctx.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
        d.menuController = Handle<MenuController>(o->GetComponent<MenuController>());
}

// Raises two marks that differ in life: BeginNewGame clears the progress level but leaves the
// unlocked one. With unlocked 9 and progress 4, a brick of level 6 moves progress to 6 and leaves
// unlocked at 9.
void StageDataManager::UpdateMaxBrickNumber(Context& ctx, float f_brickValue) {
    StageData& d = Data(ctx);
    int level = CDefine::ReturnBrickLevelInt(static_cast<int>(f_brickValue));
    if (level > d.i_UnlockedBuildingNumber) d.i_UnlockedBuildingNumber = level;
    if (level > d.i_progressBuildingNumber) d.i_progressBuildingNumber = level;
    ctx.prefs().SetInt(d.s_UnlockedBuildingKey, d.i_UnlockedBuildingNumber);
    ctx.prefs().SetInt(d.s_progressBuildingKey, d.i_progressBuildingNumber);
    // Comes last, so the menu is told only after the fields and the store hold the new levels.
    if (MenuController* m = d.menuController.get()) m->UpdateStageProgressData();
}

std::string StageDataManager::ReturnStageCityKey(Context& ctx) {
    return ReturnStageCityKey(ctx, Data(ctx).i_currentStageDataNumber);
}
std::string StageDataManager::ReturnStageCityKey(Context& ctx, int i) { return Cell(ctx, i, CDefine::STAGE_KEY); }
std::string StageDataManager::ReturnStageCityName(Context& ctx, int i) { return Cell(ctx, i, CDefine::STAGE_CITY_NAME); }
std::string StageDataManager::ReturnStageCountryName(Context& ctx, int i) {
    return Cell(ctx, i, CDefine::STAGE_COUNTRY_NAME);
}
std::string StageDataManager::ReturnPrefix(Context& ctx, int i) {
    // Sprites are looked up in the sprite folder: a prefix that would reach
    // outside it ("../", an absolute path) is refused (warned at load).
    std::string prefix = Cell(ctx, i, CDefine::STAGE_PREFIX);
    // With a refused prefix only the rest of the sprite name remains, such as "32" or "board".
    return IsPlainAssetName(prefix) ? prefix : std::string();
}

int StageDataManager::ReturnStageCityCode(Context& ctx) {
    CsvValue v;
    // A bare CsvValue is filled with the cell's text so that AsInt does the parsing, with 0 as the
    // fallback.
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::STAGE_CITY_CODE);
    return v.AsInt(0);
}
int StageDataManager::ReturnStageCountryCode(Context& ctx) {
    CsvValue v;
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::STAGE_COUNTRY_CODE);
    return v.AsInt(0);
}
int StageDataManager::ReturnTargetLevel(Context& ctx) { return ReturnTargetLevel(ctx, Data(ctx).i_currentStageDataNumber); }
int StageDataManager::ReturnTargetLevel(Context& ctx, int i) {
    // A target is a building level; a cell that is none asks for the highest.
    CsvValue v;
    v.text = Cell(ctx, i, CDefine::STAGE_TARGET_VALUE);
    // The lower limit matters: a target of 0 would already be met by a city with nothing built,
    // and a damaged status would then be repaired to complete.
    return std::clamp(v.AsInt(CDefine::MAX_BUILDING_LEVEL), 1, CDefine::MAX_BUILDING_LEVEL);
}
int StageDataManager::ReturnMaxBuildingValue(Context& ctx) {
    CsvValue v;
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::MAX_BUILDING_VALUE);
    return std::clamp(v.AsInt(CDefine::MAX_BUILDING_LEVEL), 1, CDefine::MAX_BUILDING_LEVEL);
}

// ---------------------------------------------------------------- stored progress

int StageDataManager::ReadBuildingLevel(Context& ctx, int i) {
    // Without a row the city key is empty, and the read would fall on a key that belongs to no
    // city.
    if (!Row(ctx, i)) return 0;
    return SoundPrefs::ReadInt(ctx, ReturnStageCityKey(ctx, i) + CDefine::BUILDING_KEY, 0, 0, CDefine::MAX_BUILDING_LEVEL);
}

std::string StageDataManager::ReadStatus(Context& ctx, int i, const std::string& def) {
    // Numbers outside the table share one key, the same one ReturnStageLockUnLockKeyString gives,
    // and its text is returned unchecked.
    if (!Row(ctx, i)) return ctx.prefs().GetString(CDefine::NEW_CITY_KEYVALUE, def);
    // A damaged status is read from what the store shows of the city: complete
    // when its target was reached, open when it is the first city, when its
    // unlock was recorded or its predecessor is complete, else locked. A city
    // the player had opened stays open.
    return SoundPrefs::ReadChoice(
        ctx, ReturnStageLockUnLockKeyString(ctx, i), def,
        {CDefine::STAGE_LOCKED, CDefine::STAGE_INPROGRESS, CDefine::STAGE_COMPLETE}, [&ctx, i]() -> std::string {
            if (ReadBuildingLevel(ctx, i) >= ReturnTargetLevel(ctx, i)) return CDefine::STAGE_COMPLETE;
            // The test for the first city must come first, as it ends the recursion before row -1
            // is asked for. The recursion goes further back only while the predecessor's status is
            // damaged too, repairing each on the way. The default "-" makes an absent status count
            // as not complete.
            bool opened = i == 0 ||
                          ctx.prefs().GetInt(CDefine::ACHIEVEMENT_CITY_UNLOCKED_KEY + std::to_string(i), 0) == 1 ||
                          ReadStatus(ctx, i - 1, "-") == CDefine::STAGE_COMPLETE;
            return opened ? CDefine::STAGE_INPROGRESS : CDefine::STAGE_LOCKED;
        });
}

void StageDataManager::WriteStatus(Context& ctx, int i, const std::string& status) {
    // Keeps a status from being written to the key shared by numbers outside the table.
    if (!Row(ctx, i)) return;
    ctx.prefs().SetString(ReturnStageLockUnLockKeyString(ctx, i), status);
}

int StageDataManager::ReadUnlockState(Context& ctx, int i) {
    if (!Row(ctx, i)) return 0;
    // Garbage: the city's target still ahead reads 0; reached, the unlock is
    // pending (1) unless the next city is open already (seen, -1).
    return SoundPrefs::ReadInt(ctx, ReturnStageCityKey(ctx, i) + CDefine::NEW_CITY_NEWMARK_UNLOCK_KEY, 0, -1,
                               kMaxUnlockState, [&ctx, i] {
                                   // With a target of 11, a best level of 8 gives 0. At level 11
                                   // the result is 1 while the next city is locked and -1 once it
                                   // is open.
                                   if (ReadBuildingLevel(ctx, i) < ReturnTargetLevel(ctx, i)) return 0;
                                   std::string next = ReadStatus(ctx, i + 1, CDefine::STAGE_LOCKED);
                                   // The row test covers the last city, which has no next one to
                                   // unlock and so gives -1.
                                   return Row(ctx, i + 1) && next == CDefine::STAGE_LOCKED ? 1 : -1;
                               });
}

void StageDataManager::WriteUnlockState(Context& ctx, int value) {
    // Writes for the current city only, whereas ReadUnlockState can be asked about any row.
    if (!Row(ctx, Data(ctx).i_currentStageDataNumber)) return;
    ctx.prefs().SetInt(ReturnCityNewMarkKeyValue(ctx), std::clamp(value, -1, kMaxUnlockState));
}

int StageDataManager::ReadAcknowledgedLevel(Context& ctx) {
    // The upper end is the best level reached, so LoadStageData must have run first. While that
    // level is still 0, a stored 5 would be cut to 0 and written back.
    return SoundPrefs::ReadInt(ctx, ReturnBuildingKeyValue(ctx), 0, 0, Data(ctx).i_UnlockedBuildingNumber);
}

int StageDataManager::ReadNoticeState(Context& ctx, int level) {
    // The key is the city key followed by the level number, the same form that
    // ReturnStageBuildingKeyValue builds for the current progress level.
    return SoundPrefs::ReadInt(ctx, ReturnStageCityKey(ctx) + std::to_string(level), 0, 0, 2);
}

void StageDataManager::BeginNewGame(Context& ctx) {
    ResetStageBuildingKeyValue(ctx);
    // The reset above clears only the stored progress. If this field kept its old level, the next
    // UpdateMaxBrickNumber would write it back.
    Data(ctx).i_progressBuildingNumber = 0;
    InGameManager::Board(ctx).b_thereIsNewBuilding = false;
}

std::string StageDataManager::ReturnStageLockUnLockKeyString(Context& ctx, int i) {
    if (i >= StageCount(ctx) || i < 0) return CDefine::NEW_CITY_KEYVALUE;
    // Uses the raw prefix cell, so a prefix refused for sprites still forms part of the key.
    // Changing a city's key or prefix in the table cuts it off from its saved status.
    return Cell(ctx, i, CDefine::STAGE_KEY) + "_" + Cell(ctx, i, CDefine::STAGE_PREFIX);
}
std::string StageDataManager::ReturnCityNewMarkKeyValue(Context& ctx) {
    return ReturnStageCityKey(ctx) + CDefine::NEW_CITY_NEWMARK_UNLOCK_KEY;
}
std::string StageDataManager::ReturnBuildingKeyValue(Context& ctx) {
    return ReturnStageCityKey(ctx) + CDefine::NEW_BUILDING_UNLOCK_KEY;
}
std::string StageDataManager::ReturnStageBuildingKeyValue(Context& ctx) {
    return ReturnStageCityKey(ctx) + std::to_string(Data(ctx).i_progressBuildingNumber);
}

void StageDataManager::ResetStageBuildingKeyValue(Context& ctx) {
    std::string k = ReturnStageCityKey(ctx);
    // Without a city key the loop would write bare numbers as keys, shared by all cities.
    if (k.empty() || Data(ctx).s_progressBuildingKey.empty()) return;
    // Sets every level above the lowest to 1, not 0, and includes the highest.
    for (int level = CDefine::MIN_BUILDING_LEVEL + 1; level <= CDefine::MAX_BUILDING_LEVEL; ++level)
        ctx.prefs().SetInt(k + std::to_string(level), 1);
    ctx.prefs().SetInt(Data(ctx).s_progressBuildingKey, 0);
}

Color StageDataManager::ReturnBackgroundColor(Context& ctx) {
    int i = Data(ctx).i_currentStageDataNumber;
    auto ch = [&](const char* col) {
        CsvValue v;
        v.text = Cell(ctx, i, col);
        // Scales 0 to 255 down to 0 to 1, so 51 becomes 0.2. A missing cell gives 0, and a row
        // without colours turns out black.
        return static_cast<float>(v.AsInt(0)) / 255.0f;
    };
    return {ch(CDefine::STAGE_R_COLOR_VALUE), ch(CDefine::STAGE_G_COLOR_VALUE), ch(CDefine::STAGE_B_COLOR_VALUE), 1};
}

std::string StageDataManager::ReturnSpriteImage(Context& ctx, int v) {
    return ReturnSpriteImage(ctx, Data(ctx).i_currentStageDataNumber, v);
}
std::string StageDataManager::ReturnSpriteImage(Context& ctx, int stage, int v) {
    // The number is appended directly to the prefix, so sprite files must be named without a
    // separator, unless the prefix itself ends in one.
    return ReturnPrefix(ctx, stage) + std::to_string(v);
}
std::string StageDataManager::ReturnSpriteBoardImage(Context& ctx) {
    return ReturnPrefix(ctx, Data(ctx).i_currentStageDataNumber) + "board";
}

}  // namespace cb
