#include "game/services/CAnalyticsManager.h"

#include "engine/Context.h"

namespace cb {

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter,
                            const std::string& value) {
    ctx.Record("event " + name + "|" + parameter + "|" + value);
}

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter, long long value) {
    Log(ctx, name, parameter, std::to_string(value));
}

}  // namespace cb
