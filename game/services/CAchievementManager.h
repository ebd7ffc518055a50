#pragma once
#include <string>
#include <vector>

namespace cb {

class Context;

// One achievement as the game service knows it.
struct AchievementRow {
    int type = 0, city = 0, count = 0;
    std::string id;
};

// Achievements on the game service: what the game reports (kind, city,
// count) is mapped to the service's ids by the achievement table.
class CAchievementManager {
public:
    enum class e_Type { none = 0, building = 1, city = 2, combo = 3 };
    // The table's usable rows, read once per run; rows with garbage are
    // skipped with one warning for the table.
    static const std::vector<AchievementRow>& Rows(Context& ctx);
    // Reads the achievement table now (once a run); later reads use it.
    static void LoadFromFile(Context& ctx) { Rows(ctx); }
    static std::string GetAchieveID(Context& ctx, e_Type type, int count);
    static std::string GetAchieveID(Context& ctx, e_Type type, int stage, int count);
    // Reports an achievement's progress in percent when the player is signed in.
    static void SocialReportProgress(Context& ctx, const std::string& id, double progress);
    // The date the service recorded an achievement as earned; empty when not
    // earned (a damaged record reads as not earned).
    static std::string EarnedDate(Context& ctx, const std::string& id);
    static constexpr const char* kEarnedKeyPrefix = "SERVICE_ACHIEVEMENT_";
    static void AchieveData(Context& ctx, e_Type type, int count);
    static void AchieveData(Context& ctx, e_Type type, int stage, int count);
    static void CheckBuildingUnlockDataAndUpload(Context& ctx, int level);
    // Called once per second of play: every other call re-sends every
    // earned achievement.
    static void RefreshAchieve(Context& ctx);
    // A level-14 building once built in a city stays earned even when later
    // merges there make lower levels.
    static constexpr const char* kLevel14EarnedKey = "ACHIEVEMENT_LV14_EARNED_KEY";
    static constexpr int kTopLevel = 14;
};

}  // namespace cb
