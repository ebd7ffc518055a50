#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

// The window's icon, read from the painted sprites: the app icon, or in a
// build whose painter has none, the first city's 2048 brick.
struct WindowIcon {
    int width = 0, height = 0;
    // Row by row, 0xAARRGGBB with straight (not premultiplied) alpha.
    std::vector<uint32_t> pixels;

    static constexpr int kMaxSide = 1024;
    static const std::vector<std::string>& SpriteNames();

    // Reads one PNG; false with `error` set when it is missing, damaged or
    // larger than kMaxSide on a side.
    static bool Read(const std::string& png, WindowIcon& out, std::string& error);
    // The first of SpriteNames() that reads from `spriteDir`.
    static bool Find(const std::string& spriteDir, WindowIcon& out, std::string& error);
};

}  // namespace cb
