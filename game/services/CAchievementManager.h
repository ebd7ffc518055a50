#pragma once

namespace cb {

class Context;

// Achievements and leaderboards on the platform's game service.
class CAchievementManager {
public:
    enum class e_Type { combo, building, city, score };
    static void AchieveData(Context& ctx, e_Type type, int stage, int value);
    // The achievement of a count alone: for a city, its unlocking by data number.
    static void AchieveData(Context& ctx, e_Type type, int count);
    static constexpr const char* kCityIdPrefix = "CB_CITY_";
    static void RefreshAchieve(Context& ctx);
};

}  // namespace cb
