#include "game/services/CAchievementManager.h"

#include "engine/Context.h"
#include "game/services/GameService.h"

namespace cb {

void CAchievementManager::AchieveData(Context& ctx, e_Type type, int stage, int value) {
    static constexpr const char* kNames[] = {"combo", "building", "city", "score"};
    ctx.Record("service achieve " + std::string(kNames[static_cast<int>(type)]) + " " + std::to_string(stage) + " " +
               std::to_string(value));
}

void CAchievementManager::AchieveData(Context& ctx, e_Type type, int count) {
    if (type == e_Type::city) GameService::ReportProgress(ctx, kCityIdPrefix + std::to_string(count), 100);
}

void CAchievementManager::RefreshAchieve(Context&) {}

}  // namespace cb
