/*
 * Keeps one constant row of colours and a night flag for each city and hands rows out by index.
 * The row's position is the city number, so reordering the table changes what a number shows. The
 * values are positional and follow the field order of CityStyle, so a field moved there must move
 * in each row too. City returns a reference into static storage, which stays valid for the whole
 * run.
 */
#include "cities.h"

namespace cb::art {

namespace {

// name, outline, sky top, sky bottom, sun, night, far skyline, near skyline,
// window light, board, cell, launch cell, accent
constexpr CityStyle kCities[kCityCount] = {
    {"Seoul", Hex(0x2E3448), Hex(0x7FB0E6), Hex(0xF8D9CF), Hex(0xFFF1D6), false, Hex(0xA9B9DA), Hex(0x6C7FAE),
     Hex(0xFFE7A8), Hex(0x2B3A66), Hex(0x3B4C7E), Hex(0x5A6CA0), Hex(0xF26D7D)},
    {"Tokyo", Hex(0x2E2740), Hex(0x3B3478), Hex(0xF29AA8), Hex(0xFFD2A8), false, Hex(0x8D6FA8), Hex(0x4A3A72),
     Hex(0xFFD0E8), Hex(0x2E2552), Hex(0x40356E), Hex(0x62559A), Hex(0xFF4FA3)},
    {"Paris", Hex(0x3A3248), Hex(0x8EC1EC), Hex(0xFFE1B8), Hex(0xFFF6DA), false, Hex(0xC7BCCB), Hex(0x8A7FA0),
     Hex(0xFFE7A8), Hex(0x343A64), Hex(0x464D7C), Hex(0x6870A2), Hex(0xDDAA48)},
    {"New York", Hex(0x262A38), Hex(0x233A78), Hex(0xEE9E7A), Hex(0xFFE2B0), false, Hex(0x6B77A8), Hex(0x2E3558),
     Hex(0xFFD98A), Hex(0x242B48), Hex(0x333C60), Hex(0x525C88), Hex(0xF2C230)},
    {"Dodge City", Hex(0x3D2618), Hex(0xE98A4E), Hex(0xFFD99A), Hex(0xFFF0C4), false, Hex(0xD19A6A), Hex(0x8A4E30),
     Hex(0xFFD98A), Hex(0x5A3522), Hex(0x70452E), Hex(0x92613F), Hex(0xF2B548)},
    {"Cairo", Hex(0x4A3020), Hex(0x6FB6E0), Hex(0xF8E2B4), Hex(0xFFF7DE), false, Hex(0xE0C08E), Hex(0xB08458),
     Hex(0xFFE7A8), Hex(0x5C4026), Hex(0x765332), Hex(0x987048), Hex(0x2F9F9C)},
    {"Hong Kong", Hex(0x1C2232), Hex(0x0E1438), Hex(0x6A3A8C), Hex(0xF4F0E0), true, Hex(0x3A4A82), Hex(0x1A2040),
     Hex(0xFFD76A), Hex(0x1A2040), Hex(0x283058), Hex(0x3E4A80), Hex(0x39E4F2)},
    {"New City", Hex(0x2A2A58), Hex(0x1E1456), Hex(0x4AC6E4), Hex(0xE6FBFF), true, Hex(0x6A60C0), Hex(0x2E2A7A),
     Hex(0x7FF2FF), Hex(0x221C5A), Hex(0x302A78), Hex(0x4A44A6), Hex(0x46E0F0)},
};

}  // namespace

// The double modulo wraps out-of-range numbers, negative ones included: 9 gives 1, and -1 gives -1
// + 8 = 7, the last row.
const CityStyle& City(int city) { return kCities[(city % kCityCount + kCityCount) % kCityCount]; }

}  // namespace cb::art
