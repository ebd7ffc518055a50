// Shared interface sprites: pads, effects, buttons, white glyph icons,
// panels and the small props (airship, gift, coin, lock, finger).

#include <array>
#include <cmath>

#include "palette.h"
#include "sprites.h"

namespace cb::art {

namespace {

// Dark colour laid down as a wide stroke before the lighter one goes on top, so what sticks out at
// the edges reads as a rim. Switched also puts it under its red slash.
constexpr Color kInk = Hex(0x23263A);  // outline of the coloured props
// The airship's band repeats the value of kRed as a literal of its own, so changing kRed recolours
// the gift, the slash and the new-city badge but not that band.
constexpr Color kGold = Hex(0xFFC83D), kGoldDark = Hex(0xD98A1E), kRed = Hex(0xEE4B5A);

// Cuts the current path out of what is already drawn.
void Cut(cairo_t* cr, double w) {
    // Save and restore keep the CLEAR operator and the line width from leaking into whatever is
    // painted next. The path is not part of cairo's saved state, so the path built by the caller
    // is still there to be stroked.
    cairo_save(cr);
    // CLEAR erases to transparency under the stroke, so the source colour does not matter. It acts
    // on what is already on the surface, so a cut has to come after the shape it goes into.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    cairo_restore(cr);
}
// The same erasing as Cut, but over the inside of the current path. The path is consumed, so a
// caller that needs the shape again must build it again.
void CutFill(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}
void Circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path cairo would join the previous point to the start of the arc with a
    // straight line. This adds to the path and paints nothing, so the caller chooses fill, stroke
    // or cut.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}
// Soft radial glow of white, fading out at `r`.
void Glow(cairo_t* cr, double x, double y, double r, double alpha, double core = 0) {
    // The gradient runs from the centre to `r`, and its stops are fractions of that radius. `core`
    // is therefore a share, not pixels: Trail's 0.4 of 11 px keeps full strength out to 4.4 px
    // before the fade starts.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    if (core > 0) cairo_pattern_add_color_stop_rgba(g, core, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    Circle(cr, x, y, r);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this drops
    // just the one taken at creation.
    cairo_pattern_destroy(g);
}
// Fake soft shadow: a few widening, faint copies of a rounded rectangle.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    // Each copy carries a quarter of `alpha`, and they pile up towards the middle. With spread 18
    // and alpha 0.28 the copies stick out by 18, 13.5, 9 and 4.5 px at 0.07 each, and where all
    // four overlap the result is about 0.25.
    for (int i = 4; i >= 1; --i) {
        double s = spread * i / 4;
        // The corner radius grows with the offset, which keeps the corners of the copies
        // concentric.
        RoundRectPath(cr, x - s, y - s, w + 2 * s, h + 2 * s, r + s);
        Fill(cr, WithAlpha(kBlack, alpha / 4));
    }
}

// A coloured rounded button face with a darker lip and a gloss stripe.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, double r, double lip, Color face) {
    // The dark shape has the full height and the face drawn over it is `lip` shorter, so the lip
    // is simply what stays uncovered at the bottom. With h 128 and lip 14 the face is 114 high.
    RoundRectPath(cr, x, y, w, h, r);
    Fill(cr, Shade(face, -0.32));
    RoundRectPath(cr, x, y, w, h - lip, r);
    Fill(cr, face);
    // The radius factor 0.14 is half the height factor 0.28, which gives the stripe fully round
    // ends: a 114 px face gets a stripe 31.9 px high with radius 15.96.
    RoundRectPath(cr, x + r * 0.35, y + 8, w - r * 0.7, (h - lip) * 0.28, (h - lip) * 0.14);
    Fill(cr, WithAlpha(kWhite, 0.24));
    // Inset by 2 with a 3 px line, the stroke covers 0.5 to 3.5 px from the edge and so stays on
    // the face.
    RoundRectPath(cr, x + 2, y + 2, w - 4, h - lip - 4, r - 2);
    Stroke(cr, WithAlpha(kWhite, 0.28), 3);
}

// ------------------------------------------------------------ play field

void Pad(cairo_t* cr) {
    // The two translucent layers share their top edge, but this one is 8 px taller. The bottom
    // strip therefore shows 0.12 white, while the overlap adds up to about 0.28 and reads as the
    // raised face.
    RoundRectPath(cr, 8, 8, 176, 204, 44);
    Fill(cr, WithAlpha(kWhite, 0.12));
    RoundRectPath(cr, 8, 8, 176, 196, 44);
    Fill(cr, WithAlpha(kWhite, 0.18));
    RoundRectPath(cr, 11, 11, 170, 190, 41);
    Stroke(cr, WithAlpha(kWhite, 0.45), 5);
    // Small down chevron in the middle of the pad.
    cairo_move_to(cr, 72, 96);
    cairo_line_to(cr, 96, 118);
    cairo_line_to(cr, 120, 96);
    Stroke(cr, WithAlpha(kWhite, 0.55), 12);
}

// The pad as it rests: an opaque key in the board's tones, the skyline
// behind it hidden. The lit pad ("pad") is laid over it when touched.
void PadFace(cairo_t* cr) {
    // Same sprite size and outer shape as Pad, which has to hold for the lit pad to cover this one
    // exactly. Change both together.
    RoundRectPath(cr, 8, 8, 176, 204, 44);
    Fill(cr, Hex(0x2C3358));
    RoundRectPath(cr, 8, 8, 176, 192, 44);
    Fill(cr, Hex(0x4A5385));
    RoundRectPath(cr, 11, 11, 170, 186, 41);
    Stroke(cr, Hex(0x7780B4), 5);
    // The chevron sits 4 px higher than Pad's, in step with this face being 4 px shorter (192
    // against 196).
    cairo_move_to(cr, 72, 92);
    cairo_line_to(cr, 96, 114);
    cairo_line_to(cr, 120, 92);
    Stroke(cr, Hex(0xC9CEEA), 12);
}

// The sprite's 192 x 1200 px equal the width of one board cell and the full height of the board in
// scenes.cpp. The white fades from 0.30 at the top to 0.10 at the bottom.
void PadColumn(cairo_t* cr) {
    RoundRectPath(cr, 2, 2, 188, 1196, 28);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1200);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.10);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    RoundRectPath(cr, 4, 4, 184, 1192, 26);
    Stroke(cr, WithAlpha(kWhite, 0.4), 4);
}

void Arrow(cairo_t* cr) {
    // The first pass draws a faint black copy 4 px lower and the second the white arrow over it.
    // In the other order the shadow would darken the white where they overlap.
    for (int pass = 0; pass < 2; ++pass) {
        double dy = pass == 0 ? 4 : 0;
        cairo_move_to(cr, 12, 20 + dy);
        cairo_line_to(cr, 32, 42 + dy);
        cairo_line_to(cr, 52, 20 + dy);
        Stroke(cr, pass == 0 ? WithAlpha(kBlack, 0.25) : kWhite, 13);
    }
}

