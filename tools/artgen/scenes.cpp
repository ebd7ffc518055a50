// Full-size pictures of each city: the board under the 5x6 grid and the
// background behind the whole screen.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cities.h"
#include "sprites.h"

namespace cb::art {

namespace {

// ------------------------------------------------------------ board

constexpr int kBoardW = 1000, kBoardH = 1200;
constexpr int kCols = 5, kRows = 6;
constexpr double kCell = 192, kGap = 8, kInset = 4, kCellRadius = 26;

void PaintBoard(cairo_t* cr, const CityStyle& s) {
    RoundRectPath(cr, 0, 0, kBoardW, kBoardH, kCellRadius + kInset);
    SetColor(cr, WithAlpha(Shade(s.board, -0.25), 0.92));
    cairo_fill(cr);
    RoundRectPath(cr, 1.5, 1.5, kBoardW - 3, kBoardH - 3, kCellRadius + kInset - 1.5);
    SetColor(cr, WithAlpha(Mix(Shade(s.board, 0.35), s.accent, 0.35), 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const double x = kInset + c * (kCell + kGap), y = kInset + r * (kCell + kGap);
            if (r == 0) {
                // Row 0 is the launch row and is never filled: lighter, dashed.
                RoundRectPath(cr, x, y, kCell, kCell, kCellRadius);
                SetColor(cr, WithAlpha(s.launchCell, 0.55));
                cairo_fill(cr);
                RoundRectPath(cr, x + 5, y + 5, kCell - 10, kCell - 10, kCellRadius - 5);
                const double dash[] = {16, 12};
                cairo_set_dash(cr, dash, 2, 0);
                SetColor(cr, WithAlpha(kWhite, 0.42));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
                // A faint chevron pointing down into the grid.
                cairo_move_to(cr, x + kCell / 2 - 22, y + kCell / 2 - 10);
                cairo_line_to(cr, x + kCell / 2, y + kCell / 2 + 12);
                cairo_line_to(cr, x + kCell / 2 + 22, y + kCell / 2 - 10);
                SetColor(cr, WithAlpha(kWhite, 0.22));
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
            } else {
                // An inset slot: darker rim on top, flat floor.
                RoundRectPath(cr, x, y, kCell, kCell, kCellRadius);
                SetColor(cr, Shade(s.cell, -0.3));
                cairo_fill(cr);
                RoundRectPath(cr, x, y + 6, kCell, kCell - 6, kCellRadius);
                SetColor(cr, s.cell);
                cairo_fill(cr);
            }
        }
    }
    // Accent line between the launch row and the grid.
    const double yLine = kInset + kCell + kGap / 2;
    cairo_move_to(cr, 24, yLine);
    cairo_line_to(cr, kBoardW - 24, yLine);
    SetColor(cr, WithAlpha(s.accent, 0.75));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// ------------------------------------------------------------ background

constexpr int kBgW = 1080, kBgH = 1920;

void Cloud(cairo_t* cr, double x, double y, double s, Color c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 34 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 46 * s, y - 16 * s, 44 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 98 * s, y, 32 * s, 0, 2 * kPi);
    RoundRectPath(cr, x, y - 10 * s, 98 * s, 44 * s, 22 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, c);
    cairo_fill(cr);
}

struct Placed {
    int level;
    double x;
    double scale;
};

// One flat layer of the city's buildings standing on `base`.
void SkylineLayer(cairo_t* cr, int city, const std::vector<Placed>& items, double base, Color c) {
    for (const Placed& it : items) {
        cairo_save(cr);
        cairo_translate(cr, it.x, base);
        cairo_scale(cr, it.scale, it.scale);
        Painter p(cr, Pass::Silhouette, c, 0, c);
        DrawBuilding(p, city, it.level);
        cairo_restore(cr);
    }
    cairo_rectangle(cr, 0, base - 1, kBgW, kBgH - base + 1);
    SetColor(cr, c);
    cairo_fill(cr);
}

// Which building levels make up each city's skyline: ordinary ones repeat,
// monuments appear once, in the far layer.
struct SkylineMix {
    std::vector<int> ordinary;
    std::vector<int> monuments;
};

SkylineMix SkylineFor(int city) {
    switch (city) {
        case 0: return {{7, 8, 9, 11, 12}, {10, 13}};
        case 1: return {{7, 8, 10, 11}, {9, 12, 13}};
        case 2: return {{7, 8, 9}, {10, 11, 12, 13}};
        case 3: return {{7, 8, 9, 11}, {10, 12, 13}};
        case 4: return {{7, 8, 9, 10}, {11, 12, 13}};
        case 5: return {{7, 8, 9, 10}, {11, 12, 13}};
        case 6: return {{8, 9, 10, 11, 12}, {13, 11, 13}};
        default: return {{7, 8, 9, 10, 11, 12}, {13}};
    }
}

// Buildings along the whole width, picked from `levels` by a fixed seed
// without repeating a neighbour; sizes vary by +-jitter.
std::vector<Placed> Row(std::uint32_t seed, double scale, const std::vector<int>& levels, double spacing,
                        double jitter = 0.1) {
    Rng rng(seed);
    std::vector<Placed> out;
    int last = -1;
    for (double x = rng.Range(0, 40); x < kBgW + 80; x += spacing * scale * rng.Range(0.75, 1.15)) {
        const size_t n = levels.size();
        size_t pick = rng.Next() % n;
        if (levels[pick] == last && n > 1) pick = (pick + 1 + rng.Next() % (n - 1)) % n;
        const int level = levels[pick];
        last = level;
        out.push_back({level, x, scale * rng.Range(1 - jitter, 1 + jitter)});
    }
    return out;
}

void SunOrMoon(cairo_t* cr, const CityStyle& s, double x, double y, double r) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, r, x, y, r * 3.2);
    cairo_pattern_add_color_stop_rgba(halo, 0, s.sun.r, s.sun.g, s.sun.b, s.night ? 0.3 : 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, s.sun.r, s.sun.g, s.sun.b, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, y, r * 3.2, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_push_group(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetColor(cr, s.sun);
    cairo_fill(cr);
    if (s.night) {  // a crescent: cut a second disc out of the first
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, x + r * 0.45, y - r * 0.25, r * 0.88, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Paints a silhouette layer and scatters lit windows over its buildings.
void LitLayer(cairo_t* cr, int city, const std::vector<Placed>& items, double base, Color c, Color light,
              double lightAlpha, int windows, Rng& rng) {
    cairo_push_group(cr);
    SkylineLayer(cr, city, items, base, c);
    cairo_pattern_t* layer = cairo_pop_group(cr);
    cairo_set_source(cr, layer);
    cairo_paint(cr);
    cairo_push_group(cr);
    for (int i = 0; i < windows; ++i) {
        double x = std::round(rng.Range(0, kBgW) / 14) * 14;
        double y = std::round(rng.Range(base - 330, base - 10) / 20) * 20;
        cairo_rectangle(cr, x, y, 7, 10);
    }
    SetColor(cr, WithAlpha(light, lightAlpha));
    cairo_fill(cr);
    cairo_pattern_t* lights = cairo_pop_group(cr);
    cairo_set_source(cr, lights);
    cairo_mask(cr, layer);
    cairo_pattern_destroy(lights);
    cairo_pattern_destroy(layer);
}

void Haze(cairo_t* cr, double y0, double y1, Color c, double alpha) {
    cairo_rectangle(cr, 0, y0, kBgW, y1 - y0);
    FillVertical(cr, y0, y1, WithAlpha(c, 0), WithAlpha(c, alpha));
}

// The city's background; `side` is the stretch of town beside it, shown on
// windows wider than the phone: other streets, no sun or moon, no landmark.
void PaintBackground(cairo_t* cr, int city, bool side = false) {
    const CityStyle& s = City(city);
    cairo_rectangle(cr, 0, 0, kBgW, kBgH);
    FillVertical(cr, 0, 1450, s.skyTop, s.skyBottom);

    Rng rng(0xC17Eu + unsigned(city) * 7919u + (side ? 0x51DEu : 0u));
    if (s.night) {
        for (int i = 0; i < 110; ++i) {
            double x = rng.Range(0, kBgW), y = rng.Range(0, 1100), r = rng.Range(1.2, 3.4);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            SetColor(cr, WithAlpha(kWhite, rng.Range(0.35, 0.9) * (1 - y / 1400)));
            cairo_fill(cr);
        }
    }
    // Drawn in the order the main picture has always drawn them, so it stays as it was.
    const double sunY = s.night ? rng.Range(300, 420) : rng.Range(520, 640);
    const double sunX = rng.Range(700, 860);
    if (!side) SunOrMoon(cr, s, sunX, sunY, s.night ? 64 : 92);
    const Color cloud = WithAlpha(kWhite, 0.45);
    for (int i = 0; i < (s.night ? 0 : 5); ++i) {
        double y = 160 + i * 190 + rng.Range(-40, 40);
        double x = (i % 2 == 0) ? rng.Range(-60, 360) : rng.Range(500, 900);
        Cloud(cr, x, y, rng.Range(0.8, 1.4), WithAlpha(cloud, cloud.a * (1 - i * 0.12)));
    }

    // Far layer with the landmark, then mid and near layers, hazed apart.
    const bool dense = city == 6;  // Hong Kong: a wall of towers
    const SkylineMix mix = SkylineFor(city);
    std::vector<int> tall(mix.ordinary.end() - std::min<long>(3, long(mix.ordinary.size())), mix.ordinary.end());
    if (dense) tall = {9, 12, 13, 9};  // slim towers of every height
    const unsigned streets = side ? 0x9000u : 0u;
    std::vector<Placed> far =
        Row(0x5EED0u + unsigned(city) + streets, dense ? 2.8 : 2.2, tall, dense ? 52 : 95, dense ? 0.3 : 0.1);
    // Monuments spread over the far layer, away from the landmark at x = 300.
    for (size_t i = 0, slot = 0; i < far.size() && slot < mix.monuments.size(); ++i) {
        if (std::abs(far[i].x - 300) < 160 || (i % 3) != 1) continue;
        far[i].level = mix.monuments[slot++];
    }
    if (!side) far.insert(far.begin() + long(far.size() / 3), Placed{14, 300, 3.7});
    SkylineLayer(cr, city, far, 1520, s.farSkyline);
    Haze(cr, 1240, 1560, s.skyBottom, 0.5);

    const Color mid = Mix(s.farSkyline, s.nearSkyline, 0.5);
    LitLayer(cr, city, Row(0x3141u + unsigned(city) * 17u + streets, dense ? 2.9 : 2.5, mix.ordinary, dense ? 70 : 90), 1700, mid, s.windowLight,
             s.night ? 0.55 : 0.22, s.night ? 160 : 70, rng);
    Haze(cr, 1520, 1720, s.skyBottom, 0.3);
    LitLayer(cr, city, Row(0xBA5Eu + unsigned(city) * 31u + streets, 2.7, mix.ordinary, dense ? 62 : 82), 1860, s.nearSkyline, s.windowLight,
             s.night ? 0.8 : 0.3, s.night ? 240 : 110, rng);

    cairo_rectangle(cr, 0, 1860, kBgW, kBgH - 1860);
    SetColor(cr, Shade(s.nearSkyline, -0.25));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1860, kBgW, 4);
    SetColor(cr, WithAlpha(Shade(s.nearSkyline, 0.3), 0.6));
    cairo_fill(cr);
}

}  // namespace

void AddSceneJobs(std::vector<SpriteJob>& jobs) {
    for (int city = 0; city < kCityCount; ++city) {
        jobs.push_back({ThemePrefix(city) + "bg", kBgW, kBgH,
                        [city](cairo_t* cr, const Fonts&) { PaintBackground(cr, city); }, 0});
        jobs.push_back({ThemePrefix(city) + "bg_side", kBgW, kBgH,
                        [city](cairo_t* cr, const Fonts&) { PaintBackground(cr, city, true); }, 0});
        // What continues the picture above and below on screens taller than
        // it: the sky's top colour and the ground's.
        jobs.push_back({ThemePrefix(city) + "bg_top", 16, 16,
                        [city](cairo_t* cr, const Fonts&) {
                            SetColor(cr, City(city).skyTop);
                            cairo_paint(cr);
                        }, 0});
        jobs.push_back({ThemePrefix(city) + "bg_bottom", 16, 16,
                        [city](cairo_t* cr, const Fonts&) {
                            SetColor(cr, Shade(City(city).nearSkyline, -0.25));
                            cairo_paint(cr);
                        }, 0});
        jobs.push_back({ThemePrefix(city) + "board", kBoardW, kBoardH,
                        [city](cairo_t* cr, const Fonts&) { PaintBoard(cr, City(city)); }, 0});
    }
}

}  // namespace cb::art
