#pragma once
#include <cstdint>
#include <string>

namespace cb {

class Context;

// The leaderboards of the game service: one per city. The service here is
// the game's local one; each report is recorded as "service score ID VALUE".
class CLeaderBoardManager {
public:
    // The leaderboard of a city, by its data number.
    static std::string GetLeaderBoardID(Context& ctx, int stageDataNumber);
    static void ReportScore(Context& ctx, int64_t score, const std::string& leaderboardId);
};

}  // namespace cb