// The 6 px rim is centred on the edge of the slot and covers 3 to 9 px from the sprite's border,
// so it is not clipped. The thin inner line covers 13 to 15 px, which leaves a dark band between
// them.
void PreviewSlot(cairo_t* cr) {
    RoundRectPath(cr, 6, 6, 128, 128, 30);
    Fill(cr, WithAlpha(Hex(0x10132A), 0.35));
    RoundRectPath(cr, 6, 6, 128, 128, 30);
    Stroke(cr, WithAlpha(kWhite, 0.85), 6);
    RoundRectPath(cr, 14, 14, 112, 112, 23);
    Stroke(cr, WithAlpha(kWhite, 0.25), 2);
}

void Ring(cairo_t* cr) {
    // Strokes of 30, 24, 18 and 12 px lie on the same circle, so the glow builds up towards the
    // line, to about 0.4 where all four overlap. The widest reaches radius 91, inside the 96 px
    // half of the sprite.
    for (int i = 0; i < 4; ++i) {
        Circle(cr, 96, 96, 76);
        Stroke(cr, WithAlpha(kWhite, 0.12), 30 - i * 6);
    }
    Circle(cr, 96, 96, 76);
    Stroke(cr, kWhite, 10);
}

void Spark(cairo_t* cr) {
    Glow(cr, 64, 64, 62, 0.55);
    // The fixed seed makes the bolts come out alike on each run. The picture also depends on the
    // order and number of draws: one more Range call here would reshape the bolts that follow.
    Rng rng(0x5A4C);
    const Color cyan = Hex(0x7FF4FF);
    for (int b = 0; b < 7; ++b) {
        // Seven bolts are spread evenly round the circle and each is turned by up to 0.2 radians.
        // The length of at most 58 px keeps the tips inside the 64 px half of the sprite.
        double a = b * 2 * kPi / 7 + rng.Range(-0.2, 0.2);
        double len = rng.Range(44, 58);
        cairo_move_to(cr, 64, 64);
        for (int k = 1; k <= 4; ++k) {
            // `side` swings the points left and right of the bolt's axis, and the factor (k < 4)
            // brings the last point back onto it. The random number is still drawn at k = 4, so
            // each bolt uses four of them here.
            double t = len * k / 4, side = (k % 2 ? 1 : -1) * rng.Range(4, 9) * (k < 4);
            // Turns the point (t, side) by the bolt's angle and moves it to the centre. With a =
            // 0, t = 12 and side = -5 it lands on (76, 59).
            cairo_line_to(cr, 64 + std::cos(a) * t - std::sin(a) * side, 64 + std::sin(a) * t + std::cos(a) * side);
        }
        // Stroking uses up the path, and the random points cannot be drawn again, so a copy is
        // kept for the second stroke. The copy belongs to this function and is freed below.
        cairo_path_t* bolt = cairo_copy_path(cr);
        Stroke(cr, WithAlpha(cyan, 0.65), 8);
        cairo_append_path(cr, bolt);
        Stroke(cr, kWhite, 3);
        cairo_path_destroy(bolt);
    }
    // Painted last so that the bright middle hides the point where the bolts meet; it is solid
    // white out to 7.7 px.
    Glow(cr, 64, 64, 22, 1.0, 0.35);
}

// The glow reaches the border of the 32 px sprite, with full strength only in the inner 2.4 px.
// Trail stops at 11 px and keeps a clear margin of 5 px.
void Particle(cairo_t* cr) { Glow(cr, 16, 16, 16, 1.0, 0.15); }
void Trail(cairo_t* cr) { Glow(cr, 16, 16, 11, 0.9, 0.4); }

void Star(cairo_t* cr) {
    StarPath(cr, 32, 34, 29, 13, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kGoldDark);
    cairo_set_line_width(cr, 6);
    // The stroke is centred on the edge and the gold fill then covers its inner half, so 3 px of
    // the 6 px outline remain. The path must be preserved here for that fill.
    cairo_stroke_preserve(cr);
    Fill(cr, kGold);
    StarPath(cr, 32, 33, 19, 8.5, 5);
    Fill(cr, Shade(kGold, 0.35));
}

// ------------------------------------------------------------ white glyphs

void IconUndo(cairo_t* cr) {
    cairo_move_to(cr, 44, 46);
    cairo_line_to(cr, 76, 46);
    // The half circle of radius 26 about y 72 starts at y 46 and ends at y 98, the heights of the
    // two straight parts, so the bend joins them without a step. Move these numbers together.
    cairo_arc(cr, 76, 72, 26, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 46, 98);
    Stroke(cr, kWhite, 16);
    cairo_move_to(cr, 16, 46);
    cairo_line_to(cr, 48, 20);
    cairo_line_to(cr, 48, 72);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 8);
    SetColor(cr, kWhite);
    // Filling and then stroking in the same white grows the triangle by half the line width, 4 px.
    // Several icons below use this to thicken a shape or soften its corners.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void IconBroom(cairo_t* cr) {
    // The broom is drawn upright around the origin, then tilted by 0.62 radians and placed. The
    // transform is not undone, so a caller that paints more on the same context needs its own save
    // and restore.
    cairo_translate(cr, 70, 62);
    cairo_rotate(cr, 0.62);
    cairo_translate(cr, 0, -4);
    RoundRectPath(cr, -6, -62, 12, 58, 6);
    Fill(cr, kWhite);
    RoundRectPath(cr, -19, -10, 38, 16, 6);
    Fill(cr, kWhite);
    cairo_move_to(cr, -18, 8);
    cairo_line_to(cr, 18, 8);
    cairo_curve_to(cr, 26, 26, 30, 42, 32, 54);
    cairo_curve_to(cr, 10, 60, -10, 60, -32, 54);
    cairo_curve_to(cr, -30, 42, -26, 26, -18, 8);
    cairo_close_path(cr);
    Fill(cr, kWhite);
    // The collar ends at y 6 and the bristles start at y 8. This cut removes y 2 to 6, which
    // widens the gap to 6 px so that it still shows at icon size.
    cairo_move_to(cr, -22, 4);
    cairo_line_to(cr, 22, 4);
    Cut(cr, 4);
    // The slits fan out with the bristles: the outermost run from x 12 to 22 on either side and
    // the middle one is straight. They are gathered in one path and cut together.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 6.0, 18);
        cairo_line_to(cr, i * 11.0, 52);
    }
    Cut(cr, 3);
}

