// The logo scenes' art and the notice's tick box. The studio's emblem is a
// street of brick houses; the game's logo is a skyline with a city of the
// game's own numbered bricks standing in front of it (the brick sprites
// themselves, placed by the scene). Their names are
// labels of the scenes (they take the player's language), not part of the art.

#include <cmath>

#include "sprites.h"

namespace cb::art {

namespace {

constexpr Color kBoxInk = Hex(0x3B334D), kTickGreen = Hex(0x3DBE6E);

// A rounded square box with its rim, on a faint shadow.
void Box(cairo_t* cr, Color face, Color rim) {
    RoundRectPath(cr, 10, 12, 76, 76, 18);
    Fill(cr, WithAlpha(kBlack, 0.12));
    RoundRectPath(cr, 10, 8, 76, 76, 18);
    Fill(cr, face);
    RoundRectPath(cr, 10, 8, 76, 76, 18);
    Stroke(cr, rim, 6);
}

// The empty tick box: white with a dark rim.
void CheckboxOff(cairo_t* cr) { Box(cr, kWhite, kBoxInk); }

// The ticked box: green, with a white tick.
void CheckboxOn(cairo_t* cr) {
    Box(cr, kTickGreen, Shade(kTickGreen, -0.35));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 28, 46);
    cairo_line_to(cr, 43, 61);
    cairo_line_to(cr, 69, 31);
    Stroke(cr, kWhite, 11);
}

// ---------------------------------------------------------------- studio

constexpr Color kBrick = Hex(0xD9643A), kBrickDark = Hex(0xA8432A), kMortar = Hex(0xF4D8B4);
constexpr Color kRoof = Hex(0x2E3A66), kLitWindow = Hex(0xFFD35C), kRoad = Hex(0x3A3F55);

// A wall of running-bond bricks filling the box, each course offset by half a brick.
void BrickWall(cairo_t* cr, double x0, double y0, double x1, double y1, double course) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    Fill(cr, kMortar);
    const double brickW = course * 2.1, gap = course * 0.16;
    int row = 0;
    for (double y = y1; y > y0 - course; y -= course, ++row) {
        const double shift = (row % 2) ? brickW / 2 : 0;
        for (double x = x0 - shift; x < x1; x += brickW) {
            RoundRectPath(cr, x + gap / 2, y - course + gap / 2, brickW - gap, course - gap, course * 0.12);
            Fill(cr, ((row * 7 + static_cast<int>((x - x0) / brickW) * 3) % 9 == 0) ? kBrickDark : kBrick);
        }
    }
    cairo_restore(cr);
}

// One house of the street: a brick body, a roof, a lit window and a door.
void House(cairo_t* cr, double x, double ground, double w, double h, double roofH) {
    BrickWall(cr, x, ground - h, x + w, ground, 26);
    cairo_move_to(cr, x - 14, ground - h + 2);
    cairo_line_to(cr, x + w / 2, ground - h - roofH);
    cairo_line_to(cr, x + w + 14, ground - h + 2);
    cairo_close_path(cr);
    Fill(cr, kRoof);
    RoundRectPath(cr, x + w / 2 - 26, ground - h + 34, 52, 52, 8);
    Fill(cr, kLitWindow);
    RoundRectPath(cr, x + w / 2 - 22, ground - 84, 44, 84, 20);
    Fill(cr, kRoof);
}

