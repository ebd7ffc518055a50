#include "game/services/CLeaderBoardManager.h"

#include "engine/Context.h"

namespace cb {

std::string CLeaderBoardManager::GetLeaderBoardID(Context&, int stageDataNumber) {
    if (stageDataNumber < 0) stageDataNumber = 0;
    return "CB_BOARD_" + std::to_string(stageDataNumber);
}

void CLeaderBoardManager::ReportScore(Context& ctx, int64_t score, const std::string& leaderboardId) {
    if (leaderboardId.empty()) return;
    ctx.Record("service score " + leaderboardId + " " + std::to_string(score));
}

}  // namespace cb