void IconWand(cairo_t* cr) {
    cairo_move_to(cr, 26, 104);
    cairo_line_to(cr, 74, 56);
    Stroke(cr, kWhite, 16);
    // A short cut square to the stick through (62, 68), a point on its centre line, separates the
    // tip from the handle.
    cairo_move_to(cr, 55, 61);
    cairo_line_to(cr, 69, 75);
    Cut(cr, 4);
    StarPath(cr, 88, 40, 26, 11, 5, 0.2);
    cairo_set_line_width(cr, 6);
    SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // The first entry names std::array so that the loop can deduce the element type; bare braces
    // alone would not compile. The inner radius is a fixed share of the outer one, so the three
    // sparkles have the same shape at different sizes.
    for (auto [x, y, r] : {std::array<double, 3>{30, 34, 12}, {108, 88, 10}, {58, 16, 7}}) {
        StarPath(cr, x, y, r, r * 0.32, 4);
        Fill(cr, kWhite);
    }
}

void IconSkip(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Both triangles go into one path and are painted once. They span x 16 to 52 and 52 to 88, and
    // the rounded outline adds 5 px, which leaves 3 px before the bar at 96.
    for (double x : {16.0, 52.0}) {
        cairo_move_to(cr, x, 34);
        cairo_line_to(cr, x + 36, 64);
        cairo_line_to(cr, x, 94);
        cairo_close_path(cr);
    }
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 10);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    RoundRectPath(cr, 96, 28, 16, 72, 7);
    Fill(cr, kWhite);
}

void IconSettings(cairo_t* cr) {
    const int teeth = 8;
    // The first point of the gear is added with line_to, which acts as a move only when there is
    // no current point. A leftover path would be joined to the gear.
    cairo_new_path(cr);
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * kPi / teeth;
        // A quarter of the distance between teeth, 11.25 degrees. Each tooth runs from radius 31
        // at 14 degrees either side of its axis up to radius 42 at 8.4 degrees, and the straight
        // line to the next tooth forms the valley.
        double w = kPi / teeth * 0.5;
        auto pt = [&](double ang, double r) { cairo_line_to(cr, 48 + r * std::cos(ang), 48 + r * std::sin(ang)); };
        pt(a - w * 1.25, 31);
        pt(a - w * 0.75, 42);
        pt(a + w * 0.75, 42);
        pt(a + w * 1.25, 31);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    Circle(cr, 48, 48, 13);
    CutFill(cr);
}

// Start over: a round arrow.
void IconRetry(cairo_t* cr) {
    cairo_new_path(cr);
    // The arc covers 324 degrees clockwise on screen, from upper right round to just left of the
    // top, which leaves a gap of 36 degrees in front of the arrowhead.
    cairo_arc(cr, 48, 50, 28, -kPi * 0.35, kPi * 1.45);
    Stroke(cr, kWhite, 11);
    // The arrowhead hangs on the start of the arc, about (60.7, 25.1). It repeats the arc's
    // centre, radius and start angle, so a change to one must be made in both.
    const double a = -kPi * 0.35, x = 48 + 28 * std::cos(a), y = 50 + 28 * std::sin(a);
    cairo_move_to(cr, x + 16, y - 4);
    cairo_line_to(cr, x - 10, y - 14);
    cairo_line_to(cr, x - 2, y + 14);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void IconTrophy(cairo_t* cr) {
    cairo_move_to(cr, 26, 12);
    cairo_line_to(cr, 70, 12);
    cairo_curve_to(cr, 70, 40, 62, 56, 48, 58);
    cairo_curve_to(cr, 34, 56, 26, 40, 26, 12);
    cairo_close_path(cr);
    Fill(cr, kWhite);
    cairo_arc(cr, 24, 28, 11, kPi * 0.5, kPi * 1.5);
    Stroke(cr, kWhite, 6);
    // The right handle needs the negative direction to pass through angle 0. A plain arc between
    // the same angles would add a full turn to the end and bulge left, into the cup.
    cairo_arc_negative(cr, 72, 28, 11, kPi * 0.5, -kPi * 0.5);
    Stroke(cr, kWhite, 6);
    RoundRectPath(cr, 42, 56, 12, 16, 3);
    Fill(cr, kWhite);
    RoundRectPath(cr, 26, 70, 44, 14, 5);
    Fill(cr, kWhite);
    StarPath(cr, 48, 30, 10, 4.2, 5);
    CutFill(cr);
}

void IconLeaderboard(cairo_t* cr) {
    // The three bars share a baseline: 34 + 52, 52 + 34 and 62 + 24 all give 86. They are
    // collected in one path and filled at once.
    RoundRectPath(cr, 34, 34, 28, 52, 5);
    RoundRectPath(cr, 6, 52, 26, 34, 5);
    RoundRectPath(cr, 64, 62, 26, 24, 5);
    Fill(cr, kWhite);
    StarPath(cr, 48, 18, 12, 5, 5);
    Fill(cr, kWhite);
    // The figure 1 is cut out of the middle bar, so it shows whatever lies behind the icon.
    cairo_move_to(cr, 44, 50);
    cairo_line_to(cr, 49, 46);
    cairo_line_to(cr, 49, 68);
    Cut(cr, 4);
}

void IconGift(cairo_t* cr) {
    RoundRectPath(cr, 12, 34, 72, 18, 4);
    RoundRectPath(cr, 18, 54, 60, 32, 4);
    Fill(cr, kWhite);
    // A 12 px strip is cleared and a 7 px ribbon drawn back into it, which leaves a clear gap of
    // 2.5 px on each side to set it off from the white box.
    cairo_rectangle(cr, 42, 30, 12, 60);
    CutFill(cr);
    cairo_rectangle(cr, 44.5, 34, 7, 52);
    Fill(cr, kWhite);
    // This cut comes after the ribbon so that the line between lid and box runs through it as
    // well.
    cairo_move_to(cr, 12, 53);
    cairo_line_to(cr, 84, 53);
    Cut(cr, 3);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, 48, 30);
        cairo_curve_to(cr, 48 + s * 8, 6, 48 + s * 30, 10, 48 + s * 22, 28);
        cairo_close_path(cr);
        Stroke(cr, kWhite, 6);
    }
}

void IconSound(cairo_t* cr) {
    cairo_move_to(cr, 10, 36);
    cairo_line_to(cr, 26, 36);
    cairo_line_to(cr, 46, 18);
    cairo_line_to(cr, 46, 78);
    cairo_line_to(cr, 26, 60);
    cairo_line_to(cr, 10, 60);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 6);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // The stroke above emptied the path, so the arc starts without a line leading to it. Both
    // waves share the centre (48, 48) and differ only in radius.
    cairo_arc(cr, 48, 48, 18, -kPi / 4, kPi / 4);
    Stroke(cr, kWhite, 7);
    cairo_arc(cr, 48, 48, 34, -kPi / 4, kPi / 4);
    Stroke(cr, kWhite, 7);
}

