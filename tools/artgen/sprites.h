#pragma once
// The list of sprites the generator writes. Each painter file adds its own
// jobs; artgen.cpp runs them and writes the PNGs.

#include <functional>
#include <string>
#include <vector>

#include "paint.h"

namespace cb::art {

struct SpriteJob {
    std::string name;  // file name without ".png"
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*, const Fonts&)> paint;
    int brickValue = 0;  // non-zero for brick sprites: recorded in colors.txt
};

// theme_NN_V for every city and value (blocks.cpp).
void AddBrickJobs(std::vector<SpriteJob>& jobs);
// theme_NN_board and theme_NN_bg (scenes.cpp).
void AddSceneJobs(std::vector<SpriteJob>& jobs);
// Shared interface sprites (ui.cpp).
void AddUiJobs(std::vector<SpriteJob>& jobs);

// "theme_03_" for city index 2.
std::string ThemePrefix(int city);

}  // namespace cb::art
