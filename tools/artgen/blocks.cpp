// Brick sprites: numbered blocks (2..64) and building bricks (128..16384).
//
// Layout of the 192x192 sprite: a 4 px transparent margin, the rounded tile
// (face on top, a 10 px darker lip at the bottom). Building bricks stand the
// building on a ground line at y = 124 and print the value on a large label
// over its foot, legible when a brick is 60 px on the smallest phone.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cities.h"
#include "sprites.h"

namespace cb::art {

namespace {

constexpr double kMargin = 4;
constexpr double kRadius = 30;
constexpr double kLip = 10;
constexpr double kSize = kBrickSpriteSize;
constexpr double kGroundY = 124;
// The building's size on its tile, leaving the lower part to the value.
constexpr double kBuildingScale = 0.8;

void PaintTile(cairo_t* cr, Color face) {
    const double x = kMargin, w = kSize - 2 * kMargin;
    // Lip (the whole tile in a darker tone; the face covers all but its foot).
    RoundRectPath(cr, x, x, w, w, kRadius);
    SetColor(cr, Shade(face, -0.28));
    cairo_fill(cr);
    RoundRectPath(cr, x, x, w, w - kLip, kRadius);
    SetColor(cr, face);
    cairo_fill(cr);
    // A light rim along the top edge, between the corners.
    cairo_move_to(cr, x + kRadius + 6, x + 6);
    cairo_line_to(cr, x + w - kRadius - 6, x + 6);
    SetColor(cr, WithAlpha(kWhite, 0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void PaintNumber(cairo_t* cr, const Fonts& fonts, int value, Color face, Pt shift, double size) {
    const std::string text = std::to_string(value);
    const double px = (text.size() == 1 ? 118 : 100) * size;
    const double cx = kSize / 2 + shift.x, cy = (kSize - kLip) / 2 + 2 + shift.y;
    const Color dark = Shade(face, -0.42);
    // Drop shadow, dark rim, white figures.
    cairo_new_path(cr);
    fonts.TextPath(cr, text, px, cx, cy + 6);
    SetColor(cr, WithAlpha(dark, 0.55));
    cairo_set_line_width(cr, 10);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_new_path(cr);
    fonts.TextPath(cr, text, px, cx, cy);
    SetColor(cr, dark);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

void PaintBuildingBrick(cairo_t* cr, const Fonts& fonts, int city, int level, int value, Color face, Pt shift) {
    // A flat lighter disc behind the building.
    cairo_arc(cr, 96, 80, 64, 0, 2 * kPi);
    SetColor(cr, Shade(face, 0.16));
    cairo_fill(cr);

    // Ground shadow.
    cairo_save(cr);
    cairo_translate(cr, 96, kGroundY + 1 + shift.y);
    cairo_scale(cr, 64, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Shade(face, -0.22));
    cairo_fill(cr);

    const CityStyle& style = City(city);
    // The small early buildings are drawn a little larger so they fill the tile.
    const double scale = kBuildingScale * (level <= 9 ? 1.0 + 0.06 * (10 - level) : 1.0);
    const double rim = 2.2 / scale;
    cairo_save(cr);
    cairo_translate(cr, 96 + shift.x, kGroundY + shift.y);
    cairo_scale(cr, scale, scale);
    Painter outline(cr, Pass::Outline, style.outline, rim);
    DrawBuilding(outline, city, level);
    Painter colour(cr, Pass::Normal, style.outline, rim);
    DrawBuilding(colour, city, level);
    cairo_restore(cr);

    // Value label.
    const std::string text = std::to_string(value);
    const double px = 44, labelH = 50, labelY = 128;
    const double w = std::min(kSize - 2 * kMargin - 8, fonts.InkWidth(text, px) + 26);
    RoundRectPath(cr, 96 - w / 2, labelY, w, labelH, labelH / 2);
    SetColor(cr, Shade(style.outline, -0.2));
    cairo_fill(cr);
    cairo_new_path(cr);
    fonts.TextPath(cr, text, px, 96, labelY + labelH / 2);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// Where a brick's number or building goes: nudged by `shift`, the number
// scaled by `size`.
struct Placement {
    Pt shift{0, 0};
    double size = 1;
};

void PaintBrick(cairo_t* cr, const Fonts& fonts, int city, int value, const Placement& at) {
    const Color face = FromRgb(BlockColor(value));
    PaintTile(cr, face);
    if (value <= kMaxNumberedValue)
        PaintNumber(cr, fonts, value, face, at.shift, at.size);
    else
        PaintBuildingBrick(cr, fonts, city, BlockLevel(value), value, face, at.shift);
}

bool PatchIsFlat(const Image& img, int cx, int cy, int radius) {
    const Rgb want = img.PixelRgb(cx, cy);
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (img.PixelAlpha(x, y) != 255 || !(img.PixelRgb(x, y) == want)) return false;
    return true;
}

// The number (or the building) is nudged by a few pixels, and the number
// resized by a few percent, so that the patch around the sprite's centre is
// one flat colour: a cell can then be told by its centre pixel even when
// scaled. Numbers always find one; some buildings (glass grids, lattice
// towers) have none near the centre.
Placement FindFlatCentre(const Fonts& fonts, int city, int value) {
    const int c = kBrickSpriteSize / 2;
    const bool numbered = value <= kMaxNumberedValue;
    // Offsets of candidate points from the centre, nearest first. A building
    // moves less than a number so that it keeps to its ground line.
    const int reachX = numbered ? 12 : 8, reachY = numbered ? 12 : 3;
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -reachX; dx <= reachX; ++dx) offsets.push_back({dx, dy});
    auto dist = [](std::pair<int, int> o) { return o.first * o.first + o.second * o.second; };
    std::stable_sort(offsets.begin(), offsets.end(), [&](auto a, auto b) { return dist(a) < dist(b); });
    const std::vector<double> sizes = numbered ? std::vector<double>{1.0, 0.96, 1.04, 0.92} : std::vector<double>{1.0};

    for (int radius : {kBrickCentreFlatRadius, kBrickCentreFlatRadius / 2}) {
        Placement best;
        int bestDist = -1;
        for (double size : sizes) {
            Image base(kBrickSpriteSize, kBrickSpriteSize);
            PaintBrick(base.cr(), fonts, city, value, {{0, 0}, size});
            int tries = 0;
            for (auto o : offsets) {
                if (bestDist >= 0 && dist(o) >= bestDist) break;
                if (!PatchIsFlat(base, c + o.first, c + o.second, radius)) continue;
                const Placement at{{-double(o.first), -double(o.second)}, size};
                bool ok = dist(o) == 0;
                if (!ok) {
                    Image trial(kBrickSpriteSize, kBrickSpriteSize);
                    PaintBrick(trial.cr(), fonts, city, value, at);
                    ok = PatchIsFlat(trial, c, c, radius);
                }
                if (ok) {
                    best = at;
                    bestDist = dist(o);
                    break;
                }
                if (++tries == 8) break;
            }
        }
        if (bestDist >= 0) return best;
    }
    return {};
}

}  // namespace

std::string ThemePrefix(int city) {
    std::string n = std::to_string(city + 1);
    return "theme_" + std::string(n.size() < 2 ? "0" : "") + n + "_";
}

void AddBrickJobs(std::vector<SpriteJob>& jobs) {
    for (int city = 0; city < kCityCount; ++city) {
        for (int value = kMinBlockValue; value <= kMaxBlockValue; value *= 2) {
            SpriteJob job;
            job.name = ThemePrefix(city) + std::to_string(value);
            job.width = job.height = kBrickSpriteSize;
            job.brickValue = value;
            job.paint = [city, value](cairo_t* cr, const Fonts& fonts) {
                PaintBrick(cr, fonts, city, value, FindFlatCentre(fonts, city, value));
            };
            jobs.push_back(std::move(job));
        }
    }
}

}  // namespace cb::art