void IconMusic(cairo_t* cr) {
    // The circle is added under a tilted, stretched transform that is undone before the fill. The
    // path keeps its shape, a 12 by 9 ellipse, while later coordinates stay in plain sprite
    // pixels.
    auto head = [&](double x, double y) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.4);
        cairo_scale(cr, 12, 9);
        Circle(cr, 0, 0, 1);
        cairo_restore(cr);
        Fill(cr, kWhite);
    };
    head(28, 74);
    head(68, 66);
    // The second note is the first moved 40 px right and 8 px up, heads and stems alike, so the
    // pair follows the slope of the beam.
    cairo_move_to(cr, 37, 72);
    cairo_line_to(cr, 37, 22);
    cairo_move_to(cr, 77, 64);
    cairo_line_to(cr, 77, 14);
    Stroke(cr, kWhite, 6);
    cairo_move_to(cr, 34, 18);
    cairo_line_to(cr, 80, 8);
    cairo_line_to(cr, 80, 22);
    cairo_line_to(cr, 34, 32);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void IconVibration(cairo_t* cr) {
    RoundRectPath(cr, 30, 12, 36, 72, 8);
    Fill(cr, kWhite);
    // Screen and button are punched out as holes. This matters in the "off" version too, where the
    // icon is drawn into a group of its own and the holes stay clear.
    RoundRectPath(cr, 36, 20, 24, 50, 3);
    CutFill(cr);
    Circle(cr, 48, 77, 3);
    CutFill(cr);
    for (double s : {-1.0, 1.0}) {
        // `s` mirrors the zigzag: it starts at x 20 or 76 and swings 7 px outward, away from the
        // phone.
        double x = 48 + s * 28;
        cairo_move_to(cr, x, 28);
        cairo_line_to(cr, x + s * 7, 36);
        cairo_line_to(cr, x, 44);
        cairo_line_to(cr, x + s * 7, 52);
        cairo_line_to(cr, x, 60);
        cairo_line_to(cr, x + s * 7, 68);
        Stroke(cr, kWhite, 5);
    }
}

// A bell: the daily-bonus reminder.
void IconReminder(cairo_t* cr) {
    cairo_move_to(cr, 48, 14);
    cairo_curve_to(cr, 30, 14, 24, 28, 24, 44);
    cairo_line_to(cr, 24, 60);
    cairo_line_to(cr, 14, 70);
    cairo_line_to(cr, 82, 70);
    cairo_line_to(cr, 72, 60);
    cairo_line_to(cr, 72, 44);
    cairo_curve_to(cr, 72, 28, 66, 14, 48, 14);
    cairo_close_path(cr);
    Fill(cr, kWhite);
    Circle(cr, 48, 12, 5);
    Fill(cr, kWhite);
    // Angles 0 to pi give the lower half, since y grows downward, and the fill closes the flat
    // side. The clapper starts at y 74, 4 px below the bell.
    cairo_arc(cr, 48, 74, 9, 0, kPi);
    Fill(cr, kWhite);
}

// A switch's "off" picture: its icon faded, struck through by a slash.
void Switched(cairo_t* cr, void (*icon)(cairo_t*)) {
    // The group flattens the icon first, so overlapping parts fade evenly to 0.45, and its cuts
    // erase only inside the group. Without it a cut would also clear what is already on the
    // sprite.
    cairo_push_group(cr);
    icon(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The slash is drawn twice, 14 px in ink and then 8 px in red, which leaves a 3 px dark rim on
    // either side.
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 80, 80);
    Stroke(cr, kInk, 14);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 80, 80);
    Stroke(cr, kRed, 8);
}
// The sprite table stores plain functions that take only the context, so each "off" picture needs
// a named wrapper that passes its icon to Switched.
void IconSoundOff(cairo_t* cr) { Switched(cr, IconSound); }
void IconMusicOff(cairo_t* cr) { Switched(cr, IconMusic); }
void IconVibrationOff(cairo_t* cr) { Switched(cr, IconVibration); }
void IconReminderOff(cairo_t* cr) { Switched(cr, IconReminder); }

void IconClose(cairo_t* cr) {
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 72, 72);
    cairo_move_to(cr, 72, 24);
    cairo_line_to(cr, 24, 72);
    Stroke(cr, kWhite, 16);
}

void IconMap(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double xs[] = {8, 34, 62, 88};
    for (int i = 0; i < 3; ++i) {
        // Even panels rise to the right and odd ones fall, so neighbours meet at the same height:
        // panel 0 ends at 16 and panel 1 starts there. Each edge is 60 px high.
        double top = (i % 2 == 0) ? 24 : 16, bottom = (i % 2 == 0) ? 84 : 76;
        double topR = (i % 2 == 0) ? 16 : 24, bottomR = (i % 2 == 0) ? 76 : 84;
        cairo_move_to(cr, xs[i], top);
        cairo_line_to(cr, xs[i + 1], topR);
        cairo_line_to(cr, xs[i + 1], bottomR);
        cairo_line_to(cr, xs[i], bottom);
        cairo_close_path(cr);
        Fill(cr, WithAlpha(kWhite, i == 1 ? 0.7 : 1.0));
    }
    // Location pin with a clear rim so it reads over the map.
    auto pin = [&]() {
        // A lambda because the outline is needed twice and each paint call uses it up.
        cairo_move_to(cr, 62, 62);
        cairo_curve_to(cr, 54, 50, 46, 42, 46, 32);
        cairo_arc(cr, 62, 32, 16, kPi, 2 * kPi);
        cairo_curve_to(cr, 78, 42, 70, 50, 62, 62);
        cairo_close_path(cr);
    };
    pin();
    // The 8 px cut clears 4 px on each side of the outline. Refilling the pin covers the inner
    // half, and the outer half stays as the clear rim.
    Cut(cr, 8);
    pin();
    Fill(cr, kWhite);
    Circle(cr, 62, 32, 6);
    CutFill(cr);
}

// ------------------------------------------------------------ buttons, panels

void ButtonRound(cairo_t* cr) {
    // Three discs of the same size at y 86, 82 and 74: the lip shows 8 px below the face and the
    // shadow 4 px below the lip. The lowest reaches y 158 of 160.
    Circle(cr, 80, 86, 72);
    Fill(cr, WithAlpha(kBlack, 0.18));
    const Color face = Hex(0x5B7CFA);
    Circle(cr, 80, 82, 72);
    Fill(cr, Shade(face, -0.32));
    Circle(cr, 80, 74, 72);
    Fill(cr, face);
    cairo_save(cr);
    cairo_translate(cr, 80, 34);
    cairo_scale(cr, 44, 18);
    Circle(cr, 0, 0, 1);
    // Undone before painting: the gloss ellipse is already in the path, and the coordinates that
    // follow must not be stretched.
    cairo_restore(cr);
    Fill(cr, WithAlpha(kWhite, 0.24));
    Circle(cr, 80, 74, 69);
    Stroke(cr, WithAlpha(kWhite, 0.28), 3);
}

void ButtonWideIn(cairo_t* cr, Color face) {
    // The shadow ends at y 138 and the button at 132, so 6 px of it show below. The callers choose
    // only the face colour; lip and gloss follow from it.
    RoundRectPath(cr, 6, 14, 468, 124, 56);
    Fill(cr, WithAlpha(kBlack, 0.18));
    ButtonFace(cr, 6, 4, 468, 128, 56, 14, face);
}

