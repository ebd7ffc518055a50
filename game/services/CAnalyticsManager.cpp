#include "game/services/CAnalyticsManager.h"

#include <cmath>
#include <cstdio>

#include "engine/Context.h"
#include "engine/Platform.h"

namespace cb {

namespace {
struct AnalyticsState {
    AnalyticsKeeper* keeper = nullptr;
    bool loggedIn = false;
};

// The analytics service's object: it lives for the run. Its start-up check
// finds the local layer available once the scene has started, and logs in.
class AnalyticsService : public Behaviour {
public:
    void Start() override {
        AnalyticsState& s = ctx().Get<AnalyticsState>();
        if (s.loggedIn) return;
        s.loggedIn = true;
        CAnalyticsManager::Login(ctx());
    }
};

// A parameter or value is one field of the line: the separator and line
// breaks inside one would make another event of it.
std::string Field(const std::string& s) {
    std::string out = s;
    for (char& ch : out)
        if (ch == '|' || ch == '\n' || ch == '\r') ch = '/';
    return out;
}
}  // namespace

void CAnalyticsManager::Attach(Context& ctx, AnalyticsKeeper* keeper) { ctx.Get<AnalyticsState>().keeper = keeper; }

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter,
                            const std::string& value) {
    const std::string line = Field(name) + "|" + Field(parameter) + "|" + Field(value);
    ctx.Record("event " + line);
    if (AnalyticsKeeper* k = ctx.Get<AnalyticsState>().keeper) k->Keep(FormatDateTime(ctx.Now()) + " " + line);
}

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter, int value) {
    Log(ctx, name, parameter, static_cast<long long>(value));
}

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter, long long value) {
    Log(ctx, name, parameter, std::to_string(value));
}

void CAnalyticsManager::Log(Context& ctx, const std::string& name, const std::string& parameter, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::isfinite(value) ? static_cast<double>(value) : 0.0);
    Log(ctx, name, parameter, std::string(buf));
}

void CAnalyticsManager::SetScreenName(Context& ctx, const std::string& screenName, const std::string& screenClassName) {
    Log(ctx, "ScreenName", screenName, screenClassName);
}

void CAnalyticsManager::Start(Context& ctx) {
    if (ctx.FindByName(kObjectName, true)) return;
    GameObject* o = ctx.CreateObject(kObjectName);
    o->AddComponent<AnalyticsService>();
    ctx.DontDestroyOnLoad(o);
}

void CAnalyticsManager::Login(Context& ctx) { Log(ctx, kLoginEvent, "method", "device"); }

void CAnalyticsManager::ShareEventLog(Context& ctx, const std::string& contentType, const std::string& itemId) {
    Log(ctx, kShareEvent, contentType, itemId);
}

}  // namespace cb
