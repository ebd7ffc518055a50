#pragma once
// Brick colours shared by the art generator and the game.
//
// Every brick sprite (theme_NN_V.png, 192x192) is a rounded tile whose face is
// painted in BlockColor(V). The face stays flat (exactly that colour) around
// the probe point (kBrickProbeX, kBrickProbeY) in every city: digits and
// buildings never reach it. The face colour is the same in all cities; the
// cities differ in the buildings standing on the tile.
//
// The generator also writes sprites/colors.txt: one line "NAME R G B" per
// brick sprite giving the colour of its centre pixel (96, 96).

#include <cstdint>

namespace cb::art {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline constexpr int kMinBlockValue = 2;
inline constexpr int kMaxBlockValue = 16384;
// Values up to this one are plain numbered blocks; larger values are buildings.
inline constexpr int kMaxNumberedValue = 64;

inline constexpr int kBrickSpriteSize = 192;
// A pixel of the brick sprite that always shows the flat face colour. The flat
// patch around it is at least 16x20 px (x 14..30, y 18..38).
inline constexpr int kBrickProbeX = 22;
inline constexpr int kBrickProbeY = 28;
// The centre pixel (96, 96) of a numbered brick (2..64) lies in a flat patch
// of (2r+1)x(2r+1) pixels of one colour, r = kBrickCentreFlatRadius: white
// (inside a figure) or the face colour. colors.txt lists the centre colour of
// every brick; on building bricks the centre is part of the building and not
// always flat, so tell those apart by the probe pixel.
inline constexpr int kBrickCentreFlatRadius = 4;

// Level of a value: 2 -> 1, 4 -> 2, ..., 16384 -> 14; 0 for anything that is
// not a power of two in range.
constexpr int BlockLevel(int value) {
    int level = 0;
    for (int v = kMinBlockValue; v <= kMaxBlockValue; v *= 2) {
        ++level;
        if (v == value) return level;
    }
    return 0;
}

// Face colour of the brick showing `value` (2..16384). Values outside the
// range get a neutral grey.
constexpr Rgb BlockColor(int value) {
    switch (BlockLevel(value)) {
        case 1: return {255, 111, 125};   // 2     coral
        case 2: return {255, 153, 51};    // 4     orange
        case 3: return {245, 190, 40};    // 8     gold
        case 4: return {103, 196, 75};    // 16    green
        case 5: return {26, 184, 168};    // 32    teal
        case 6: return {64, 140, 235};    // 64    blue
        case 7: return {132, 104, 232};   // 128   violet
        case 8: return {214, 92, 196};    // 256   magenta
        case 9: return {236, 84, 92};     // 512   red
        case 10: return {242, 128, 48};   // 1024  tangerine
        case 11: return {148, 190, 44};   // 2048  lime
        case 12: return {38, 166, 214};   // 4096  sky
        case 13: return {72, 88, 200};    // 8192  indigo
        case 14: return {222, 168, 30};   // 16384 gold
        default: return {150, 150, 150};
    }
}

}  // namespace cb::art
