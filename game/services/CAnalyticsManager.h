#pragma once
#include <string>

namespace cb {

class Context;

// Where a device keeps the analytics events it logged: nothing leaves it.
// The desktop keeps the latest few thousand in a file of its data folder,
// the browser in the page's storage.
class AnalyticsKeeper {
public:
    virtual ~AnalyticsKeeper() = default;
    // One event as "YYYY/MM/DD HH:MM:SS NAME|PARAMETER|VALUE".
    virtual void Keep(const std::string& line) = 0;
};

// Logs analytics events: each is a name with exactly one parameter and its
// value. Every event is recorded ("event NAME|PARAMETER|VALUE") and handed
// to the device's keeper when the platform gave one.
class CAnalyticsManager {
public:
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, const std::string& value);
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, int value);
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, long long value);
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, float value);
    // An ordinary event named "ScreenName".
    static void SetScreenName(Context& ctx, const std::string& screenName, const std::string& screenClassName);
    // Makes the analytics service's object (once a run; it survives scene
    // changes). Once its scene has started, the local layer is found
    // available and the login event is logged.
    static void Start(Context& ctx);
    static constexpr const char* kObjectName = "CAnalyticsManager";
    // The login event.
    static void Login(Context& ctx);
    // The share event; nothing in the game shares yet.
    static void ShareEventLog(Context& ctx, const std::string& contentType, const std::string& itemId);
    // The platform's keeper for this app (it must outlive the app), or null.
    static void Attach(Context& ctx, AnalyticsKeeper* keeper);
    static constexpr const char* kLoginEvent = "login";
    static constexpr const char* kShareEvent = "share";
};

}  // namespace cb
