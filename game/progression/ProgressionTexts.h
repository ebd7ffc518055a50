#pragma once
#include <string>

namespace cb {

class Context;

// The composed sentences of the building and city popups, in the current
// language's word order: Korean and Japanese share one order, English has
// its own. L is a building level and V = 2^L its brick.
class ProgressionTexts {
public:
    static bool IsEnglish(Context& ctx);
    // "New_Building": the building just reached.
    static std::string NewBuilding(Context& ctx, int level);
    // "Building_List": the city's name and the list's title.
    static std::string BuildingListTitle(Context& ctx, int stage);
    // A row of the building list: "Lv L (V)".
    static std::string BuildingRow(Context& ctx, int level);
    // "Go_To_New_City": the question naming the city chosen.
    static std::string TravelQuestion(Context& ctx, int stage);
    // "Achieve_Target": the target reached, and what it opens.
    static std::string TargetReachedTitle(Context& ctx, int level);
    static std::string NewCityDescription(Context& ctx, int nextStage);
    // "City_Target": the city's target building.
    static std::string CityTarget(Context& ctx, int level);
    // A row of the city list: "City, Country".
    static std::string CityRowName(Context& ctx, int stage);
    // 2^level in decimal.
    static std::string Brick(int level);
};

}  // namespace cb
