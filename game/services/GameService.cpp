/*
 * Writes each achievement report to the context's record and does nothing else.
 */
#include "game/services/GameService.h"

#include "engine/Context.h"

namespace cb {

void GameService::ReportProgress(Context& ctx, const std::string& id, int percent) {
    ctx.Record("service achieve " + id + " " + std::to_string(percent));
}

}  // namespace cb
