#pragma once
#include <string>

namespace cb {

class Context;

// Logs one analytics event with one text or integer parameter.
class CAnalyticsManager {
public:
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, const std::string& value);
    static void Log(Context& ctx, const std::string& name, const std::string& parameter, long long value);
};

}  // namespace cb
