#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

class Context;

// One result kept on a leaderboard.
struct LeaderboardEntry {
    int64_t score = 0;
    std::string date;  // YYYY/MM/DD HH:MM:SS
};

// The leaderboards of the game service: one per city, named by the
// leaderboard table. The service here is the game's local one: each report
// is recorded as "service score ID VALUE" and kept among the board's ten
// best results (with their dates) in the prefs store.
class CLeaderBoardManager {
public:
    static constexpr int kKept = 10;
    static constexpr const char* kBoardKeyPrefix = "SERVICE_LEADERBOARD_";
    // Reads the leaderboard table now (once a run); later reads use it.
    static void LoadFromFile(Context& ctx);
    // The leaderboard of a city, by its data number; empty when none.
    static std::string GetLeaderBoardID(Context& ctx, int stageDataNumber);
    static void ReportScore(Context& ctx, int64_t score, const std::string& leaderboardId);
    // A city's stored best score as its leaderboard takes it: 64-bit, so a
    // longer one counts as the largest it takes.
    static int64_t BestScoreOf(Context& ctx, int stageDataNumber);
    // The board's kept results, best first; a damaged record is skipped with one warning.
    static std::vector<LeaderboardEntry> Entries(Context& ctx, const std::string& leaderboardId);
};

}  // namespace cb
