#pragma once
#include <string>

namespace cb {

class Context;

// The platform's game service as the game reaches it. This build's service is
// local: every call is recorded ("service achieve ID PERCENT") for the
// front ends and the tests to see.
class GameService {
public:
    // Reports an achievement's progress in percent (100: unlocked).
    static void ReportProgress(Context& ctx, const std::string& id, int percent);
};

}  // namespace cb