void ButtonWide(cairo_t* cr) { ButtonWideIn(cr, Hex(0x43C463)); }

// The quiet choice beside a green one ("Later"), in the grey of the popups' "No".
void ButtonWideGrey(cairo_t* cr) { ButtonWideIn(cr, Hex(0x8C94AD)); }

void PopupPanel(cairo_t* cr) {
    const double x = 24, y = 20, w = 852, h = 1052, r = 52, header = 170;
    SoftShadow(cr, x, y + 12, w, h, r, 18, 0.28);
    // The darker shape is 12 px taller than the light one painted over it, which gives the panel a
    // visible bottom edge.
    RoundRectPath(cr, x, y, w, h, r);
    Fill(cr, Hex(0xD9CDB6));
    RoundRectPath(cr, x, y, w, h - 12, r);
    Fill(cr, Hex(0xFBF7EE));
    // Header band.
    cairo_save(cr);
    RoundRectPath(cr, x, y, w, h, r);
    // The header is made of plain rectangles, and the clip gives them the panel's rounded top
    // corners. Cairo can only shrink a clip, so the restore below is what lifts it for the rest of
    // the panel.
    cairo_clip(cr);
    const Color band = Hex(0x6C5CE7);
    // The dark strip reaches 10 px further down than the band drawn over it and leaves a shaded
    // line under the header.
    cairo_rectangle(cr, x, y, w, header + 10);
    Fill(cr, Shade(band, -0.3));
    cairo_rectangle(cr, x, y, w, header);
    Fill(cr, band);
    RoundRectPath(cr, x + 40, y + 14, w - 80, 40, 20);
    Fill(cr, WithAlpha(kWhite, 0.18));
    cairo_restore(cr);
    // Content well.
    RoundRectPath(cr, x + 44, y + header + 50, w - 88, h - header - 130, 34);
    Fill(cr, Hex(0xF1EADB));
    RoundRectPath(cr, x + 3, y + 3, w - 6, h - 18, r - 3);
    Stroke(cr, WithAlpha(kWhite, 0.35), 4);
}

// The short panel of the question popups (360 x 240 popup units at 2.5 px a unit).
void PopupQuestion(cairo_t* cr) {
    const double x = 18, y = 14, w = 864, h = 566, r = 44, header = 140;
    // Same layering and colours as PopupPanel with smaller measures and no content well. The
    // colours are repeated here, so a new look has to be applied to both.
    SoftShadow(cr, x, y + 10, w, h, r, 14, 0.28);
    RoundRectPath(cr, x, y, w, h, r);
    Fill(cr, Hex(0xD9CDB6));
    RoundRectPath(cr, x, y, w, h - 10, r);
    Fill(cr, Hex(0xFBF7EE));
    cairo_save(cr);
    RoundRectPath(cr, x, y, w, h, r);
    cairo_clip(cr);
    const Color band = Hex(0x6C5CE7);
    cairo_rectangle(cr, x, y, w, header + 8);
    Fill(cr, Shade(band, -0.3));
    cairo_rectangle(cr, x, y, w, header);
    Fill(cr, band);
    RoundRectPath(cr, x + 36, y + 12, w - 72, 32, 16);
    Fill(cr, WithAlpha(kWhite, 0.18));
    cairo_restore(cr);
    RoundRectPath(cr, x + 3, y + 3, w - 6, h - 16, r - 3);
    Stroke(cr, WithAlpha(kWhite, 0.35), 4);
}

void ProgressBg(cairo_t* cr) {
    RoundRectPath(cr, 0, 0, 600, 40, 20);
    Fill(cr, WithAlpha(Hex(0x12152A), 0.6));
    RoundRectPath(cr, 0, 0, 600, 12, 6);
    Fill(cr, WithAlpha(kBlack, 0.18));
    // Inset by half its width, the 3 px rim lies fully inside the sprite, which has no margin.
    RoundRectPath(cr, 1.5, 1.5, 597, 37, 18.5);
    Stroke(cr, WithAlpha(kWhite, 0.22), 3);
}

void ProgressFill(cairo_t* cr) {
    const Color c = Hex(0x7BDC4E);
    // The fill leaves 4 px free all round, 1 px more than the trough's rim takes, so the rim stays
    // visible when the two pictures are laid over each other at the same size.
    RoundRectPath(cr, 4, 4, 592, 32, 16);
    Fill(cr, Shade(c, -0.22));
    RoundRectPath(cr, 4, 4, 592, 26, 13);
    Fill(cr, c);
    RoundRectPath(cr, 16, 8, 568, 8, 4);
    Fill(cr, WithAlpha(kWhite, 0.45));
}

void PanelTop(cairo_t* cr) {
    // Only the lower corners are rounded; the top ones stay square at the sprite's edge. Each arc
    // starts where the line before it ends, so the 50 px radius also fixes the points 210, 1030
    // and 50.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 1080, 0);
    cairo_line_to(cr, 1080, 210);
    cairo_arc(cr, 1030, 210, 50, 0, kPi / 2);
    cairo_line_to(cr, 50, 260);
    cairo_arc(cr, 50, 210, 50, kPi / 2, kPi);
    cairo_close_path(cr);
    FillVertical(cr, 0, 260, WithAlpha(Hex(0x0C0F24), 0.78), WithAlpha(Hex(0x0C0F24), 0.52));
    cairo_move_to(cr, 40, 257);
    cairo_line_to(cr, 1040, 257);
    Stroke(cr, WithAlpha(kWhite, 0.2), 3);
}

// Opaque: the skyline behind it never shows through.
void ItemBar(cairo_t* cr) {
    // PanelTop's shape upside down: rounded above, square at the bottom edge.
    cairo_move_to(cr, 0, 170);
    cairo_line_to(cr, 0, 50);
    cairo_arc(cr, 50, 50, 50, kPi, 1.5 * kPi);
    cairo_line_to(cr, 1030, 0);
    cairo_arc(cr, 1030, 50, 50, 1.5 * kPi, 2 * kPi);
    cairo_line_to(cr, 1080, 170);
    cairo_close_path(cr);
    FillVertical(cr, 0, 170, Hex(0x252B4E), Hex(0x161A33));
    cairo_move_to(cr, 50, 3);
    cairo_line_to(cr, 1030, 3);
    Stroke(cr, WithAlpha(kWhite, 0.22), 3);
}

// ------------------------------------------------------------ props

