#pragma once
// The eight cities: their look (sky, skyline, board colours) and their
// buildings for levels 7..14.

#include "paint.h"

namespace cb::art {

inline constexpr int kCityCount = 8;
inline constexpr int kFirstBuildingLevel = 7;
inline constexpr int kLastBuildingLevel = 14;

struct CityStyle {
    const char* name;
    Color outline;      // outline drawn around buildings on bricks
    Color skyTop, skyBottom;
    Color sun;          // sun or moon disc
    bool night;         // stars in the sky, lit windows in the skyline
    Color farSkyline, nearSkyline;
    Color windowLight;  // lit windows in the near skyline
    Color board, cell, launchCell, accent;
};

// city is 0..7 (Seoul, Tokyo, Paris, New York, Dodge City, Cairo, Hong Kong,
// New City).
const CityStyle& City(int city);

// Draws the building of `level` (7..14) for `city`. The origin is the middle
// of the ground line; the building stands on y = 0 and rises towards negative
// y, within x -78..78 and y -132..0 (brick pixels). Parts above y = -106
// keep to x > -64, so the probe patch in the top-left corner stays clear.
void DrawBuilding(Painter& p, int city, int level);

}  // namespace cb::art
