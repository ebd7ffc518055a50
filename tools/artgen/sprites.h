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
    bool palette = false;  // written with at most 128 colours (pictures the browser page ships as they are)
};

// theme_NN_V for every city and value (blocks.cpp).
void AddBrickJobs(std::vector<SpriteJob>& jobs);
// theme_NN_board and theme_NN_bg (scenes.cpp).
void AddSceneJobs(std::vector<SpriteJob>& jobs);
// Shared interface sprites (ui.cpp).
void AddUiJobs(std::vector<SpriteJob>& jobs);
// The logo scenes' pictures and the notice's tick box (logos.cpp).
void AddLogoJobs(std::vector<SpriteJob>& jobs);

// The app's icon (page icon, installed app, window): drawn in a 512 unit
// square scaled to `size` pixels (ui.cpp).
void AppIcon(cairo_t* cr, const Fonts& fonts, int size);

// "theme_03_" for city index 2.
std::string ThemePrefix(int city);

}  // namespace cb::art