// Fills the current path, or in the ink pass fills and strokes it wide in
// the outline colour, so a shape drawn twice gets a clean dark rim.
void InkOrFill(cairo_t* cr, bool ink, Color c, double rim) {
    // The ink pass ignores `c`. Half of `rim` lies outside the shape and survives the colour pass,
    // so a rim of 8 shows as 4 px. Either branch consumes the path, which the caller must rebuild
    // for the second pass.
    if (ink) {
        SetColor(cr, kInk);
        cairo_set_line_width(cr, rim);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        Fill(cr, c);
    }
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A unit circle is added under a scaled transform that is undone before any painting, so a
    // later stroke has the same width all round. Neither radius may be zero: cairo cannot use such
    // a scale and puts the context into an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

// The gift: box with a ribbon and bow, `s` wide, top-left at (x, y).
void GiftShape(cairo_t* cr, double x, double y, double s) {
    // The measures are shares of `s`, so one routine serves the 116 px gift box and the 48 px one
    // under the airship. The lid spans 0.18 to 0.42 of `s` and overlaps the box, which starts at
    // 0.38.
    const double lidH = s * 0.24, boxX = x + s * 0.06, boxW = s * 0.88, boxY = y + s * 0.38;
    const double ribbon = s * 0.16, cx = x + s / 2;
    auto bow = [&]() {
        for (double d : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, y + s * 0.2);
            cairo_curve_to(cr, cx + d * s * 0.05, y - s * 0.06, cx + d * s * 0.42, y - s * 0.04, cx + d * s * 0.2,
                           y + s * 0.2);
            cairo_close_path(cr);
        }
    };
    // Outline pass, then colours.
    for (int pass = 0; pass < 2; ++pass) {
        // The whole ink pass comes before the first colour, so bow, box and lid get one outline
        // round their joint silhouette and no dark lines where they overlap.
        const bool ink = pass == 0;
        bow();
        InkOrFill(cr, ink, kGold, s * 0.06);
        RoundRectPath(cr, boxX, boxY, boxW, s * 0.58, s * 0.06);
        InkOrFill(cr, ink, kRed, s * 0.06);
        RoundRectPath(cr, x, y + s * 0.18, s, lidH, s * 0.06);
        InkOrFill(cr, ink, Shade(kRed, 0.12), s * 0.06);
    }
    cairo_rectangle(cr, boxX + boxW * 0.62, boxY, boxW * 0.38, s * 0.58 - s * 0.02);
    Fill(cr, WithAlpha(kBlack, 0.1));
    cairo_rectangle(cr, cx - ribbon / 2, boxY, ribbon, s * 0.58 - s * 0.01);
    Fill(cr, kGold);
    cairo_rectangle(cr, cx - ribbon / 2, y + s * 0.18 + 1, ribbon, lidH - 2);
    Fill(cr, Shade(kGold, 0.2));
    cairo_rectangle(cr, x + s * 0.1, y + s * 0.2, s * 0.8, lidH * 0.25);
    Fill(cr, WithAlpha(kWhite, 0.25));
    // The knot goes on last because it hides the place where both loops of the bow meet the lid.
    Circle(cr, cx, y + s * 0.18, s * 0.07);
    Fill(cr, kGoldDark);
}

void GiftBox(cairo_t* cr) { GiftShape(cr, 22, 30, 116); }

void Airship(cairo_t* cr) {
    const Color hull = Hex(0xF4F1EA), band = Hex(0xEE4B5A), fin = Hex(0x5B7CFA);
    const double cx = 200, cy = 62, rx = 148, ry = 50;
    // Ropes and the hanging gift.
    cairo_move_to(cr, 186, 120);
    cairo_line_to(cr, 178, 142);
    cairo_move_to(cr, 214, 120);
    cairo_line_to(cr, 222, 142);
    Stroke(cr, kInk, 3);
    // 176 plus half of 48 is 200, the centre of the envelope.
    GiftShape(cr, 176, 130, 48);
    for (int pass = 0; pass < 2; ++pass) {
        const bool ink = pass == 0;
        cairo_move_to(cr, 76, 48);
        cairo_line_to(cr, 28, 8);
        cairo_line_to(cr, 58, 8);
        cairo_line_to(cr, 108, 44);
        cairo_close_path(cr);
        InkOrFill(cr, ink, fin, 8);
        // The lower fin is the upper one mirrored about y 62, the middle of the envelope: matching
        // heights add up to 124.
        cairo_move_to(cr, 76, 76);
        cairo_line_to(cr, 28, 116);
        cairo_line_to(cr, 58, 116);
        cairo_line_to(cr, 108, 80);
        cairo_close_path(cr);
        InkOrFill(cr, ink, fin, 8);
        EllipsePath(cr, cx, cy, rx, ry);
        InkOrFill(cr, ink, hull, 8);
    }
    // Underside shade, red band and a highlight, clipped to the envelope.
    cairo_save(cr);
    EllipsePath(cr, cx, cy, rx, ry);
    // The shading ellipse and the band are larger than the envelope, so the clip is what gives
    // them its curved edge.
    cairo_clip(cr);
    EllipsePath(cr, cx, cy + 30, rx, ry * 0.7);
    Fill(cr, Shade(hull, -0.1));
    cairo_rectangle(cr, 40, cy - 6, 320, 16);
    Fill(cr, band);
    EllipsePath(cr, cx + 30, cy - 30, 72, 11);
    Fill(cr, WithAlpha(kWhite, 0.75));
    cairo_restore(cr);
    StarPath(cr, 300, cy + 2, 12, 5, 5);
    Fill(cr, kGold);
    // Gondola under the envelope.
    RoundRectPath(cr, 168, 102, 64, 20, 9);
    InkOrFill(cr, true, kInk, 8);
    // The ink pass used up the path, so the gondola is built again for its colour.
    RoundRectPath(cr, 168, 102, 64, 20, 9);
    Fill(cr, Hex(0xF2B548));
    for (int i = 0; i < 3; ++i) {
        RoundRectPath(cr, 178 + i * 17, 107, 11, 9, 3);
        Fill(cr, Hex(0x3B4C7E));
    }
}

void Finger(cairo_t* cr) {
    const Color glove = Hex(0xFBF8F2), cuff = Hex(0x5B7CFA);
    // Each part gets its own rim, so the folded fingers read one by one.
    auto part = [&](auto&& path, Color c) {
        // `path` is a callable because the shape has to be built once for the rim and once for the
        // fill. Rim and fill follow each other directly for each part, unlike in GiftShape, so a
        // part's rim also shows on top of the parts below it.
        path();
        InkOrFill(cr, true, c, 7);
        path();
        InkOrFill(cr, false, c, 7);
    };
    // The parts go from back to front: cuff, pointing finger, palm, folded fingers, thumb. Another
    // order would put rims across the wrong parts.
    part([&] { RoundRectPath(cr, 40, 148, 68, 26, 8); }, cuff);
    part([&] { RoundRectPath(cr, 44, 8, 30, 100, 15); }, glove);
    part([&] { RoundRectPath(cr, 32, 76, 84, 78, 28); }, glove);
    // A step of 21 for fingers 26 px high makes each overlap the one above by 5 px, which hides
    // that one's lower edge.
    for (int i = 0; i < 3; ++i) part([&] { RoundRectPath(cr, 66, 80 + i * 21, 54, 26, 13); }, glove);
    part([&] {
        // Only the path is tilted. The restore runs before the rim is stroked and leaves the
        // context as it was for the highlights below.
        cairo_save(cr);
        cairo_translate(cr, 52, 124);
        cairo_rotate(cr, -0.45);
        RoundRectPath(cr, -30, -12, 60, 24, 12);
        cairo_restore(cr);
    }, glove);
    RoundRectPath(cr, 49, 13, 9, 36, 4.5);
    Fill(cr, WithAlpha(kWhite, 0.9));
    cairo_move_to(cr, 52, 34);
    cairo_line_to(cr, 66, 34);
    Stroke(cr, WithAlpha(kInk, 0.2), 3);
    cairo_move_to(cr, 48, 154);
    cairo_line_to(cr, 100, 154);
    Stroke(cr, WithAlpha(kWhite, 0.35), 4);
}