// The studio's emblem: three brick houses on a street at night, in a
// rounded frame.
void CompanyLogo(cairo_t* cr) {
    const double W = 640, H = 440;
    RoundRectPath(cr, 8, 8, W - 16, H - 16, 64);
    Fill(cr, Hex(0x1E2749));
    cairo_save(cr);
    RoundRectPath(cr, 8, 8, W - 16, H - 16, 64);
    cairo_clip(cr);
    // A moon.
    cairo_new_path(cr);
    cairo_arc(cr, 516, 96, 38, 0, 2 * kPi);
    Fill(cr, Hex(0xFFF1C4));
    const double ground = 352;
    House(cr, 66, ground, 150, 170, 70);
    House(cr, 246, ground, 150, 230, 84);
    House(cr, 426, ground, 150, 140, 64);
    // The street, with its dashes.
    cairo_rectangle(cr, 0, ground, W, H - ground);
    Fill(cr, kRoad);
    for (double x = 30; x < W; x += 90) {
        RoundRectPath(cr, x, ground + 38, 50, 10, 5);
        Fill(cr, WithAlpha(kWhite, 0.8));
    }
    cairo_restore(cr);
    RoundRectPath(cr, 8, 8, W - 16, H - 16, 64);
    Stroke(cr, Hex(0xF2B35E), 10);
}

// ---------------------------------------------------------------- game

// The game's logo behind its bricks: a sun behind a skyline. The scene
// stands columns of the game's own brick sprites in front of it, like a
// city of their own.
void GameLogo(cairo_t* cr) {
    const double W = 900, ground = 560;
    // Sun.
    cairo_new_path(cr);
    cairo_arc(cr, W / 2, 300, 210, 0, 2 * kPi);
    Fill(cr, Hex(0xFFF0B8));
    cairo_new_path(cr);
    cairo_arc(cr, W / 2, 300, 170, 0, 2 * kPi);
    Fill(cr, Hex(0xFFE08A));
    // Skyline: towers of the cities in one deep colour.
    const Color sky = Hex(0x6B4A8E);
    struct Tower {
        double x, w, h;
        int spire;  // 0 flat, 1 spire, 2 dome
    } towers[] = {{40, 90, 230, 0},  {120, 70, 330, 1}, {185, 100, 270, 0}, {280, 60, 400, 1}, {335, 110, 300, 2},
                  {440, 80, 440, 1}, {515, 100, 320, 0}, {610, 70, 380, 2}, {675, 110, 260, 0}, {780, 80, 340, 1}};
    for (const Tower& t : towers) {
        cairo_rectangle(cr, t.x, ground - t.h, t.w, t.h);
        Fill(cr, sky);
        if (t.spire == 1) {
            cairo_move_to(cr, t.x + t.w * 0.3, ground - t.h);
            cairo_line_to(cr, t.x + t.w / 2, ground - t.h - 70);
            cairo_line_to(cr, t.x + t.w * 0.7, ground - t.h);
            cairo_close_path(cr);
            Fill(cr, sky);
        } else if (t.spire == 2) {
            cairo_new_path(cr);
            cairo_arc(cr, t.x + t.w / 2, ground - t.h, t.w / 2, kPi, 2 * kPi);
            Fill(cr, sky);
        }
        // Lit windows.
        for (double wy = ground - t.h + 24; wy < ground - 40; wy += 38)
            for (double wx = t.x + 14; wx + 12 < t.x + t.w - 8; wx += 24) {
                cairo_rectangle(cr, wx, wy, 12, 18);
                Fill(cr, WithAlpha(Hex(0xFFD86B), 0.55));
            }
    }
    // The ground line.
    RoundRectPath(cr, 30, ground - 4, W - 60, 22, 11);
    Fill(cr, Hex(0x4A3266));
}

}  // namespace

void AddLogoJobs(std::vector<SpriteJob>& jobs) {
    jobs.push_back({"logo_company", 640, 440, [](cairo_t* cr, const Fonts&) { CompanyLogo(cr); }, 0});
    jobs.push_back({"logo_game", 900, 620, [](cairo_t* cr, const Fonts&) { GameLogo(cr); }, 0});
    jobs.push_back({"checkbox_off", 96, 96, [](cairo_t* cr, const Fonts&) { CheckboxOff(cr); }, 0});
    jobs.push_back({"checkbox_on", 96, 96, [](cairo_t* cr, const Fonts&) { CheckboxOn(cr); }, 0});
}

}  // namespace cb::art
