#include "game/play/CDefine.h"

#include <set>

#include "engine/Context.h"

namespace cb {

namespace {
// Stored times already reported as unreadable, so a check made every frame
// says so once.
struct TimeWarnings {
    std::set<std::string> said;
};
}  // namespace

namespace CDefine {

LocalDateTime LoadLastLaunchTime(Context& ctx, const std::string& strTimeString) {
    LocalDateTime none;
    ParseDateTime(NO_LAUNCH_TIME, none);
    PlayerPrefs& p = ctx.prefs();
    if (!p.HasKey(strTimeString)) return none;
    const std::string text = p.GetString(strTimeString, NO_LAUNCH_TIME);
    LocalDateTime t;
    if (ParseDateTime(text, t)) return t;
    if (ctx.Get<TimeWarnings>().said.insert(strTimeString + "=" + text).second)
        ctx.log.Warn("stored " + strTimeString + " = '" + text.substr(0, 40) + "' is no date and time: read as none");
    return none;
}

void SaveCurrentTime(Context& ctx, const std::string& strTimeString, const LocalDateTime& time) {
    ctx.prefs().SetString(strTimeString, FormatDateTime(time));
}

bool AleadyPassedDailyBonusTime(Context& ctx, const std::string& timeString) {
    const LocalDateTime now = ctx.Now();
    const int64_t last = ToSeconds(LoadLastLaunchTime(ctx, timeString));
    const int64_t passed = ToSeconds(now) - last;
    if (passed < 0) {
        // The last claim lies ahead of the clock: the clock was set back. Count
        // from now, so the bonus comes a day from now rather than years later.
        ctx.log.Warn("stored " + timeString + " lies in the future: counted from now");
        SaveCurrentTime(ctx, timeString, now);
        return false;
    }
    return passed >= SECONDS_FOR_PUSH;
}

}  // namespace CDefine
}  // namespace cb
