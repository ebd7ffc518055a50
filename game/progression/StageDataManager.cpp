#include "game/progression/StageDataManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"

namespace cb {

void StageDataManager::Awake() { InitStageData(ctx()); }

const CsvRow* StageDataManager::Row(Context& ctx, int i) {
    auto& rows = Data(ctx).stageDataSetList;
    if (i < 0 || i >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(i)];
}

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
    d.s_UnlockedBuildingKey.clear();
    d.s_progressBuildingKey.clear();
    if (ctx.resources()) d.stageDataSetList = CSVReader::Read(*ctx.resources(), CDefine::CITY_DATA_SET);
    if (d.stageDataSetList.empty()) ctx.log.Warn("the city table is missing or empty");
    d.s_currentStageNumber = ctx.prefs().GetString(CDefine::CURRENT_STAGE_KEY, "0");
    CsvValue v;
    v.text = d.s_currentStageNumber;
    int n = v.AsInt(-1);
    // The game only ever stores numbers of rows in the table; anything else
    // (an edited store, a shortened table) plays the first city.
    if (n < 0 || n >= static_cast<int>(d.stageDataSetList.size())) {
        ctx.log.Warn("stored current city '" + d.s_currentStageNumber + "' is not a city: playing the first");
        n = 0;
    }
    d.i_currentStageDataNumber = n;
    d.i_currentStageRealNumber = n + 1;
    d.i_nextStageDataNumber = n + 1;
}

void StageDataManager::LoadStageData(Context& ctx) {
    StageData& d = Data(ctx);
    std::string k = ReturnStageCityKey(ctx);
    d.s_BestScoreKey = k + CDefine::BEST_SCORE_KEY;
    d.s_CurrentScoreKey = k + CDefine::CURRENT_SCORE_KEY;
    d.s_UnlockedBuildingKey = k + CDefine::BUILDING_KEY;
    d.s_progressBuildingKey = k + CDefine::PROGRESS_KEY;
    auto level = [&](const std::string& key) {
        int v = ctx.prefs().GetInt(key, 0);
        if (v < 0 || v > CDefine::MAX_BUILDING_LEVEL) {
            ctx.log.Warn("stored level " + key + " = " + std::to_string(v) + " is out of range: using 0");
            v = 0;
        }
        return v;
    };
    d.i_UnlockedBuildingNumber = level(d.s_UnlockedBuildingKey);
    d.i_progressBuildingNumber = level(d.s_progressBuildingKey);
}

void StageDataManager::AllocMenuController(Context& ctx) {
    StageData& d = Data(ctx);
    if (d.menuController) return;
    if (GameObject* o = ctx.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
        d.menuController = Handle<MenuController>(o->GetComponent<MenuController>());
}

void StageDataManager::UpdateMaxBrickNumber(Context& ctx, float f_brickValue) {
    StageData& d = Data(ctx);
    int level = CDefine::ReturnBrickLevelInt(static_cast<int>(f_brickValue));
    if (level > d.i_UnlockedBuildingNumber) d.i_UnlockedBuildingNumber = level;
    if (level > d.i_progressBuildingNumber) d.i_progressBuildingNumber = level;
    ctx.prefs().SetInt(d.s_UnlockedBuildingKey, d.i_UnlockedBuildingNumber);
    ctx.prefs().SetInt(d.s_progressBuildingKey, d.i_progressBuildingNumber);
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
std::string StageDataManager::ReturnPrefix(Context& ctx, int i) { return Cell(ctx, i, CDefine::STAGE_PREFIX); }

int StageDataManager::ReturnStageCityCode(Context& ctx) {
    CsvValue v;
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::STAGE_CITY_CODE);
    return v.AsInt(0);
}
int StageDataManager::ReturnStageCountryCode(Context& ctx) {
    CsvValue v;
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::STAGE_COUNTRY_CODE);
    return v.AsInt(0);
}
int StageDataManager::ReturnTargetLevel(Context& ctx) {
    CsvValue v;
    v.text = Cell(ctx, Data(ctx).i_currentStageDataNumber, CDefine::STAGE_TARGET_VALUE);
    return v.AsInt(CDefine::MAX_BUILDING_LEVEL);
}

std::string StageDataManager::ReturnStageLockUnLockKeyString(Context& ctx, int i) {
    if (i >= StageCount(ctx) || i < 0) return CDefine::NEW_CITY_KEYVALUE;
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
    for (int level = CDefine::MIN_BUILDING_LEVEL + 1; level <= CDefine::MAX_BUILDING_LEVEL; ++level)
        ctx.prefs().SetInt(k + std::to_string(level), 1);
    ctx.prefs().SetInt(Data(ctx).s_progressBuildingKey, 0);
}

Color StageDataManager::ReturnBackgroundColor(Context& ctx) {
    int i = Data(ctx).i_currentStageDataNumber;
    auto ch = [&](const char* col) {
        CsvValue v;
        v.text = Cell(ctx, i, col);
        return static_cast<float>(v.AsInt(0)) / 255.0f;
    };
    return {ch(CDefine::STAGE_R_COLOR_VALUE), ch(CDefine::STAGE_G_COLOR_VALUE), ch(CDefine::STAGE_B_COLOR_VALUE), 1};
}

std::string StageDataManager::ReturnSpriteImage(Context& ctx, int v) {
    return ReturnSpriteImage(ctx, Data(ctx).i_currentStageDataNumber, v);
}
std::string StageDataManager::ReturnSpriteImage(Context& ctx, int stage, int v) {
    return ReturnPrefix(ctx, stage) + std::to_string(v);
}
std::string StageDataManager::ReturnSpriteBoardImage(Context& ctx) {
    return ReturnPrefix(ctx, Data(ctx).i_currentStageDataNumber) + "board";
}

}  // namespace cb