// The second blink frame: the finger pressed down a little, with tap rings
// round its tip.
void FingerPress(cairo_t* cr) {
    for (int i = 0; i < 2; ++i) {
        // Rings of radius 12 and 22 at alpha 0.9 and 0.55. They are drawn first, so the finger
        // covers the part that would run across it.
        cairo_arc(cr, 59, 22, 12 + 10 * i, 0, 2 * 3.14159265);
        Stroke(cr, WithAlpha(Hex(0xFFD34D), 0.9 - 0.35 * i), 4);
    }
    cairo_save(cr);
    // Shift and scale together move the fingertip from (59, 8) to about (60, 17): down by some 9
    // px and hardly sideways, so the two frames blink in place.
    cairo_translate(cr, 7, 10);
    cairo_scale(cr, 0.9, 0.9);
    Finger(cr);
    cairo_restore(cr);
}

void Coin(cairo_t* cr) {
    Circle(cr, 32, 34, 28);
    Fill(cr, kGoldDark);
    Circle(cr, 32, 30, 28);
    Fill(cr, kGold);
    Circle(cr, 32, 30, 20);
    Fill(cr, Shade(kGold, -0.1));
    StarPath(cr, 32, 31, 13, 5.5, 5);
    Fill(cr, Shade(kGold, 0.4));
    // The outline is centred at y 32, halfway between the face at 30 and the edge at 34, so one
    // circle from y 2 to 62 encloses both.
    Circle(cr, 32, 32, 28.5);
    Stroke(cr, Hex(0x9A5A12), 3);
    cairo_arc(cr, 32, 30, 24, kPi * 1.1, kPi * 1.45);
    Stroke(cr, WithAlpha(kWhite, 0.6), 3);
}

void Lock(cairo_t* cr) {
    // The shackle is one path in two pieces: the arch with its right leg, then the left leg. It is
    // built twice, 16 px in ink and 9 px in grey, for a rim of 3.5 px.
    cairo_arc(cr, 48, 40, 20, kPi, 2 * kPi);
    cairo_line_to(cr, 68, 48);
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 28, 40);
    Stroke(cr, kInk, 16);
    cairo_arc(cr, 48, 40, 20, kPi, 2 * kPi);
    cairo_line_to(cr, 68, 48);
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 28, 40);
    Stroke(cr, Hex(0xB9C2D4), 9);
    // The body starts at y 42 and covers the ends of the shackle. Its 7 px stroke, half hidden by
    // the fill, leaves the same 3.5 px rim.
    RoundRectPath(cr, 16, 42, 64, 48, 12);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    Fill(cr, kGold);
    RoundRectPath(cr, 16, 78, 64, 12, 6);
    Fill(cr, kGoldDark);
    Circle(cr, 48, 60, 7);
    Fill(cr, kInk);
    cairo_move_to(cr, 48, 62);
    cairo_line_to(cr, 48, 74);
    Stroke(cr, kInk, 6);
}


// ------------------------------------------------------------ progression marks

// A round badge with a white rim, for the marks and the city-list statuses.
void RoundBadge(cairo_t* cr, Color fill) {
    // The coloured disc is 6 px smaller than the white one, which leaves the rim. Callers paint
    // their sign afterwards, as the discs would cover anything drawn before.
    Circle(cr, 48, 48, 44);
    Fill(cr, kWhite);
    Circle(cr, 48, 48, 38);
    Fill(cr, fill);
}

// The new-city mark: red, with an exclamation mark.
void BadgeNew(cairo_t* cr) {
    RoundBadge(cr, kRed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 48, 26);
    cairo_line_to(cr, 48, 54);
    Stroke(cr, kWhite, 12);
    Circle(cr, 48, 71, 7);
    Fill(cr, kWhite);
}

// City list: a completed city (green tick).
void StatusComplete(cairo_t* cr) {
    RoundBadge(cr, Hex(0x3DBE6E));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 28, 50);
    cairo_line_to(cr, 42, 64);
    cairo_line_to(cr, 68, 34);
    Stroke(cr, kWhite, 11);
}

// City list: an open city not yet completed (blue flag).
void StatusInProgress(cairo_t* cr) {
    RoundBadge(cr, Hex(0x4C7BEA));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 36, 24);
    cairo_line_to(cr, 36, 74);
    Stroke(cr, kWhite, 8);
    cairo_move_to(cr, 38, 24);
    cairo_line_to(cr, 70, 34);
    cairo_line_to(cr, 38, 46);
    cairo_close_path(cr);
    Fill(cr, kWhite);
}

// City list: a locked city (grey padlock).
void StatusLocked(cairo_t* cr) {
    RoundBadge(cr, Hex(0x9AA1B2));
    cairo_arc(cr, 48, 42, 13, kPi, 2 * kPi);
    cairo_line_to(cr, 61, 50);
    cairo_move_to(cr, 35, 50);
    cairo_line_to(cr, 35, 42);
    Stroke(cr, kWhite, 7);
    RoundRectPath(cr, 28, 46, 40, 30, 7);
    Fill(cr, kWhite);
    Circle(cr, 48, 59, 5);
    // The keyhole is painted in the badge's own grey and not cut out, so it must be changed along
    // with the colour passed to RoundBadge.
    Fill(cr, Hex(0x9AA1B2));
}

// City list: the city being played (gold pin).
void StatusPlaying(cairo_t* cr) {
    RoundBadge(cr, kGold);
    cairo_move_to(cr, 48, 78);
    cairo_curve_to(cr, 40, 64, 30, 54, 30, 42);
    // The arc begins at (30, 40), just above the end of the curve; cairo bridges the 2 px with a
    // straight line, so the outline stays closed.
    cairo_arc(cr, 48, 40, 18, kPi, 2 * kPi);
    cairo_curve_to(cr, 66, 54, 56, 64, 48, 78);
    cairo_close_path(cr);
    Fill(cr, kWhite);
    Circle(cr, 48, 40, 7);
    Fill(cr, kGoldDark);
}

// Building list: a building not yet reached, a pale outline with a question mark.
void BuildingUnknown(cairo_t* cr) {
    const Color pale = Hex(0xC9CFDD), mid = Hex(0x9AA1B2);
    RoundRectPath(cr, 12, 12, 168, 168, 28);
    Fill(cr, WithAlpha(pale, 0.55));
    RoundRectPath(cr, 56, 54, 80, 110, 8);
    Fill(cr, WithAlpha(mid, 0.6));
    // The roof ends at y 54, exactly where the wall begins. Both are translucent, so an overlap
    // would show as a darker band.
    cairo_move_to(cr, 96, 24);
    cairo_line_to(cr, 140, 54);
    cairo_line_to(cr, 52, 54);
    cairo_close_path(cr);
    Fill(cr, WithAlpha(mid, 0.6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The hook runs from the left over the top to 45 degrees past the right side, about (107, 99).
    // The curve then leads it down to the stem at (96, 118), above the dot.
    cairo_arc(cr, 96, 88, 16, kPi, 2.25 * kPi);
    cairo_curve_to(cr, 104, 108, 96, 108, 96, 118);
    Stroke(cr, kWhite, 10);
    Circle(cr, 96, 138, 6);
    Fill(cr, kWhite);
}

}  // namespace

// Three numbered bricks stacked on a sky.
void AppIcon(cairo_t* cr, const Fonts& fonts, int size) {
    // Everything below is laid out in a 512 unit square. The divisor is a double because an
    // integer division would give 0 for the sizes below 512; 32 px gives 0.0625.
    cairo_scale(cr, size / 512.0, size / 512.0);
    RoundRectPath(cr, 0, 0, 512, 512, 96);
    FillVertical(cr, 0, 512, Hex(0x6FA8E8), Hex(0xF3C7A6));
    // The lower bricks span x 76 to 244 and 268 to 436, and the upper one is centred on 256. The
    // gap is 24 both between the lower two and below the upper one, which ends at y 268.
    const struct {
        double x, y;
        int value;
    } bricks[] = {{76, 292, 2}, {268, 292, 4}, {172, 100, 8}};
    for (const auto& b : bricks) {
        // The face colours come from the palette shared with the game, so the icon follows a
        // change there. Its 0 to 255 channels are brought to 0 to 1: coral's 111 becomes about
        // 0.44.
        const Rgb c = BlockColor(b.value);
        const Color face{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
        RoundRectPath(cr, b.x, b.y, 168, 168, 34);
        Fill(cr, Shade(face, -0.28));
        RoundRectPath(cr, b.x, b.y, 168, 156, 34);
        Fill(cr, face);
        cairo_new_path(cr);
        fonts.TextPath(cr, std::to_string(b.value), 112, b.x + 84, b.y + 80);
        SetColor(cr, Shade(face, -0.42));
        cairo_set_line_width(cr, 12);
        // The outline goes first and the white fill covers its inner half, so 6 units of the 12
        // remain round the digits and their strokes are not thinned.
        cairo_stroke_preserve(cr);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    }
}

// Nothing is painted here: each entry is a name, a size and a callable that is run later. What the
// callables need is therefore captured by value. AppIcon is added separately because it needs the
// fonts and a size, which the plain painters in the table do not take.
void AddUiJobs(std::vector<SpriteJob>& jobs) {
    // The small icons go to the browser page as they are: a palette keeps them light.
    for (int size : {32, 192, 512})
        jobs.push_back({"app_icon_" + std::to_string(size), size, size,
                        [size](cairo_t* cr, const Fonts& fonts) { AppIcon(cr, fonts, size); }, 0, size < 512});
    struct Entry {
        const char* name;
        int w, h;
        void (*paint)(cairo_t*);
    };
    // Each size has to match the fixed coordinates in its painter. The painters never see it, so a
    // new size here alone would crop the picture or add an empty margin.
    const Entry entries[] = {
        {"pad", 192, 220, Pad},
        {"pad_face", 192, 220, PadFace},
        {"pad_column", 192, 1200, PadColumn},
        {"arrow", 64, 64, Arrow},
        {"preview_slot", 140, 140, PreviewSlot},
        {"ring", 192, 192, Ring},
        {"spark", 128, 128, Spark},
        {"particle", 32, 32, Particle},
        {"trail", 32, 32, Trail},
        {"star", 64, 64, Star},
        {"button_round", 160, 160, ButtonRound},
        {"button_wide", 480, 140, ButtonWide},
        {"button_wide_grey", 480, 140, ButtonWideGrey},
        {"icon_undo", 128, 128, IconUndo},
        {"icon_remove", 128, 128, IconBroom},
        {"icon_upgrade", 128, 128, IconWand},
        {"icon_skip", 128, 128, IconSkip},
        {"icon_settings", 96, 96, IconSettings},
        {"icon_retry", 96, 96, IconRetry},
        {"icon_trophy", 96, 96, IconTrophy},
        {"icon_leaderboard", 96, 96, IconLeaderboard},
        {"icon_gift", 96, 96, IconGift},
        {"icon_sound", 96, 96, IconSound},
        {"icon_music", 96, 96, IconMusic},
        {"icon_vibration", 96, 96, IconVibration},
        {"icon_sound_off", 96, 96, IconSoundOff},
        {"icon_music_off", 96, 96, IconMusicOff},
        {"icon_vibration_off", 96, 96, IconVibrationOff},
        {"icon_reminder", 96, 96, IconReminder},
        {"icon_reminder_off", 96, 96, IconReminderOff},
        {"icon_close", 96, 96, IconClose},
        {"icon_map", 96, 96, IconMap},
        {"popup_panel", 900, 1100, PopupPanel},
        {"popup_question", 900, 600, PopupQuestion},
        {"progress_bar_bg", 600, 40, ProgressBg},
        {"progress_bar_fill", 600, 40, ProgressFill},
        {"airship", 360, 180, Airship},
        {"gift_box", 160, 160, GiftBox},
        {"finger", 140, 180, Finger},
        {"finger_press", 140, 180, FingerPress},
        {"coin", 64, 64, Coin},
        {"lock", 96, 96, Lock},
        {"badge_new", 96, 96, BadgeNew},
        {"icon_status_complete", 96, 96, StatusComplete},
        {"icon_status_inprogress", 96, 96, StatusInProgress},
        {"icon_status_locked", 96, 96, StatusLocked},
        {"icon_status_playing", 96, 96, StatusPlaying},
        {"building_unknown", 192, 192, BuildingUnknown},
        {"panel_top", 1080, 260, PanelTop},
        {"item_bar", 1080, 170, ItemBar},
    };
    for (const Entry& e : entries) {
        // The pointer is copied so that the lambda holds no reference to `entries`, a local array
        // that is gone by the time the job runs.
        auto paint = e.paint;
        // The value 0 marks the sprite as not a brick, which keeps it out of colors.txt, and the
        // palette flag stays at its default of false.
        jobs.push_back({e.name, e.w, e.h, [paint](cairo_t* cr, const Fonts&) { paint(cr); }, 0});
    }
}

}  // namespace cb::art
