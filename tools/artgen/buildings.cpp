// Buildings of every city, levels 7 (a small house or shop) to 14 (the
// city's landmark). Coordinates are brick pixels with the origin in the
// middle of the ground line; y grows downwards, so heights are negative.

#include <cmath>
#include <vector>

#include "cities.h"

namespace cb::art {

namespace {

// ------------------------------------------------------------ shared parts

// A tapering tower outline given as (half width, y) pairs from the ground up.
struct Profile {
    // Points run from the ground up, so y falls from one entry to the next. HalfWidth relies on
    // that order to find the right segment, and on the first two y values being different, because
    // it divides by their difference. The list must not be empty, since the first and last points
    // are read without a check.
    std::vector<Pt> pts;

    // Interpolates linearly between the two points around y. With points (46, 0) and (30, -20), y
    // = -10 gives t = 0.5 and a half width of 38. A y below the first point also lands in the
    // first segment and is extrapolated, so y = 10 gives 54 there.
    double HalfWidth(double y) const {
        for (size_t i = 1; i < pts.size(); ++i) {
            // Since y falls along the list, the first point at or above the wanted height (a
            // smaller or equal y) closes the segment that holds it, and the search can stop.
            if (y >= pts[i].y) {
                double t = (y - pts[i - 1].y) / (pts[i].y - pts[i - 1].y);
                return pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t;
            }
        }
        // Above the last point the tower keeps its top width instead of narrowing further, so a
        // band or lattice that reaches past the top still gets a usable width. A profile with a
        // single point also ends up here for every y.
        return pts.back().x;
    }
    // Only appends a closed outline to the current path and leaves filling to the caller, so a
    // caller can add a second subpath, such as an arch to cut out, before the fill. y0 must be the
    // lower edge, meaning the larger y. With the two swapped, no profile point would lie between
    // them and the sides would become straight lines.
    void AddPath(cairo_t* cr, double y0, double y1) const {
        // Right edge from y0 up to y1, then the left edge back down.
        auto hw = [this](double y) { return HalfWidth(y); };
        cairo_move_to(cr, hw(y0), y0);
        // Both tests are strict because the ends at y0 and y1 are added separately with
        // interpolated widths. A profile point that lies exactly on an end would otherwise be
        // added twice.
        for (const Pt& p : pts)
            if (p.y < y0 && p.y > y1) cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, hw(y1), y1);
        cairo_line_to(cr, -hw(y1), y1);
        // The left edge is walked in reverse so that the outline goes on downwards from the top.
        // In forward order the line would jump back to the foot and cross itself.
        for (auto it = pts.rbegin(); it != pts.rend(); ++it)
            if (it->y < y0 && it->y > y1) cairo_line_to(cr, -it->x, it->y);
        cairo_line_to(cr, -hw(y0), y0);
        cairo_close_path(cr);
    }
};

// Takes the vertical range from the profile itself, so changing the first or last point changes
// the height of the body with no other edit.
void TaperBody(Painter& p, const Profile& prof, Color c) {
    p.Body(c, [&](cairo_t* cr) { prof.AddPath(cr, prof.pts.front().y, prof.pts.back().y); });
}
// A slice of the same profile, so its sides follow the slope of the tower. For the points (46, 0),
// (30, -20), (20, -44), a band from -20 to -26 is 30 wide on each side at its foot and 27.5 at its
// top. As in AddPath, y0 is the lower edge.
void TaperBand(Painter& p, const Profile& prof, double y0, double y1, Color c) {
    p.Detail(c, [&](cairo_t* cr) { prof.AddPath(cr, y0, y1); });
}
// Criss-cross bracing between y0 and y1 (y0 below y1), inset from the edges.
void TaperLattice(Painter& p, const Profile& prof, double y0, double y1, int bands, Color c, double w,
                  double inset = 1.5) {
    // The bracing is stroked straight onto the cairo context, not through a shape method of the
    // painter, so the pass has to be checked here. DrawBuilding runs once per pass, and without
    // this return the lines would be laid down in the outline pass as well.
    if (p.pass() != Pass::Normal) return;
    cairo_t* cr = p.cr();
    // The segments below are appended to whatever path the context holds. Clearing it first keeps
    // leftovers of an earlier shape out of the stroke.
    cairo_new_path(cr);
    // Negative, because y1 is above y0. From -30 to -120 in 9 bands each step is -10, and ya and
    // yb climb the tower.
    double step = (y1 - y0) / bands;
    for (int i = 0; i < bands; ++i) {
        double ya = y0 + i * step, yb = ya + step;
        // Each band is an X between the widths at its own foot and head, so the crosses shrink
        // with the taper. The inset must stay below the half width, or the ends would change
        // sides. At a half width of 2.625 the default inset of 1.5 still leaves 1.125.
        double a = prof.HalfWidth(ya) - inset, b = prof.HalfWidth(yb) - inset;
        cairo_move_to(cr, -a, ya);
        cairo_line_to(cr, b, yb);
        cairo_move_to(cr, a, ya);
        cairo_line_to(cr, -b, yb);
    }
    SetColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// Curved tile roof with upturned eaves: eave line at y, ridge at y - h.
void CurvedRoof(Painter& p, double cx, double y, double hw, double h, Color c, Color ridge, double lift = 0.35) {
    // Height of the upturned corners. With y = -32, h = 22 and the default lift the tips are at
    // -39.7. Only the middle half of the width lies flat on the eave line y; from there both ends
    // curve up to the tips. A smaller lift gives a flatter roof.
    double tip = y - h * lift;
    p.Body(c, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - hw, tip);
        cairo_curve_to(cr, cx - hw * 0.85, y, cx - hw * 0.7, y, cx - hw * 0.5, y);
        cairo_line_to(cr, cx + hw * 0.5, y);
        cairo_curve_to(cr, cx + hw * 0.7, y, cx + hw * 0.85, y, cx + hw, tip);
        cairo_curve_to(cr, cx + hw * 0.8, y - h * 0.45, cx + hw * 0.62, y - h * 0.8, cx + hw * 0.55, y - h);
        cairo_line_to(cr, cx - hw * 0.55, y - h);
        cairo_curve_to(cr, cx - hw * 0.62, y - h * 0.8, cx - hw * 0.8, y - h * 0.45, cx - hw, tip);
        cairo_close_path(cr);
    });
    // Ridge cap with lifted ends.
    p.Body(ridge, [&](cairo_t* cr) {
        // The cap is a bit wider than the roof's top edge, which ends at 0.55 of hw, and its ends
        // stick out by another t. The floor of 2.5 keeps the cap visible on low roofs: h = 7 would
        // give only 0.98, while h = 22 gives 3.08. The cap rises above y - h, so a roof is taller
        // than its h.
        double rw = hw * 0.6, t = std::max(2.5, h * 0.14);
        cairo_move_to(cr, cx - rw - t, y - h - t * 1.2);
        cairo_curve_to(cr, cx - rw, y - h, cx - rw, y - h, cx - rw * 0.8, y - h);
        cairo_line_to(cr, cx + rw * 0.8, y - h);
        cairo_curve_to(cr, cx + rw, y - h, cx + rw, y - h, cx + rw + t, y - h - t * 1.2);
        cairo_line_to(cr, cx + rw * 0.8, y - h - t);
        cairo_line_to(cr, cx - rw * 0.8, y - h - t);
        cairo_close_path(cr);
    });
    // Tile rows and the light eave board.
    if (p.pass() == Pass::Normal) {
        // These lines bypass the painter's shape methods, hence the pass check around them and the
        // fresh path.
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        // One tile row per 6 px of half width, with at least 3 columns so that tiny roofs still
        // get lines. hw = 50 gives 8 columns and 7 lines; hw = 14 would give 2, so it is raised to
        // 3 and draws 2 lines.
        int n = std::max(3, int(hw / 6));
        for (int i = 1; i < n; ++i) {
            double t = double(i) / n;
            // The lines cover the flat part of the eave at the foot and the slightly wider ridge
            // at the top, so they fan out a little. With hw = 50 and t = 1/8 a line runs from
            // -18.75 at the eave to -20.625 at the ridge. The curved corners stay free of lines.
            double xb = cx - hw * 0.5 + hw * t, xt = cx - hw * 0.55 + hw * 1.1 * t;
            cairo_move_to(cr, xb, y - 2);
            cairo_line_to(cr, xt, y - h + 1.5);
        }
        SetColor(cr, Shade(c, -0.25));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // Drawn after the tile lines, which start at y - 2, so that the board covers their feet
        // and gives the eave a clean edge.
        p.DBox(cx - hw * 0.5, y - 2.5, cx + hw * 0.5, y, Shade(c, 0.3));
    }
}

// Striped shop awning hanging from y, `drop` deep.
void Awning(Painter& p, double x0, double x1, double y, double drop, Color c, Color stripe, int stripes) {
    // The lower edge sticks out on both sides by 35 percent of the depth, so a drop of 10 adds 3.5
    // px to the left and right. Leave room for this when awnings hang side by side.
    double flare = drop * 0.35;
    p.Poly({{x0, y}, {x1, y}, {x1 + flare, y + drop}, {x0 - flare, y + drop}}, c);
    // The cloth above takes part in both passes; the stripes and the scalloped hem belong to the
    // normal pass only.
    if (p.pass() != Pass::Normal) return;
    // Stripe widths at the top and at the hem differ because of the flare. For x from -34 to 34, a
    // drop of 10 and 8 stripes they are 8.5 and 9.375, so each stripe widens downwards and the
    // stripes end exactly at the slanted sides.
    double w = (x1 - x0) / stripes, wb = (x1 - x0 + 2 * flare) / stripes;
    // Only the even stripes are painted, as the cloth already has the other colour. With an even
    // count the first stripe and the last one differ in colour, and the scallops below use the
    // same even and odd rule so that each matches the stripe above it.
    for (int i = 0; i < stripes; i += 2)
        p.DPoly({{x0 + i * w, y}, {x0 + (i + 1) * w, y}, {x0 - flare + (i + 1) * wb, y + drop},
                 {x0 - flare + i * wb, y + drop}},
                stripe);
    // Scalloped hem.
    for (int i = 0; i < stripes; ++i)
        p.DCircle(x0 - flare + (i + 0.5) * wb, y + drop, wb / 2, (i % 2 == 0) ? stripe : c);
}

// Vertical window lines (mullions) across a box.
void Mullions(Painter& p, double x0, double y0, double x1, double y1, int n, Color c, double w = 1.2) {
    // n counts the panes, not the lines: the loop draws the n - 1 inner divisions and leaves both
    // edges of the box bare. With n = 1 nothing is drawn.
    for (int i = 1; i < n; ++i) {
        double x = x0 + (x1 - x0) * i / n;
        p.DLine(x, y0, x, y1, w, c);
    }
}
// The same division for horizontal lines. From -36 to 0 with n = 4 the lines lie at -27, -18 and
// -9.
void Floors(Painter& p, double x0, double y0, double x1, double y1, int n, Color c, double w = 1.2) {
    for (int i = 1; i < n; ++i) {
        double y = y0 + (y1 - y0) * i / n;
        p.DLine(x0, y, x1, y, w, c);
    }
}
// Lattice grille (paper windows, screens).
void Grille(Painter& p, double x0, double y0, double x1, double y1, int nx, int ny, Color bg, Color line) {
    // The background goes first so that the bars lie on top of it. nx and ny count cells, so ny =
    // 1 gives a screen with vertical bars only.
    p.DBox(x0, y0, x1, y1, bg);
    Mullions(p, x0, y0, x1, y1, nx, line, 1);
    Floors(p, x0, y0, x1, y1, ny, line, 1);
}

// x is the middle of the trunk and y the ground. The crown is centred 1.4 r up, so its lower edge
// hangs to 0.4 r above the ground and hides the top of the trunk, which ends at r. With r = 7 the
// whole tree is 16.8 px high.
void Tree(Painter& p, double x, double y, double r, Color leaf, Color trunk) {
    p.Box(x - 1.5, y - r, x + 1.5, y, trunk);
    p.Circle(x, y - r * 1.4, r, leaf);
    p.DCircle(x - r * 0.3, y - r * 1.7, r * 0.35, Shade(leaf, 0.25));
}

// x is the foot of the trunk, not the middle of the crown. The trunk leans to the right, and the
// leaves spring from a point 4 px right of x at height h, so the palm takes more room on its right
// side.
void Palm(Painter& p, double x, double y, double h, Color leaf, Color trunk) {
    p.Body(trunk, [&](cairo_t* cr) {
        cairo_move_to(cr, x - 2, y);
        cairo_curve_to(cr, x - 1, y - h * 0.5, x + 2, y - h * 0.8, x + 3, y - h);
        cairo_line_to(cr, x + 5, y - h);
        cairo_curve_to(cr, x + 4, y - h * 0.8, x + 2, y - h * 0.5, x + 2, y);
        cairo_close_path(cr);
    });
    double tx = x + 4, ty = y - h;
    for (int i = 0; i < 5; ++i) {
        // Five leaves from 9 to 171 degrees in steps of 40.5, so the third one points straight up
        // and the others mirror each other around it.
        double a = kPi * (0.05 + 0.225 * i);
        // y grows downwards, hence the minus before the sine. The constant 0.12 h pulls all the
        // tips down: with h = 44 the middle leaf ends 2.64 px above the crown point, while the
        // outermost ones droop about 4 px below it. The even leaves are 10 percent shorter in x.
        double ex = tx + std::cos(a) * h * 0.42 * (i % 2 ? 1 : 0.9), ey = ty - std::sin(a) * h * 0.18 + h * 0.12;
        // Each leaf is a sliver between two curves, out along the higher arch and back along the
        // lower one. The return ends 1.5 px below the start, which gives the leaf some thickness
        // at its root.
        p.Body(leaf, [&](cairo_t* cr) {
            cairo_move_to(cr, tx, ty);
            cairo_curve_to(cr, (tx + ex) / 2, ty - h * 0.22, ex, ey - 3, ex, ey);
            cairo_curve_to(cr, ex, ey - 1, (tx + ex) / 2, ty - h * 0.1, tx, ty + 1.5);
            cairo_close_path(cr);
        });
    }
}

// ------------------------------------------------------------ Seoul

void Seoul(Painter& p, int level) {
    const Color wall = Hex(0xF3ECDD), timber = Hex(0x7A4B32), roof = Hex(0x4B5669), ridge = Hex(0x39414F);
    const Color stone = Hex(0xBDB5A6), red = Hex(0xC8453A), green = Hex(0x3D9B7F), paper = Hex(0xF0DEB6);
    const Color glass = Hex(0x8DBBE0), glassDk = Hex(0x557FA8), tile = Hex(0xE8DCC8), gold = Hex(0xE2B44C);
    const Color hill = Hex(0x62A85A), white = Hex(0xF1F3F6), grey = Hex(0x9AA3B2);
    // Within a level the calls run from back to front, because later shapes cover earlier ones;
    // reordering them changes what is hidden. PaintBuildingBrick runs the whole case twice, first
    // for the outline and then for the colours. There is no default, so a level outside 7 to 14
    // draws nothing at all. The other cities work the same way.
    switch (level) {
        case 7:
            p.Box(-38, -8, 38, 0, stone);
            p.Box(-29, -34, 29, -8, wall);
            p.DBox(-29, -34, -25, -8, timber);
            p.DBox(25, -34, 29, -8, timber);
            p.DBox(-2, -34, 2, -8, timber);
            p.DBox(-29, -34, 29, -30, timber);
            Grille(p, -20, -27, -7, -12, 3, 3, paper, timber);
            Grille(p, 7, -27, 20, -12, 3, 3, paper, timber);
            p.DBox(-16, -8, 16, -5, Shade(stone, 0.3));
            // The eave line is 2 px below the top of the wall at -34, so the roof overlaps the
            // wall and leaves no gap. It has to come after the wall and the beams.
            CurvedRoof(p, 0, -32, 50, 22, roof, ridge);
            break;
        case 8:
            p.Box(-54, -10, 54, 0, stone);
            p.DBox(-16, -10, 16, -5, Shade(stone, 0.3));
            p.DBox(-20, -5, 20, 0, Shade(stone, 0.15));
            p.Box(-43, -46, 43, -10, wall);
            // The three screens are 18 px wide and fit between the posts of the next line. The one
            // around -23 spans -32 to -14, while its neighbouring posts end at -32.5 and begin at
            // -13.5. Move screens and posts together. The two beams follow afterwards and cross
            // over the heads of the posts.
            for (double x : {-23.0, 0.0, 23.0}) Grille(p, x - 9, -36, x + 9, -12, 3, 4, paper, timber);
            for (double x : {-43.0, -34.5, -11.5, 11.5, 34.5, 43.0}) p.DBox(x - 2, -46, x + 2, -10, red);
            p.DBox(-43, -46, 43, -41, green);
            p.DBox(-43, -41, 43, -39, red);
            CurvedRoof(p, 0, -43, 64, 27, roof, ridge);
            break;
        // The braces are needed for the array below: without its own scope, the jump to a later
        // case label would pass over an initialisation, which C++ rejects.
        case 9: {
            p.Box(-34, -82, 34, 0, tile);
            p.Box(-30, -20, 30, 0, glassDk);
            p.DBox(-26, -18, -4, -2, glass);
            p.DBox(4, -18, 26, -2, glass);
            p.Windows(-30, -76, 26, -24, 3, 3, glassDk, 0.62, 0.6);
            const Color signs[] = {red, gold, green, Hex(0x3F7BD8), Hex(0xE8609A)};
            // Five signs, one per colour in the array, at a pitch of 11 px and 9 px high, which
            // leaves 2 px between them. They start at x = 30, inside the wall that ends at 34, so
            // they look fixed to the corner of the building. The loop count must match the array.
            for (int i = 0; i < 5; ++i) {
                double y = -76 + i * 11;
                p.Box(30, y, 44, y + 9, signs[i]);
                p.DBox(33, y + 3, 41, y + 6, Shade(signs[i], 0.55));
            }
            p.Box(-36, -86, 36, -80, Shade(tile, -0.15));
            // Rooftop: a green-painted stair house and a satellite dish.
            p.Box(-24, -96, -4, -86, Hex(0x5FA87C));
            p.DBox(-20, -93, -14, -86, Shade(Hex(0x5FA87C), -0.3));
            p.Line(16, -86, 16, -94, 2, grey);
            // Half a circle closed by its chord. Angles grow clockwise on screen because y points
            // down, so the arc from 27 to 207 degrees bulges down and to the left, and the open
            // side of the dish faces up and to the right. Its lowest point is at -91, which
            // overlaps the mast that ends at -94.
            p.Body(white, [](cairo_t* cr) {
                cairo_arc(cr, 16, -98, 7, 0.15 * kPi, 1.15 * kPi);
                cairo_close_path(cr);
            });
            break;
        }
        // The upper storey is drawn first, because the lower roof, with its eave at -46 and its
        // ridge at -60, must cover the foot of that storey at -50. The upper roof comes last.
        case 10:
            p.Box(-30, -72, 30, -50, wall);
            for (double x : {-30.0, -10.0, 10.0, 30.0}) p.DBox(x - 2, -72, x + 2, -50, red);
            p.DBox(-30, -72, 30, -67, green);
            p.Box(-62, -36, 62, 0, stone);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 8; ++c) {
                    // Vertical joints of a brick bond: 8 bricks of 15.5 px fill the 124 px width,
                    // and every second row is shifted by half a brick, 7.75 px. The rows are 9 px
                    // high, the same spacing that the Floors call below gives the horizontal
                    // joints.
                    double x = -62 + c * 15.5 + (r % 2) * 7.75;
                    p.DLine(x, -36 + r * 9, x, -27 + r * 9, 1, Shade(stone, -0.2));
                }
            Floors(p, -62, -36, 62, 0, 4, Shade(stone, -0.2), 1);
            // Comes after the joints so that the opening covers them.
            p.DArch(-13, -28, 13, 0, Hex(0x3A3A48));
            p.Box(-44, -48, 44, -36, wall);
            for (double x : {-44.0, -22.0, 0.0, 22.0, 44.0}) p.DBox(x - 2, -48, x + 2, -36, red);
            CurvedRoof(p, 0, -46, 62, 14, roof, ridge);
            CurvedRoof(p, 0, -70, 54, 22, roof, ridge);
            break;
        case 11: {
            p.Box(8, -88, 58, 0, Hex(0xE6E1D8));
            p.Windows(12, -80, 54, -4, 3, 11, glassDk, 0.7, 0.45);
            p.DBox(8, -88, 58, -84, Hex(0x3D9B7F));
            p.Box(-56, -104, 4, 0, Hex(0xF2EEE6));
            for (int r = 0; r < 13; ++r) {
                // Thirteen storeys at a pitch of 7.2, a glass strip of 4 px with a ledge of 1.2 px
                // under it. The last one starts at -7.6 and ends at -2.4, just above the ground.
                double y = -94 + r * 7.2;
                p.DBox(-52, y, 0, y + 4, glass);
                p.DBox(-52, y + 4, 0, y + 5.2, Hex(0xC9C3B8));
            }
            p.DBox(-56, -104, 4, -98, Hex(0x3F7BD8));
            p.DBox(-38, -103, -18, -99, white);
            Tree(p, -58, 0, 7, hill, timber);
            Tree(p, 62, 0, 6, hill, timber);
            break;
        }
        case 12: {
            p.Box(-46, -16, 46, 0, glassDk);
            Mullions(p, -46, -16, 46, 0, 10, Shade(glassDk, 0.3));
            p.Poly({{-28, -14}, {28, -14}, {20, -104}, {10, -114}, {-16, -110}, {-22, -98}}, gold);
            // The darker right side. Its last corner (4, -113) lies on the sloping top edge
            // between (10, -114) and (-16, -110), so moving the top of the outline means moving
            // this corner too.
            p.DPoly({{4, -14}, {28, -14}, {20, -104}, {10, -114}, {4, -113}}, Shade(gold, -0.12));
            Floors(p, -27, -110, 27, -14, 22, Shade(gold, -0.28), 1);
            p.DPoly({{-18, -14}, {-12, -14}, {-14, -100}, {-18, -96}}, Shade(gold, 0.4));
            break;
        }
        case 13: {
            p.Box(-50, -18, 50, 0, Hex(0xCBD6E2));
            Mullions(p, -50, -18, 50, 0, 12, Hex(0x9CB0C6));
            p.Body(Hex(0xE4EBF2), [](cairo_t* cr) {
                cairo_move_to(cr, -26, -16);
                cairo_curve_to(cr, -25, -60, -16, -100, -7, -122);
                cairo_line_to(cr, -3, -128);
                cairo_line_to(cr, 0, -121);
                cairo_line_to(cr, 3, -128);
                cairo_line_to(cr, 7, -122);
                cairo_curve_to(cr, 16, -100, 25, -60, 26, -16);
                cairo_close_path(cr);
            });
            // The shaded right half. It repeats the right edge of the body above in the opposite
            // direction, with the two control points in swapped order, so both curves coincide.
            // Change the outline in both places or a strip of the lighter colour will show.
            p.Detail(Hex(0xC3D2E1), [](cairo_t* cr) {
                cairo_move_to(cr, 0, -16);
                cairo_line_to(cr, 26, -16);
                cairo_curve_to(cr, 25, -60, 16, -100, 7, -122);
                cairo_line_to(cr, 3, -128);
                cairo_line_to(cr, 0, -121);
                cairo_close_path(cr);
            });
            for (int i = 1; i < 9; ++i) {
                double y = -16 - i * 12;
                // Approximates the curved outline instead of measuring it: 26 at the foot,
                // narrowing slowly at first and faster towards the top. At i = 1 the half width is
                // about 25.4 and at i = 8 about 10.3. The line is then shortened by 1 px at each
                // end.
                double hw = 26 - 19 * std::pow(i / 9.0, 1.6);
                p.DLine(-hw + 1, y, hw - 1, y, 1, Hex(0xA9BCD0));
            }
            p.DLine(0, -16, 0, -121, 1.2, Hex(0xA9BCD0));
            break;
        }
        // The hill comes first and the tower is placed on it: the dome is 38 high, and the tower's
        // base from -40 to -34 hides where the shaft meets the hilltop. The mast ends at -132, the
        // greatest height used by the buildings here.
        case 14: {
            p.Dome(0, 0, 78, 38, hill);
            p.DCircle(-44, -14, 8, Shade(hill, -0.15));
            p.DCircle(-24, -24, 7, Shade(hill, -0.15));
            p.DCircle(34, -20, 9, Shade(hill, -0.15));
            p.DCircle(54, -10, 7, Shade(hill, -0.15));
            p.DCircle(12, -30, 6, Shade(hill, 0.2));
            p.Box(-12, -40, 12, -34, grey);
            p.Box(-5, -98, 5, -38, white);
            p.DBox(1, -98, 5, -38, Hex(0xD3D9E2));
            p.Box(-14, -104, 14, -96, grey);
            p.Box(-12, -114, 12, -104, white);
            p.DBox(-12, -111, 12, -107, glassDk);
            p.Box(-8, -118, 8, -114, grey);
            p.Line(0, -118, 0, -132, 3, white);
            p.DLine(0, -128, 0, -124, 3, red);
            p.DLine(0, -120, 0, -117, 3, red);
            CurvedRoof(p, -40, -30, 14, 8, roof, ridge);
            p.Box(-48, -28, -32, -18, wall);
            break;
        }
    }
}

// ------------------------------------------------------------ Tokyo

void Tokyo(Painter& p, int level) {
    const Color verm = Hex(0xE04A32), white = Hex(0xF5F1EA), roof = Hex(0x3F4357), ridge = Hex(0x2D3040);
    const Color wood = Hex(0x9A6444), darkwood = Hex(0x5A3A2A), noren = Hex(0x2E4A7D), paper = Hex(0xF2E6C8);
    const Color pink = Hex(0xFF4FA3), cyan = Hex(0x3DE0F0), yellow = Hex(0xFFD84A), concrete = Hex(0x4B4F6E);
    const Color glass = Hex(0x6C7CB0), sky = Hex(0xE3ECF6), gold = Hex(0xD9A441), stone = Hex(0xB9B4AA);
    switch (level) {
        case 7:
            p.Box(-32, -32, 32, 0, wood);
            p.Box(-32, -44, 32, -32, white);
            Grille(p, -22, -14, 22, 0, 6, 2, paper, darkwood);
            // Four cloth panels at a pitch of 11 px across the 44 px doorway, each 0.6 px short on
            // both sides, so a gap of 1.2 px stays visible between them.
            for (int i = 0; i < 4; ++i) {
                double x = -22 + i * 11;
                p.DBox(x + 0.6, -28, x + 10.4, -15, noren);
                p.DCircle(x + 5.5, -21, 2.2, white);
            }
            p.Box(-36, -30, 36, -28, darkwood);
            CurvedRoof(p, 0, -42, 46, 14, roof, ridge, 0.25);
            p.Line(28, -30, 28, -26, 1, darkwood);
            p.Ellipse(28, -19, 5, 7, Hex(0xE8483A));
            p.DBox(25, -20, 31, -18, Hex(0xF7D37A));
            break;
        case 8:
            p.Box(-34, -64, 34, 0, darkwood);
            Grille(p, -28, -26, 28, 0, 12, 1, Shade(wood, 0.1), darkwood);
            p.DBox(-8, -24, 8, 0, Hex(0x3A271D));
            p.DBox(-7, -24, 7, -14, noren);
            p.Box(-34, -58, 34, -34, white);
            for (double x : {-18.0, 0.0, 18.0}) Grille(p, x - 6, -52, x + 6, -40, 4, 2, darkwood, Shade(white, -0.1));
            // The narrow roof over the ground floor. It spans -30 to -37 and hides the lower edge
            // of the white storey at -34, so it must follow that storey.
            CurvedRoof(p, 0, -30, 42, 7, roof, ridge, 0.2);
            CurvedRoof(p, 0, -58, 44, 14, roof, ridge, 0.3);
            break;
        case 9:
            p.Box(-42, -6, 42, 0, stone);
            p.Box(-32, -42, 32, -6, white);
            // The two inner pillars begin exactly where the screen of the next line ends, at -14
            // and 14.
            for (double x : {-32.0, -16.0, 16.0, 32.0}) p.DBox(x - 2, -42, x + 2, -6, verm);
            Grille(p, -14, -34, 14, -6, 4, 3, paper, wood);
            CurvedRoof(p, 0, -40, 56, 32, roof, ridge, 0.3);
            p.Line(-10, -72, -18, -82, 2.5, roof);
            p.Line(10, -72, 18, -82, 2.5, roof);
            // Torii gate in front.
            p.Box(-46, -50, -41, 0, verm);
            p.Box(41, -50, 46, 0, verm);
            p.Box(-52, -46, 52, -42, verm);
            // The curved top beam. The ends are at -58, and the control points at -52 let the
            // upper edge sag to -53.5 in the middle. The lower edge sags in the same way to about
            // -49.25.
            p.Body(verm, [](cairo_t* cr) {
                cairo_move_to(cr, -60, -58);
                cairo_curve_to(cr, -30, -52, 30, -52, 60, -58);
                cairo_line_to(cr, 58, -53);
                cairo_curve_to(cr, 30, -48, -30, -48, -58, -53);
                cairo_close_path(cr);
            });
            p.DPoly({{-59, -57}, {59, -57}, {60, -58}, {-60, -58}}, Hex(0x2D2D35));
            break;
        case 10:
            p.Box(-26, -92, 26, 0, concrete);
            p.Windows(-22, -86, 22, -22, 3, 7, Hex(0xA9B6E8), 0.6, 0.45);
            p.Box(-26, -20, 26, 0, Shade(concrete, -0.3));
            p.DBox(-20, -16, 20, 0, Hex(0xFFE9A8));
            p.Box(-38, -84, -26, -30, pink);
            for (int i = 0; i < 5; ++i) p.DBox(-35, -80 + i * 10, -29, -74 + i * 10, Shade(pink, 0.6));
            p.Box(26, -72, 42, -62, cyan);
            p.DBox(29, -69, 39, -65, Shade(cyan, 0.6));
            p.Box(26, -52, 40, -40, yellow);
            p.DBox(29, -49, 37, -43, Shade(yellow, -0.3));
            p.Box(-22, -104, 22, -92, Hex(0xFF7A45));
            p.DBox(-18, -101, 18, -95, Shade(Hex(0xFF7A45), 0.55));
            p.Line(-16, -92, -16, -88, 2, concrete);
            p.Line(16, -92, 16, -88, 2, concrete);
            break;
        // Two towers: the lower right one first, as the left one reaches 2 px over it. The big
        // screen comes after the grid lines so that it covers them.
        case 11:
            p.Box(4, -80, 54, 0, Hex(0x585D80));
            p.Windows(8, -76, 50, -4, 4, 10, Hex(0xFFE08A), 0.55, 0.45);
            p.Box(-52, -104, 6, 0, glass);
            Mullions(p, -52, -104, 6, 0, 8, Shade(glass, 0.25));
            Floors(p, -52, -104, 6, 0, 14, Shade(glass, -0.15));
            p.Box(-48, -84, 2, -50, Hex(0x232741));
            p.DBox(-45, -81, -1, -53, cyan);
            p.DCircle(-23, -67, 9, pink);
            p.DCircle(-23, -67, 4, yellow);
            p.Box(14, -60, 44, -48, pink);
            p.DBox(17, -57, 41, -51, Shade(pink, 0.55));
            p.Box(14, -34, 44, -24, yellow);
            p.DBox(17, -31, 41, -27, Shade(yellow, -0.35));
            break;
        case 12: {
            p.Box(-34, -6, 34, 0, stone);
            double y = -6;
            // Each turn draws one storey and its roof, both smaller than the last, then moves up
            // by 17. The roof has its eave at y - 10 and is 7 high, so its ridge is exactly the
            // foot of the next storey, which then hides the middle of the ridge cap. Change the
            // 10, the 7 and the 17 together.
            for (int i = 0; i < 5; ++i) {
                double hw = 18 - i * 2.2, rw = 40 - i * 4.5;
                p.Box(-hw, y - 11, hw, y, verm);
                p.DBox(-hw + 3, y - 9, hw - 3, y - 2, white);
                p.DBox(-2, y - 9, 2, y - 2, verm);
                CurvedRoof(p, 0, y - 10, rw, 7, roof, ridge, 0.45);
                y -= 17;
            }
            // After five storeys y is -6 - 85 = -91. The spire starts 6 px lower, and the gold
            // rings of the next line climb from -91 in steps of 4.
            p.Line(0, y + 6, 0, -118, 3, gold);
            for (int i = 0; i < 5; ++i) p.DBox(-3.5, y - 2 - i * 4, 3.5, y - i * 4, gold);
            break;
        }
        case 13: {
            Profile prof{{{46, 0}, {30, -20}, {20, -44}, {13, -66}, {8, -88}, {5, -104}, {3, -118}, {1.5, -126}}};
            // Two subpaths in one body: the tower outline and the arch between its legs. The
            // even-odd rule turns the arch into a hole whichever way the two are drawn. The lambda
            // only builds the path and sets the rule, so the hole is part of the body's own shape.
            p.Body(verm, [&](cairo_t* cr) {
                prof.AddPath(cr, 0, -126);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_move_to(cr, -28, 0);
                cairo_curve_to(cr, -26, -16, -12, -28, 0, -30);
                cairo_curve_to(cr, 12, -28, 26, -16, 28, 0);
                cairo_close_path(cr);
            });
            // Starts at -30, the crown of the arch above, so that no bracing runs across the
            // opening.
            TaperLattice(p, prof, -30, -120, 9, Shade(verm, -0.3), 1);
            TaperBand(p, prof, -20, -26, white);
            TaperBand(p, prof, -52, -60, white);
            TaperBand(p, prof, -88, -94, white);
            TaperBand(p, prof, -108, -113, white);
            p.Box(-20, -48, 20, -42, white);
            p.DBox(-20, -48, 20, -46, glass);
            p.Box(-14, -66, 14, -58, white);
            p.DBox(-14, -65, 14, -61, glass);
            p.Box(-7, -104, 7, -98, white);
            p.Line(0, -126, 0, -132, 1.5, white);
            break;
        }
        case 14: {
            p.Box(-58, -14, 58, 0, Hex(0x6E80B5));
            Mullions(p, -58, -14, 58, 0, 14, Hex(0x9FB0DC));
            // The profile starts at -14, the top of the base box, and not at the ground. TaperBody
            // reads its range from these points, so both must move if the height of the base
            // changes.
            Profile prof{{{28, -14}, {18, -34}, {12, -60}, {9, -84}, {7, -104}, {4, -120}, {1.5, -132}}};
            TaperBody(p, prof, sky);
            TaperLattice(p, prof, -14, -118, 14, Hex(0xA7BAD2), 1);
            p.Box(-15, -88, 15, -78, sky);
            p.DBox(-15, -86, 15, -81, Hex(0x5668A0));
            p.Box(-10, -110, 10, -104, sky);
            p.DBox(-10, -109, 10, -106, Hex(0x5668A0));
            p.DLine(0, -121, 0, -132, 2, Hex(0xB8C6DA));
            break;
        }
    }
}

// ------------------------------------------------------------ Paris

void Paris(Painter& p, int level) {
    const Color stone = Hex(0xEFE3C8), stoneDk = Hex(0xD3C19E), zinc = Hex(0x607090), zincLt = Hex(0x8294B2);
    const Color iron = Hex(0x2E3440), red = Hex(0xD2413A), gold = Hex(0xDDAA48), glass = Hex(0x566A8E);
    const Color shutter = Hex(0x4F7FB0), white = Hex(0xF7F4EE), bronze = Hex(0x9C6B45), green = Hex(0x5B8F5B);
    const Color chimney = Hex(0xC98B6B);
    // Roof with slanted sides from the eave y up to y - h; each side moves in by 0.55 h. The
    // dormers share the width that is left after taking off 0.7 h at both ends. For x from -34 to
    // 34, h = 12 and 2 dormers each gets 25.6 px, and their centres are at -12.8 and 12.8. dormers
    // must not be 0, as the width is divided by it.
    auto mansard = [&](double x0, double x1, double y, double h, int dormers) {
        p.Poly({{x0 - 2, y}, {x1 + 2, y}, {x1 - h * 0.55, y - h}, {x0 + h * 0.55, y - h}}, zinc);
        p.DLine(x0 + h * 0.55, y - h + 1, x1 - h * 0.55, y - h + 1, 2, zincLt);
        double span = (x1 - x0 - h * 1.4) / dormers;
        for (int i = 0; i < dormers; ++i) {
            double cx = x0 + h * 0.7 + span * (i + 0.5);
            p.Arch(cx - 4.5, y - h * 0.85, cx + 4.5, y - 1, white);
            p.DArch(cx - 2.8, y - h * 0.85 + 2.5, cx + 2.8, y - 2.5, glass);
        }
        p.DBox(x0 - 2, y, x1 + 2, y + 2.5, stoneDk);
    };
    // y is the foot of the chimney. The callers draw chimneys before the roof and place the foot
    // at or just below the ridge, so the roof hides the joint: in level 7 the foot is at -50 and
    // the ridge at -52.
    auto chimneys = [&](double y, std::initializer_list<double> xs) {
        for (double x : xs) {
            p.Box(x - 3.5, y - 9, x + 3.5, y, chimney);
            p.Box(x - 4.5, y - 10, x + 4.5, y - 8, Shade(chimney, -0.2));
        }
    };
    // y is the handrail and the floor lies 4 to 5 px below it. The slack of 0.1 keeps the last bar
    // if repeated adding ends a hair beyond x1. Bars stand every 2.5 px from x0, so the last one
    // may stop short of x1: from -22 to 22 it stands at 20.5.
    auto balcony = [&](double x0, double x1, double y) {
        p.DBox(x0, y, x1, y + 1.3, iron);
        for (double x = x0; x <= x1 + 0.1; x += 2.5) p.DLine(x, y, x, y + 4, 0.8, iron);
        p.DBox(x0, y + 4, x1, y + 5, iron);
    };
    switch (level) {
        case 7:
            chimneys(-50, {20});
            mansard(-34, 34, -40, 12, 2);
            p.Box(-34, -40, 34, 0, stone);
            p.Windows(-30, -38, 30, -24, 3, 1, glass, 0.45, 0.75);
            p.Box(-30, -22, 30, 0, Hex(0x3A4B6B));
            p.DBox(-26, -19, -4, 0, Hex(0xF6D98E));
            p.DBox(4, -19, 26, -2, Hex(0xF6D98E));
            p.DBox(-16, -19, -14, 0, Hex(0x3A4B6B));
            Awning(p, -34, 34, -24, 10, red, white, 8);
            p.Circle(44, -16, 6, red);
            p.Line(44, -10, 44, 0, 1.5, iron);
            p.Box(39, -6, 49, -5, iron);
            break;
        case 8:
            chimneys(-72, {-14, 14});
            mansard(-26, 26, -60, 14, 2);
            p.Box(-26, -60, 26, 0, stone);
            for (int r = 0; r < 3; ++r) {
                // Storeys at a pitch of 17 with tops at -54, -37 and -20. Only the upper two get a
                // balcony, 10 px below the top of their windows, because the entrance is below the
                // third.
                double y = -54 + r * 17;
                for (double x : {-13.0, 13.0}) {
                    p.DBox(x - 5, y, x + 5, y + 11, glass);
                    p.DBox(x - 9, y, x - 5, y + 11, shutter);
                    p.DBox(x + 5, y, x + 9, y + 11, shutter);
                }
                if (r < 2) balcony(-22, 22, y + 10);
            }
            p.DBox(-26, -20, 26, -18, stoneDk);
            p.DArch(-6, -16, 6, 0, Hex(0x4A3A32));
            p.Box(-26, -2, 26, 0, stoneDk);
            break;
        case 9:
            chimneys(-80, {-40, -6, 28});
            mansard(-56, 56, -66, 14, 4);
            p.Box(-56, -66, 56, 0, stone);
            p.Windows(-54, -62, 54, -20, 7, 4, glass, 0.45, 0.66);
            balcony(-54, 54, -52);
            balcony(-54, 54, -30);
            p.Box(-56, -20, 56, 0, stoneDk);
            // Five arches at a pitch of 22 px centred on 0; the middle one, i = 2, is the door and
            // gets the brown colour.
            for (int i = 0; i < 5; ++i) {
                double x = -44 + i * 22;
                p.DArch(x - 7, -17, x + 7, 0, (i == 2) ? Hex(0x4A3A32) : Hex(0x3A4B6B));
            }
            p.DBox(-56, -22, 56, -19, Shade(stoneDk, -0.15));
            break;
        case 10: {
            p.Box(-44, -38, 44, 0, red);
            p.DBox(-40, -34, 40, -26, white);
            for (int i = 0; i < 9; ++i) p.DCircle(-36 + i * 9, -30, 1.8, red);
            p.Windows(-40, -24, 40, -2, 5, 1, Hex(0xF6D98E), 0.55, 0.7);
            p.Box(-14, -74, 14, -38, red);
            p.Poly({{-18, -72}, {0, -88}, {18, -72}}, Hex(0x8C2A25));
            p.DCircle(0, -54, 5, Hex(0xF6D98E));
            // Sails in an X, with lattice.
            for (int i = 0; i < 4; ++i) {
                // Four sails a quarter turn apart, starting at 45 degrees, so they form an X and
                // leave the tower between them visible.
                double a = kPi / 4 + i * kPi / 2;
                double ca = std::cos(a), sa = std::sin(a);
                // Turns sail coordinates into brick pixels: along runs outwards from the hub at
                // (0, -64), across at a right angle to it. For the first sail at(36, -3) gives
                // about (27.6, -40.7). The sail reaches from -3 to 5 across, so its middle rib
                // lies at 1, not at 0.
                auto at = [&](double along, double across) {
                    return Pt{along * ca - across * sa, -64 + along * sa + across * ca};
                };
                Pt a0 = at(6, -3), a1 = at(36, -3), a2 = at(36, 5), a3 = at(6, 5);
                p.Poly({a0, a1, a2, a3}, Hex(0xF5E9D6));
                // Slats at 12, 18, 24 and 30 along the sail; its ends at 6 and 36 are already
                // edges of the polygon.
                for (int k = 1; k < 5; ++k) {
                    Pt b0 = at(6 + k * 6, -3), b1 = at(6 + k * 6, 5);
                    p.DLine(b0.x, b0.y, b1.x, b1.y, 1, bronze);
                }
                Pt c0 = at(6, 1), c1 = at(36, 1);
                p.DLine(c0.x, c0.y, c1.x, c1.y, 1, bronze);
            }
            p.Circle(0, -64, 4, Hex(0x5A3A2A));
            break;
        }
        case 11:
            // The block with its gateway cut out. Here the even-odd rule is essential: the
            // rectangle and the arch both run clockwise, and under cairo's default winding rule
            // the opening would be filled like the rest. The arc from pi to 2 pi passes over the
            // top, as y points down, and puts the crown at -61.
            p.Body(stone, [](cairo_t* cr) {
                cairo_rectangle(cr, -52, -92, 104, 92);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_move_to(cr, -17, 0);
                cairo_line_to(cr, -17, -44);
                cairo_arc(cr, 0, -44, 17, kPi, 2 * kPi);
                cairo_line_to(cr, 17, 0);
                cairo_close_path(cr);
            });
            p.DBox(-52, -92, 52, -78, stoneDk);
            p.DBox(-52, -80, 52, -76, Shade(stoneDk, -0.12));
            p.DBox(-52, -96, 52, -92, stoneDk);
            p.Box(-54, -97, 54, -92, Shade(stone, -0.05));
            p.DBox(-46, -66, -24, -46, stoneDk);
            p.DBox(24, -66, 46, -46, stoneDk);
            p.DArch(-44, -40, -28, -14, Hex(0xB8A37E));
            p.DArch(28, -40, 44, -14, Hex(0xB8A37E));
            p.DBox(-22, -48, 22, -45, stoneDk);
            break;
        case 12: {
            // The spire is drawn first and starts at -70, below the top of the middle part at -74,
            // which then covers its foot.
            p.Poly({{-5, -70}, {0, -122}, {5, -70}}, Hex(0x7A6F66));
            for (double x : {-32.0, 32.0}) {
                p.Box(x - 14, -104, x + 14, 0, stone);
                p.DArch(x - 5, -98, x - 1, -70, Hex(0x4E5568));
                p.DArch(x + 1, -98, x + 5, -70, Hex(0x4E5568));
                p.DBox(x - 14, -104, x + 14, -100, stoneDk);
                p.DBox(x - 14, -62, x + 14, -58, stoneDk);
                p.DArch(x - 7, -30, x + 7, 0, Hex(0x4E5568));
            }
            p.Box(-18, -74, 18, 0, stone);
            p.DBox(-18, -74, 18, -70, stoneDk);
            p.DCircle(0, -50, 12, Hex(0x3F6FB8));
            p.DCircle(0, -50, 8, Hex(0xC8453A));
            p.DCircle(0, -50, 4, gold);
            // Eight spokes, 45 degrees apart, from the centre to the outer rim of 12. They follow
            // the three discs, which would otherwise hide them.
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                p.DLine(0, -50, 12 * std::cos(a), -50 + 12 * std::sin(a), 0.8, stoneDk);
            }
            p.Windows(-18, -34, 18, -30, 6, 1, Hex(0x4E5568), 0.5, 1);
            p.DArch(-8, -24, 8, 0, Hex(0x4E5568));
            break;
        }
        case 13:
            p.Box(-58, -38, 58, 0, white);
            p.Windows(-54, -32, 54, -6, 8, 1, Hex(0xBFB8AA), 0.4, 0.9);
            p.Box(-24, -74, 24, -38, white);
            p.Windows(-22, -70, 22, -44, 5, 1, Hex(0xBFB8AA), 0.45, 0.8);
            p.Body(white, [](cairo_t* cr) {
                cairo_move_to(cr, -26, -74);
                cairo_curve_to(cr, -26, -96, -12, -106, 0, -110);
                cairo_curve_to(cr, 12, -106, 26, -96, 26, -74);
                cairo_close_path(cr);
            });
            // The shaded side of the dome. Its outer edge uses the same end points and control
            // points as the right half of the body above, so the two stay flush only if they are
            // edited together.
            p.Detail(Hex(0xE4DED2), [](cairo_t* cr) {
                cairo_move_to(cr, 6, -74);
                cairo_curve_to(cr, 8, -94, 6, -104, 0, -110);
                cairo_curve_to(cr, 12, -106, 26, -96, 26, -74);
                cairo_close_path(cr);
            });
            p.Box(-5, -120, 5, -108, white);
            p.Dome(0, -120, 5, 5, white);
            p.Line(0, -125, 0, -131, 1.5, gold);
            for (double x : {-44.0, 44.0}) {
                p.Box(x - 9, -54, x + 9, -38, white);
                p.Dome(x, -54, 10, 14, white);
                p.Line(x, -68, x, -73, 1.5, gold);
            }
            p.DBox(-58, -4, 58, 0, Shade(white, -0.12));
            break;
        case 14: {
            Profile prof{{{60, 0}, {42, -20}, {30, -38}, {20, -58}, {13, -80}, {8, -100}, {5, -114}, {3.5, -124}}};
            // An outline with an arch cut out by the even-odd rule. The arch peaks at -30, and the
            // lattice below starts at that height to keep the opening free.
            p.Body(bronze, [&](cairo_t* cr) {
                prof.AddPath(cr, 0, -124);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_move_to(cr, -38, 0);
                cairo_curve_to(cr, -36, -22, -16, -30, 0, -30);
                cairo_curve_to(cr, 16, -30, 36, -22, 38, 0);
                cairo_close_path(cr);
            });
            TaperLattice(p, prof, -30, -118, 9, Shade(bronze, -0.32), 1);
            // The decks overlap the sloping sides. At -40 the tower is 29 wide on each side and
            // this deck 34, so it stands out by 5 px. They come after the lattice so that the
            // bracing passes behind them.
            p.Box(-34, -40, 34, -34, Shade(bronze, -0.1));
            p.DBox(-34, -40, 34, -38, gold);
            p.Box(-17, -80, 17, -76, Shade(bronze, -0.1));
            p.Box(-6, -116, 6, -112, Shade(bronze, -0.1));
            p.Line(0, -124, 0, -132, 2, bronze);
            Tree(p, -62, 0, 7, green, bronze);
            Tree(p, 62, 0, 7, green, bronze);
            break;
        }
    }
}

// ------------------------------------------------------------ New York

void NewYork(Painter& p, int level) {
    const Color brick = Hex(0xA5472F), brickDk = Hex(0x7E3524), brown = Hex(0x8B5A44), deco = Hex(0xDCCDA8);
    const Color decoDk = Hex(0xB8A57E), steel = Hex(0xC9D2DD), steelDk = Hex(0x8E9AA8), glass = Hex(0x4E6A92);
    const Color green = Hex(0x2F7D57), yellow = Hex(0xF2C230), liberty = Hex(0x74BEA0), libertyDk = Hex(0x4F957A);
    const Color stone = Hex(0xC8BA9C), tank = Hex(0x8A5E3E), iron = Hex(0x2B2E36), sill = Hex(0xEDE4D3);
    const Color lit = Hex(0xF7DE8E);
    switch (level) {
        case 7:
            p.Box(-34, -48, 34, 0, brick);
            p.Windows(-30, -44, 30, -30, 3, 1, glass, 0.5, 0.75);
            // The sills use the same x range and column count as the windows above, with a wider
            // fill, so they sit under the windows and stick out a little. Keep the two calls in
            // step.
            p.Windows(-30, -33.2, 30, -31, 3, 1, sill, 0.6, 1);
            p.Box(-36, -28, 36, -22, yellow);
            for (int i = 0; i < 4; ++i) p.DBox(-22 + i * 12, -26.5, -14 + i * 12, -23.5, iron);
            p.Box(-30, -22, 30, 0, Hex(0x2E3B52));
            p.DBox(-26, -18, -4, -2, lit);
            p.DBox(4, -18, 26, 0, lit);
            p.DBox(13, -18, 15, 0, Hex(0x2E3B52));
            Awning(p, -34, 34, -22, 8, green, Hex(0x3E9A6C), 6);
            p.Box(-36, -52, 36, -48, brickDk);
            break;
        case 8:
            p.Box(-28, -66, 28, 0, brown);
            p.Box(-31, -72, 31, -66, Shade(brown, -0.3));
            p.Windows(-26, -62, 26, -22, 3, 3, glass, 0.5, 0.62);
            // 13.3 is the row pitch of the windows above: 3 rows over the 40 px from -62 to -22.
            // The sill lies 10.4 px below the top of each row.
            for (int r = 0; r < 3; ++r) p.DBox(-24, -62 + r * 13.3 + 10.4, 24, -62 + r * 13.3 + 11.6, sill);
            p.Poly({{-20, 0}, {-4, -18}, {4, -18}, {4, 0}}, Shade(brown, 0.15));
            for (int i = 0; i < 5; ++i) p.DLine(-19 + i * 3.6, -i * 3.6, 4, -i * 3.6, 0.8, Shade(brown, -0.2));
            p.DArch(-2, -30, 10, -18, Hex(0x3A2A22));
            p.DLine(-22, -1, -6, -19, 1.2, iron);
            break;
        // The water tank is drawn before the house, so the wall and the parapet cover the feet of
        // its legs, which reach down to -76.
        case 9:
            p.Line(-24, -76, -24, -84, 2, iron);
            p.Line(-6, -76, -6, -84, 2, iron);
            p.Box(-26, -98, -4, -84, tank);
            p.Poly({{-28, -98}, {-15, -106}, {-2, -98}}, Shade(tank, -0.25));
            p.DLine(-26, -94, -4, -94, 1, iron);
            p.DLine(-26, -88, -4, -88, 1, iron);
            p.Box(-38, -78, 38, 0, brick);
            p.Box(-40, -80, 40, -76, brickDk);
            p.Windows(-34, -74, 34, -8, 4, 5, glass, 0.45, 0.55);
            for (int r = 0; r < 5; ++r) p.DBox(-34, -74 + r * 13.2 + 9.5, 34, -74 + r * 13.2 + 10.5, sill);
            // The fire escape uses the window pitch of 13.2, which is 5 rows over 66 px. The
            // ladders alternate: in even rows they run from x = 6 to 30, in odd rows from 30 back
            // to 6, which makes a zigzag.
            for (int r = 0; r < 4; ++r) {
                double y = -62 + r * 13.2;
                p.DBox(2, y, 34, y + 1.2, iron);
                p.DLine(6 + (r % 2) * 24, y, 30 - (r % 2) * 24, y + 13.2, 1, iron);
            }
            p.DBox(-6, -12, 6, 0, Hex(0x3A2A22));
            break;
        case 10:
            // The two faces share the edge at x = -6, which is also the highest point at -98, and
            // both fall to -86 at the far sides. The darker right face and the light strip drawn
            // last on the shared edge make it read as a corner.
            p.Poly({{-46, 0}, {-6, 0}, {-6, -98}, {-46, -86}}, deco);
            p.Poly({{-6, 0}, {34, 0}, {34, -86}, {-6, -98}}, decoDk);
            for (int r = 0; r < 12; ++r) {
                double y = -8 - r * 7;
                p.Windows(-44, y - 4, -8, y, 5, 1, glass, 0.5, 0.8);
                p.Windows(-4, y - 4, 32, y, 5, 1, Shade(glass, -0.15), 0.5, 0.8);
            }
            p.DPoly({{-46, -86}, {-6, -98}, {-6, -94}, {-46, -82}}, Shade(deco, -0.2));
            p.DPoly({{34, -86}, {-6, -98}, {-6, -94}, {34, -82}}, Shade(decoDk, -0.2));
            p.DBox(-9, -98, -3, 0, Shade(deco, 0.35));
            break;
        case 11:
            p.Line(0, -108, 0, -118, 2, steelDk);
            p.Box(-10, -108, 10, -98, deco);
            p.Box(-20, -98, 20, -80, deco);
            p.Box(-32, -80, 32, -52, deco);
            p.Box(-44, -52, 44, 0, deco);
            // The limit is 1 px beyond the last strip so that the strip at x = 40 is still drawn.
            // The next two loops do the same for the narrower tiers: 11, 8 and 5 strips, all at a
            // pitch of 8 and centred on 0.
            for (double x = -40; x < 41; x += 8) p.DBox(x - 1.6, -48, x + 1.6, -4, glass);
            for (double x = -28; x < 29; x += 8) p.DBox(x - 1.6, -76, x + 1.6, -54, glass);
            for (double x = -16; x < 17; x += 8) p.DBox(x - 1.6, -94, x + 1.6, -82, glass);
            p.DBox(-44, -52, 44, -50, decoDk);
            p.DBox(-32, -80, 32, -78, decoDk);
            p.DBox(-20, -98, 20, -96, decoDk);
            p.DBox(-6, -106, 6, -100, glass);
            p.DBox(-8, -14, 8, 0, Hex(0x3A3226));
            break;
        case 12:
            p.Box(-44, -10, 44, 0, stone);
            p.Box(-26, -44, 26, -10, stone);
            p.Box(-29, -48, 29, -44, Shade(stone, -0.15));
            p.DArch(-14, -38, -4, -18, Shade(stone, -0.2));
            p.DArch(4, -38, 14, -18, Shade(stone, -0.2));
            // The raised arm comes before the robe, so the body covers the shoulder end at (9,
            // -82).
            p.Line(9, -82, 16, -104, 6, liberty);
            p.Body(liberty, [](cairo_t* cr) {
                cairo_move_to(cr, -14, -48);
                cairo_curve_to(cr, -12, -64, -11, -76, -9, -86);
                cairo_line_to(cr, 9, -86);
                cairo_curve_to(cr, 11, -76, 12, -64, 14, -48);
                cairo_close_path(cr);
            });
            p.DLine(-4, -50, -1, -84, 1.2, libertyDk);
            p.DLine(5, -50, 4, -84, 1.2, libertyDk);
            p.Circle(0, -92, 6, liberty);
            for (int i = 0; i < 5; ++i) {
                // Angles of 198, 234, 270, 306 and 342 degrees. With y pointing down these all
                // point upwards, and the middle ray is vertical. The rays run from 4 to 11 px
                // around (0, -94).
                double a = kPi * (1.1 + 0.2 * i);
                p.Line(4 * std::cos(a), -94 + 4 * std::sin(a), 11 * std::cos(a), -94 + 11 * std::sin(a), 1.8,
                       liberty);
            }
            p.Box(-17, -76, -8, -62, libertyDk);
            p.Box(13, -110, 20, -105, libertyDk);
            p.Poly({{12, -110}, {21, -110}, {19, -116}, {16.5, -124}, {14, -116}}, yellow);
            p.DPoly({{14.5, -110}, {18.5, -110}, {16.5, -118}}, Hex(0xFF8A3A));
            break;
        case 13:
            p.Box(-40, -24, 40, 0, steel);
            p.Windows(-38, -22, 38, -2, 8, 2, glass, 0.5, 0.55);
            p.Box(-22, -88, 22, -24, steel);
            p.Windows(-20, -86, 20, -26, 4, 12, glass, 0.42, 0.55);
            p.Poly({{-3, -112}, {0, -132}, {3, -112}}, steel);
            // The crown is built from the top down: the small high arch first, then wider and
            // lower ones, each covering the foot of the one before.
            p.Arch(-10, -116, 10, -100, steel);
            p.Arch(-15, -108, 15, -94, steel);
            p.Arch(-20, -100, 20, -86, steel);
            for (double r : {0.0, 8.0, 14.0}) {
                // One fan of windows per arch. Higher fans have a smaller radius: r = 0, 8 and 14
                // give 18, 13.2 and 9.6, around the heights -88, -96 and -102.
                double hw = 18 - r * 0.6, base = -88 - r;
                for (int i = 0; i < 5; ++i) {
                    double a = kPi * (1.1 + 0.2 * i);
                    // A triangle that points towards the centre of the fan: the tip at 0.6 of the
                    // radius, the two outer corners at 0.9 and 0.06 radians to either side. For r
                    // = 0 the middle one runs from -98.8 up to about -104.2 and is just under 2 px
                    // wide at its outer end.
                    p.DPoly({{hw * 0.6 * std::cos(a), base + hw * 0.6 * std::sin(a)},
                             {hw * 0.9 * std::cos(a - 0.06), base + hw * 0.9 * std::sin(a - 0.06)},
                             {hw * 0.9 * std::cos(a + 0.06), base + hw * 0.9 * std::sin(a + 0.06)}},
                            glass);
                }
            }
            p.DBox(-22, -88, 22, -86, steelDk);
            break;
        case 14:
            p.Line(0, -120, 0, -132, 2, steelDk);
            // The upper tiers overlap by 2 px: each lower box begins 2 px above the foot of the
            // one before and is drawn over it, so no seam shows between them. The broad base
            // starts exactly at the foot of the shaft.
            p.Box(-4, -122, 4, -110, deco);
            p.Box(-9, -112, 9, -102, deco);
            p.Box(-15, -104, 15, -94, deco);
            p.Box(-24, -96, 24, -80, deco);
            p.Box(-30, -82, 30, -24, deco);
            p.Box(-50, -24, 50, 0, decoDk);
            for (double x = -26; x < 27; x += 6.5) p.DBox(x - 1.4, -78, x + 1.4, -26, glass);
            for (double x = -20; x < 21; x += 6.5) p.DBox(x - 1.4, -92, x + 1.4, -82, glass);
            for (double x = -11; x < 12; x += 5.5) p.DBox(x - 1.2, -101, x + 1.2, -96, glass);
            p.DBox(-5, -110, 5, -104, lit);
            p.Windows(-48, -22, 48, -2, 10, 2, glass, 0.5, 0.55);
            p.DBox(-30, -82, 30, -80, Shade(deco, -0.2));
            p.DBox(-24, -96, 24, -94, Shade(deco, -0.2));
            break;
    }
}

// ------------------------------------------------------------ Dodge City

void Dodge(Painter& p, int level) {
    const Color wood = Hex(0xB07840), woodDk = Hex(0x7A4E2B), woodLt = Hex(0xCF9A5E), red = Hex(0xA8402E);
    const Color cream = Hex(0xEBDDB8), sign = Hex(0xF2D27A), tin = Hex(0x8C9096), green = Hex(0x6E9B4A);
    const Color brick = Hex(0xB35A3A), white = Hex(0xF1EBDD), dark = Hex(0x3B2A1E), glass = Hex(0x4F5D70);
    // Draws only the joints inside the box: it begins one step below the top and stops 0.5 px
    // before the bottom, so no line falls on the lower edge. From -30 to 0 in steps of 5 the lines
    // are at -25 to -5. step must be above 0 or the loop would not end.
    auto planks = [&](double x0, double y0, double x1, double y1, double step, Color c) {
        for (double y = y0 + step; y < y1 - 0.5; y += step) p.DLine(x0, y, x1, y, 0.8, c);
    };
    // A roof board 4 px thick with five posts a quarter of the width apart, standing on the ground
    // at 0 whatever y is. x1 must be greater than x0: with equal values the step would be 0 and
    // the loop would not end. The slack of 0.1 keeps the last post in spite of rounding.
    auto porch = [&](double x0, double x1, double y, Color roofC) {
        p.Poly({{x0 - 3, y}, {x1 + 3, y}, {x1 + 3, y + 4}, {x0 - 3, y + 4}}, roofC);
        for (double x = x0; x <= x1 + 0.1; x += (x1 - x0) / 4) p.Box(x - 1.3, y + 4, x + 1.3, 0, woodDk);
    };
    switch (level) {
        case 7:
            p.Box(-28, -30, 28, 0, woodLt);
            p.Poly({{-32, -30}, {0, -48}, {32, -30}}, red);
            planks(-28, -30, 28, 0, 5, Shade(woodLt, -0.2));
            p.DBox(-6, -20, 6, 0, dark);
            p.DBox(-22, -22, -12, -12, glass);
            p.DBox(12, -22, 22, -12, glass);
            porch(-28, 28, -24, woodDk);
            p.Box(34, -12, 44, 0, wood);
            p.DLine(34, -8, 44, -8, 1, woodDk);
            p.DLine(34, -4, 44, -4, 1, woodDk);
            p.Poly({{-46, 0}, {-46, -20}, {-42, -20}, {-42, -10}, {-38, -10}, {-38, -16}, {-35, -16}, {-35, -6},
                    {-42, -6}, {-42, 0}},
                   green);
            break;
        case 8:
            // Wall and stepped top are one polygon, so the false front has a single continuous
            // edge and no line where the raised middle part begins.
            p.Poly({{-36, 0}, {36, 0}, {36, -56}, {22, -56}, {22, -62}, {-22, -62}, {-22, -56}, {-36, -56}}, wood);
            planks(-36, -56, 36, 0, 5.5, Shade(wood, -0.2));
            p.Box(-26, -54, 26, -42, cream);
            p.DBox(-22, -50, 22, -46, red);
            p.Windows(-32, -38, 32, -26, 3, 1, glass, 0.5, 0.8);
            porch(-36, 36, -24, woodDk);
            // Drawn after the porch, because the middle one of the five posts stands at x = 0 and
            // would otherwise cross the doorway. The door in level 9 follows its porch for the
            // same reason.
            p.DBox(-9, -18, 9, 0, dark);
            p.DPoly({{-9, -16}, {-1, -14}, {-1, -4}, {-9, -6}}, woodLt);
            p.DPoly({{9, -16}, {1, -14}, {1, -4}, {9, -6}}, woodLt);
            p.Box(26, -10, 34, 0, woodDk);
            break;
        case 9:
            p.Box(-44, -70, 44, 0, cream);
            planks(-44, -70, 44, 0, 6, Shade(cream, -0.12));
            p.Box(-46, -76, 46, -70, red);
            p.Box(-24, -84, 24, -74, red);
            p.DBox(-20, -81, 20, -77, sign);
            p.Windows(-40, -66, 40, -42, 4, 1, glass, 0.45, 0.7);
            porch(-44, 44, -40, woodDk);
            p.DBox(-44, -34, 44, -33, woodDk);
            for (double x = -42; x < 43; x += 4) p.DLine(x, -40, x, -34, 0.8, woodDk);
            p.Windows(-40, -28, 40, -4, 4, 1, glass, 0.45, 0.8);
            p.DBox(-7, -20, 7, 0, dark);
            break;
        case 10:
            p.Box(-38, -72, 38, 0, brick);
            p.Poly({{-40, -72}, {0, -90}, {40, -72}}, Shade(brick, -0.15));
            p.DPoly({{-30, -74}, {0, -86}, {30, -74}}, Shade(brick, 0.15));
            p.DCircle(0, -79, 4, cream);
            p.DLine(0, -79, 0, -81.5, 0.8, dark);
            p.DLine(0, -79, 2, -79, 0.8, dark);
            p.Box(-38, -72, -32, 0, cream);
            p.Box(32, -72, 38, 0, cream);
            p.Box(-30, -66, 30, -58, sign);
            p.DBox(-26, -63, 26, -61, woodDk);
            for (double x : {-18.0, 0.0, 18.0}) p.DArch(x - 6, -52, x + 6, -30, glass);
            p.DArch(-8, -24, 8, 0, dark);
            p.DArch(-24, -24, -14, -6, glass);
            p.DArch(14, -24, 24, -6, glass);
            p.Box(-40, -28, 40, -25, cream);
            break;
        case 11:
            // The steeple stands behind the nave: its foot is at -46, and the gable drawn later,
            // with its peak at -64, covers the lower part of it.
            p.Box(-10, -78, 10, -46, white);
            p.Poly({{-13, -78}, {0, -106}, {13, -78}}, red);
            p.Line(0, -106, 0, -114, 1.8, woodDk);
            p.Line(-4, -110, 4, -110, 1.8, woodDk);
            p.DArch(-5, -72, 5, -58, dark);
            p.Box(-30, -46, 30, 0, white);
            p.Poly({{-34, -44}, {0, -64}, {34, -44}}, red);
            planks(-30, -44, 30, 0, 6, Shade(white, -0.1));
            p.DCircle(0, -52, 4, sign);
            p.DArch(-7, -24, 7, 0, woodDk);
            p.DArch(-24, -34, -16, -14, glass);
            p.DArch(16, -34, 24, -14, glass);
            break;
        case 12: {
            p.Poly({{-58, 0}, {-58, -36}, {-48, -50}, {-22, -50}, {-12, -36}, {-12, 0}}, red);
            p.DPoly({{-58, -36}, {-48, -50}, {-22, -50}, {-12, -36}, {-14, -36}, {-23, -47}, {-47, -47},
                     {-56, -36}},
                    white);
            p.DBox(-46, -22, -24, 0, Shade(red, -0.25));
            p.DLine(-46, -22, -24, 0, 1.5, white);
            p.DLine(-24, -22, -46, 0, 1.5, white);
            p.DBox(-40, -40, -30, -32, white);
            p.Line(16, 0, 32, -92, 2.5, tin);
            p.Line(56, 0, 40, -92, 2.5, tin);
            for (int i = 0; i < 4; ++i) {
                double y0 = -i * 23, y1 = y0 - 23;
                // Half the distance between the legs at a given height, centred on x = 36. It
                // falls from 20 at the ground to 4 at -92, the same slope as the two leg lines
                // above: at -23 both give 16. If the legs move, this formula must follow, or the
                // braces will miss them.
                double a0 = 20 * (1 + y0 / 92.0) * 0.8 + 4, a1 = 20 * (1 + y1 / 92.0) * 0.8 + 4;
                p.DLine(36 - a0, y0, 36 + a1, y1, 1, Shade(tin, -0.3));
                p.DLine(36 + a0, y0, 36 - a1, y1, 1, Shade(tin, -0.3));
            }
            for (int i = 0; i < 12; ++i) {
                // Twelve blades, 30 degrees apart, in two alternating colours. They start 4 px
                // from the centre, where the hub disc drawn next covers their inner ends.
                double a = i * kPi / 6;
                p.Line(36 + 4 * std::cos(a), -98 + 4 * std::sin(a), 36 + 17 * std::cos(a), -98 + 17 * std::sin(a),
                       4, (i % 2) ? cream : tin);
            }
            p.Circle(36, -98, 4, woodDk);
            p.Poly({{38, -100}, {62, -100}, {66, -108}, {58, -96}, {38, -96}}, red);
            p.Box(0, -10, 12, 0, wood);
            break;
        }
        case 13:
            p.Box(-54, -58, -24, 0, wood);
            p.Poly({{-56, -58}, {-39, -68}, {-22, -58}}, woodDk);
            planks(-54, -58, -24, 0, 6, Shade(wood, -0.2));
            p.Box(24, -72, 50, 0, tin);
            p.DBox(24, -72, 50, -68, Shade(tin, -0.2));
            Mullions(p, 24, -68, 50, 0, 4, Shade(tin, -0.15), 1);
            p.Line(24, -62, 10, -108, 3, woodDk);
            p.Box(-24, -112, 24, 0, Hex(0xC7C1B3));
            Mullions(p, -24, -112, 24, -4, 4, Shade(Hex(0xC7C1B3), -0.12), 1);
            p.Box(-16, -124, 16, -112, Hex(0xC7C1B3));
            p.Poly({{-18, -124}, {0, -132}, {18, -124}}, red);
            p.DBox(-24, -100, 24, -88, red);
            p.DBox(-18, -96, 18, -92, cream);
            p.DBox(-6, -120, 6, -115, glass);
            p.DBox(-7, -14, 7, 0, dark);
            break;
        case 14:
            p.Box(-50, -26, -10, 0, cream);
            p.Poly({{-54, -26}, {-30, -38}, {-6, -26}}, red);
            p.DBox(-44, -18, -36, -6, glass);
            p.DBox(-26, -18, -18, 0, dark);
            // The outer legs lean in to 70 percent of their x at -80, from 34 to 23.8, the inner
            // ones only to 90 percent. The brace formula below contains the same 0.3 of 34, so
            // that its lines end on the outer legs.
            for (double x : {-34.0, 34.0}) p.Line(x, 0, x * 0.7, -80, 4, woodDk);
            for (double x : {-14.0, 14.0}) p.Line(x, 0, x * 0.9, -80, 3.5, woodDk);
            for (int i = 0; i < 3; ++i) {
                // Three sections of 26.6 px fill the 80 px height of the legs. Each gets an X and
                // a crossbar at its top.
                double y0 = -i * 26.6, y1 = y0 - 26.6;
                double a0 = 34 + (-34 * 0.3) * (-y0 / 80), a1 = 34 + (-34 * 0.3) * (-y1 / 80);
                p.DLine(-a0, y0, a1, y1, 1.4, woodDk);
                p.DLine(a0, y0, -a1, y1, 1.4, woodDk);
                p.DLine(-a1, y1, a1, y1, 1.4, woodDk);
            }
            p.Box(-34, -110, 34, -78, wood);
            for (double x = -30; x < 31; x += 6) p.DLine(x, -110, x, -78, 0.8, Shade(wood, -0.18));
            p.DBox(-34, -104, 34, -102, dark);
            p.DBox(-34, -86, 34, -84, dark);
            p.Body(sign, [](cairo_t* cr) { StarPath(cr, 0, -94, 8, 3.4, 5); });
            p.Poly({{-38, -110}, {0, -128}, {38, -110}}, red);
            p.Line(0, -128, 0, -132, 2, dark);
            // The platform comes last: it spans -80 to -76 and hides both the heads of the legs
            // and the foot of the tank at -78.
            p.Box(-36, -80, 36, -76, woodDk);
            break;
    }
}

// ------------------------------------------------------------ Cairo

void Cairo(Painter& p, int level) {
    const Color sand = Hex(0xE3C08A), sandDk = Hex(0xC99E62), sandLt = Hex(0xF2DCAE), plaster = Hex(0xEFE2C8);
    const Color teal = Hex(0x2F8F8C), tealDk = Hex(0x1F6B6A), wood = Hex(0x8A5A36), leaf = Hex(0x4E8A43);
    const Color trunk = Hex(0x8A6A3A), red = Hex(0xB5523A), gold = Hex(0xE0B04A), lead = Hex(0x8E9AAE);
    const Color dark = Hex(0x4A3426), tower = Hex(0xD6C6A8);
    switch (level) {
        case 7:
            Palm(p, 34, 0, 44, leaf, trunk);
            p.Box(-32, -36, 26, 0, sand);
            p.Box(-34, -40, 28, -36, sandDk);
            p.DArch(-10, -22, 2, 0, teal);
            p.DBox(-26, -28, -18, -20, dark);
            p.DBox(10, -28, 18, -20, dark);
            p.Box(-24, -46, -14, -40, sandDk);
            break;
        case 8:
            p.Box(-34, -60, 34, 0, plaster);
            p.Box(-36, -63, 36, -59, sandDk);
            p.Line(-28, -63, -28, -72, 1.5, wood);
            p.Line(28, -63, 28, -72, 1.5, wood);
            p.Line(-30, -72, 30, -72, 1.5, wood);
            p.Box(-18, -56, 18, -30, wood);
            Grille(p, -15, -53, 15, -33, 6, 4, Shade(wood, 0.25), wood);
            p.Box(-20, -30, 20, -27, Shade(wood, -0.2));
            p.DArch(-6, -20, 6, 0, teal);
            p.DArch(-28, -22, -20, -8, dark);
            p.DArch(20, -22, 28, -8, dark);
            break;
        case 9:
            p.Dome(0, -50, 18, 20, sandLt);
            p.Line(0, -70, 0, -76, 1.5, gold);
            p.Box(-10, -54, 10, -48, sandDk);
            p.Box(-52, -50, 52, 0, sand);
            p.Box(-54, -52, 54, -48, sandDk);
            p.Windows(-50, -44, 50, -30, 6, 1, dark, 0.4, 0.8);
            {
                // One colour per stall, so the array needs as many entries as the loop has turns.
                // The extra braces around it give the array a scope of its own, which lets the
                // later case labels be reached without passing its initialisation.
                const Color awn[] = {red, teal, gold, red};
                for (int i = 0; i < 4; ++i) {
                    // Stalls every 26 px from -39 to 39. An awning 20 px wide with a drop of 6
                    // flares by 2.1 px on each side, so neighbouring hems stay 1.8 px apart before
                    // their scallops are added.
                    double x = -39 + i * 26;
                    p.DArch(x - 10, -26, x + 10, 0, Hex(0x6B4A32));
                    Awning(p, x - 10, x + 10, -18, 6, awn[i], sandLt, 4);
                }
            }
            break;
        case 10:
            // Tower, dome and hall are drawn from back to front. The hall and its cornice come
            // last and cover the foot of the dome's drum, which reaches down to -40.
            p.Box(30, -88, 38, 0, plaster);
            p.Box(28, -70, 40, -66, sandDk);
            p.Box(31, -94, 37, -88, plaster);
            p.Poly({{30, -94}, {34, -104}, {38, -94}}, teal);
            p.Box(-20, -48, 20, -40, plaster);
            p.Body(sandLt, [](cairo_t* cr) {
                cairo_move_to(cr, -22, -48);
                cairo_curve_to(cr, -22, -66, -8, -72, 0, -80);
                cairo_curve_to(cr, 8, -72, 22, -66, 22, -48);
                cairo_close_path(cr);
            });
            p.Line(0, -80, 0, -86, 1.5, gold);
            p.DCircle(0, -88, 1.8, gold);
            p.Box(-46, -42, 30, 0, plaster);
            p.Box(-48, -44, 32, -40, sandDk);
            // The spacing is uneven on purpose of layout: the windows leave out the place around x
            // = -8, where the door of the next line spans -12 to -4.
            for (double x : {-34.0, -18.0, 2.0, 18.0}) p.DArch(x - 4, -32, x + 4, -16, teal);
            p.DArch(-12, -24, -4, 0, tealDk);
            break;
        case 11:
            for (double x : {-48.0, 48.0}) {
                p.Box(x - 3, -104, x + 3, 0, plaster);
                p.Box(x - 4.5, -80, x + 4.5, -77, sandDk);
                p.Box(x - 4.5, -58, x + 4.5, -55, sandDk);
                p.Poly({{x - 3.5, -104}, {x, -116}, {x + 3.5, -104}}, lead);
            }
            p.Box(-28, -46, 28, -36, plaster);
            p.Windows(-26, -45, 26, -38, 7, 1, dark, 0.35, 0.8);
            p.Dome(0, -46, 30, 30, lead);
            p.Box(-4, -80, 4, -74, lead);
            p.Dome(0, -80, 4, 5, lead);
            p.Line(0, -84, 0, -90, 1.5, gold);
            // The side domes follow the large one and overlap its flanks. Their feet at -34 lie on
            // the top edge of the hall, which is drawn after them.
            p.Dome(-28, -34, 16, 14, lead);
            p.Dome(28, -34, 16, 14, lead);
            p.Box(-56, -34, 56, 0, plaster);
            p.Windows(-52, -28, 52, -8, 8, 1, dark, 0.35, 0.8);
            p.DBox(-56, -34, 56, -31, sandDk);
            p.DArch(-10, -22, 10, 0, tealDk);
            break;
        case 12:
            // Both halves come from one description, mirrored by the sign s. For s = -1 the x
            // values of the Box call arrive in falling order, -14.5 and then -55, so that call
            // depends on Box taking its corners in either order.
            for (double s : {-1.0, 1.0}) {
                p.Poly({{s * 60, 0}, {s * 12, 0}, {s * 15, -66}, {s * 54, -66}}, sand);
                p.Box(s * 14.5, -70, s * 55, -66, sandDk);
                for (int r = 0; r < 5; ++r) {
                    double y = -56 + r * 10;
                    for (int c = 0; c < 4; ++c) {
                        double x = s * (20 + c * 8);
                        p.DBox(x - 2, y, x + 2, y + 5, sandDk);
                    }
                }
            }
            p.Box(-13, -50, 13, 0, sandDk);
            p.DBox(-8, -44, 8, 0, dark);
            p.Box(-9, -8, 9, 0, sandLt);
            p.Poly({{-6, -8}, {6, -8}, {4, -108}, {-4, -108}}, sandLt);
            p.Poly({{-4, -108}, {0, -118}, {4, -108}}, gold);
            for (int i = 0; i < 6; ++i) {
                double y = -92 + i * 13;
                p.DBox(-1.5, y, 1.5, y + 2, sandDk);
                p.DCircle(0, y + 6, 1.3, sandDk);
            }
            break;
        case 13: {
            p.Box(-40, -14, 40, 0, plaster);
            p.Windows(-36, -12, 36, -2, 6, 1, teal, 0.5, 0.7);
            // The shaft is narrowest in the middle: 14 at the base, 10 at -60 and 11 again at -96,
            // where the flared head takes over.
            Profile prof{{{14, -14}, {10, -60}, {11, -96}}};
            TaperBody(p, prof, tower);
            if (p.pass() == Pass::Normal) {
                for (int r = 0; r < 10; ++r) {
                    // Ten rows of 8.2 px cover the shaft exactly, from -14 to -96. Each diamond is
                    // as high as its row, so the tips of one row touch the height where the next
                    // begins.
                    double y0 = -14 - r * 8.2, y1 = y0 - 8.2;
                    for (int c = 0; c < 3; ++c) {
                        double hw = prof.HalfWidth(y0 - 4);
                        // Every second row is shifted by half a pitch so that the diamonds
                        // interlock. The pitch is the width divided by 3.4 instead of 3: with 3,
                        // the last diamond of a shifted row would have its centre right on the
                        // edge of the shaft, while with 3.4 it is at about 0.76 of the half width.
                        double x = -hw + (c + 0.5 + (r % 2) * 0.5) * (2 * hw / 3.4);
                        p.DPoly({{x, y0}, {x + 3, y0 - 4.1}, {x, y1}, {x - 3, y0 - 4.1}}, Shade(tower, -0.25));
                    }
                }
            }
            p.Poly({{-11, -96}, {11, -96}, {17, -106}, {-17, -106}}, Shade(tower, 0.1));
            p.Box(-15, -116, 15, -106, tower);
            p.DBox(-15, -113, 15, -109, tealDk);
            p.Poly({{-16, -116}, {16, -116}, {10, -120}, {-10, -120}}, teal);
            p.Line(0, -120, 0, -130, 2, Hex(0x9A8E7A));
            break;
        }
        case 14:
            p.Poly({{-2, 0}, {76, 0}, {40, -58}}, sandDk);
            p.DPoly({{40, -58}, {76, 0}, {50, 0}}, Shade(sandDk, -0.15));
            p.Poly({{-68, 0}, {58, 0}, {-4, -124}}, sand);
            p.DPoly({{-4, -124}, {58, 0}, {10, 0}}, Shade(sand, -0.16));
            for (int i = 1; i < 12; ++i) {
                // t is the share of the height, 0 at the ground and 1 at the tip at -124. xl and
                // xr follow the two sides of the front pyramid: at y = -110 they are about -11.2
                // and 3. The numbers repeat the corners of the polygon above and must change with
                // it.
                double y = -i * 10.0, t = y / -124.0;
                double xl = -68 + 64 * t, xr = 58 - 62 * t;
                p.DLine(xl + 1, y, xr - 1, y, 0.8, Shade(sand, -0.22));
            }
            // The lower corners are the points where the sides of the pyramid pass y = -115, so
            // the cap continues its slopes.
            p.Poly({{-8.5, -115}, {0.5, -115}, {-4, -124}}, gold);
            p.Box(-66, -10, -38, 0, sandDk);
            p.Poly({{-40, -10}, {-40, -22}, {-34, -24}, {-29, -20}, {-29, -6}, {-38, -6}}, sandDk);
            p.DBox(-38, -20, -32, -17, tealDk);
            p.DLine(-66, -4, -40, -4, 1, Shade(sandDk, -0.25));
            Palm(p, 62, 0, 34, leaf, trunk);
            break;
    }
}

// ------------------------------------------------------------ Hong Kong

void HongKong(Painter& p, int level) {
    const Color glassDk = Hex(0x2F4A66), glass = Hex(0x4A7BA6), glassLt = Hex(0x9CCCEB), concrete = Hex(0xBFC3CE);
    const Color pinkWall = Hex(0xE8B4A0), mint = Hex(0xA8D8C4), butter = Hex(0xF0D890), lilac = Hex(0xC4B4E0);
    const Color pink = Hex(0xFF4FA3), cyan = Hex(0x39E4F2), nred = Hex(0xFF4D4D), yellow = Hex(0xFFD84A);
    const Color red = Hex(0xC8302E), gold = Hex(0xDDAE4A), steel = Hex(0x9AA3B0), green = Hex(0x3F8F6A);
    const Color dark = Hex(0x2A2F3C), lit = Hex(0xFFE7A0);
    // Fixes the fill of the window grids in one place, so the tower blocks that use it share the
    // same proportions.
    auto tiny = [&](double x0, double y0, double x1, double y1, int cols, int rows, Color c) {
        p.Windows(x0, y0, x1, y1, cols, rows, c, 0.6, 0.5);
    };
    switch (level) {
        case 7:
            p.Box(-24, -46, 24, -32, pink);
            p.DBox(-21, -43, 21, -35, dark);
            p.DBox(-18, -41, 18, -37, cyan);
            p.Line(-16, -32, -16, -28, 1.5, steel);
            p.Line(16, -32, 16, -28, 1.5, steel);
            p.Box(-32, -22, 32, 0, green);
            p.DBox(-28, -18, 28, -10, lit);
            p.DBox(-32, -6, 32, -4, Shade(green, -0.3));
            Awning(p, -36, 36, -28, 7, red, Hex(0xF4E4C8), 8);
            p.Ellipse(40, -18, 4.5, 6, nred);
            p.DBox(37, -19, 43, -17, yellow);
            p.Box(-44, -8, -38, 0, Hex(0xE85A3A));
            p.Box(38, -8, 44, 0, Hex(0xE85A3A));
            break;
        case 8:
            p.Box(-30, -74, 30, 0, pinkWall);
            for (int f = 0; f < 4; ++f) {
                // Four balconies at a pitch of 14 px: a dark recess of 9 px, a light parapet of
                // 1.5 px below it and windows inside the recess. The last parapet ends at -17.5,
                // just above the shutter at -16.
                double y = -70 + f * 14;
                p.DBox(-26, y, 26, y + 9, Shade(pinkWall, -0.3));
                p.DBox(-26, y + 9, 26, y + 10.5, Shade(pinkWall, 0.3));
                p.Windows(-26, y + 1, 26, y + 8, 3, 1, glassDk, 0.6, 0.8);
            }
            p.DBox(-26, -16, 26, 0, Hex(0x5E6678));
            for (int i = 1; i < 8; ++i) p.DLine(-26, -16 + i * 2, 26, -16 + i * 2, 0.6, Hex(0x7D8597));
            p.Box(-46, -66, -32, -22, nred);
            for (int i = 0; i < 4; ++i) p.DBox(-43, -62 + i * 10, -35, -55 + i * 10, Shade(nred, 0.6));
            p.Line(-32, -60, -30, -60, 1.5, steel);
            p.Box(30, -52, 48, -42, cyan);
            p.DBox(33, -49, 45, -45, Shade(cyan, 0.6));
            p.Box(30, -32, 44, -24, yellow);
            p.DBox(33, -30, 41, -26, Shade(yellow, -0.35));
            break;
        case 9:
            p.Box(-52, -40, -18, 0, lilac);
            tiny(-50, -36, -20, -14, 3, 3, glassDk);
            p.Box(-56, -30, -48, -10, pink);
            p.Box(-20, -88, 20, 0, mint);
            p.Box(-22, -92, 22, -88, Shade(mint, -0.25));
            p.Box(-10, -100, 6, -92, concrete);
            p.Line(12, -92, 12, -104, 1.5, steel);
            tiny(-18, -86, 18, -10, 4, 12, glassDk);
            for (int r = 0; r < 6; ++r) p.DBox(14, -82 + r * 12, 18, -79 + r * 12, Hex(0xF4F4F4));
            p.Box(20, -60, 34, -50, nred);
            p.DBox(23, -57, 31, -53, Shade(nred, 0.6));
            p.Box(20, -30, 36, -20, cyan);
            p.DBox(-18, -8, 18, 0, lit);
            break;
        case 10:
            p.Box(2, -92, 50, 0, butter);
            tiny(4, -88, 48, -14, 6, 14, Hex(0x5E6678));
            p.Box(-50, -98, 0, 0, Hex(0x9FC6E0));
            tiny(-48, -94, -2, -14, 6, 15, Hex(0x3D5670));
            for (int r = 0; r < 7; ++r) p.DBox(-46, -90 + r * 11, -4, -89 + r * 11, Hex(0xF4F4F4));
            p.Box(-58, -40, -48, -18, pink);
            p.Box(48, -52, 60, -40, cyan);
            p.Box(-50, -14, 50, 0, dark);
            p.DBox(-46, -11, -4, -3, nred);
            p.DBox(4, -11, 46, -3, yellow);
            break;
        case 11:
            p.Box(-34, -96, 34, 0, glassLt);
            Mullions(p, -34, -96, 34, 0, 10, Shade(glassLt, -0.2), 0.8);
            // Three equal sections of 30 px, each with a steel belt of 5 px and two triangles
            // hanging from it. Drawn after the mullions so that the steel lies over the glass
            // lines.
            for (double y : {-96.0, -66.0, -36.0}) {
                p.DBox(-34, y, 34, y + 5, steel);
                p.DPoly({{-30, y + 5}, {-4, y + 5}, {-17, y + 20}}, Hex(0x6E7888));
                p.DPoly({{4, y + 5}, {30, y + 5}, {17, y + 20}}, Hex(0x6E7888));
            }
            p.Box(-38, -100, -30, 0, steel);
            p.Box(30, -100, 38, 0, steel);
            p.Box(-4, -106, 4, -96, steel);
            p.Line(-34, -100, -34, -108, 2, steel);
            p.Line(34, -100, 34, -108, 2, steel);
            p.DBox(-30, -10, 30, 0, dark);
            break;
        case 12:
            p.Box(24, -66, 54, 0, glass);
            Mullions(p, 24, -66, 54, 0, 5, Shade(glass, 0.25));
            Floors(p, 24, -66, 54, 0, 10, Shade(glass, -0.2));
            p.Box(-24, -98, 24, 0, gold);
            Mullions(p, -24, -98, 24, 0, 6, Shade(gold, -0.22), 1);
            Floors(p, -24, -98, 24, 0, 16, Shade(gold, -0.22), 0.8);
            // Half transparent on purpose of effect: the mullions and floor lines below still show
            // through the shaded side, so it has to come after them.
            p.DPoly({{4, -98}, {24, -98}, {24, 0}, {4, 0}}, WithAlpha(Shade(gold, -0.15), 0.6));
            p.Poly({{-24, -98}, {0, -110}, {24, -98}}, gold);
            for (int i = 0; i < 3; ++i) p.DLine(-20 + i * 2, -98 - 2.5 - i * 3, 20 - i * 2, -98 - 2.5 - i * 3, 1.4,
                                                (i % 2) ? cyan : pink);
            p.Line(0, -110, 0, -116, 2, steel);
            break;
        case 13:
            p.Poly({{-26, 0}, {26, 0}, {26, -84}, {6, -116}, {-6, -104}, {-26, -72}}, glass);
            // The lighter right face begins at x = 0. Its corner (0, -110) is the middle of the
            // slanted roof edge from (6, -116) to (-6, -104) and must stay on that edge.
            p.DPoly({{0, 0}, {26, 0}, {26, -84}, {6, -116}, {0, -110}}, Shade(glass, 0.2));
            p.Line(6, -116, 6, -130, 2, steel);
            p.Line(-6, -104, -6, -124, 2, steel);
            if (p.pass() == Pass::Normal) {
                const Color tr = Hex(0xE8EEF6);
                // Three stacked sections of 28 px, each an X with a crossbar on top. The X stops 1
                // px short at both ends so that its strokes do not run into the crossbars.
                for (double y : {0.0, -28.0, -56.0}) {
                    p.DLine(-24, y - 1, 24, y - 27, 1.8, tr);
                    p.DLine(24, y - 1, -24, y - 27, 1.8, tr);
                    p.DLine(-24, y - 28, 24, y - 28, 1.8, tr);
                }
                p.DLine(-25, -1, -25, -72, 1.8, tr);
                p.DLine(25, -1, 25, -84, 1.8, tr);
                p.DLine(0, -1, 0, -110, 1.2, tr);
                p.DLine(-24, -72, 0, -110, 1.8, tr);
                p.DLine(24, -84, 6, -114, 1.8, tr);
                p.DLine(24, -84, -24, -72, 1.8, tr);
            }
            break;
        case 14:
            p.Box(-58, -18, 58, 0, glassDk);
            Mullions(p, -58, -18, 58, 0, 14, Shade(glassDk, 0.3));
            p.Box(-22, -112, 22, -16, glassLt);
            p.DPoly({{4, -112}, {22, -112}, {22, -16}, {4, -16}}, Shade(glassLt, -0.14));
            for (double x = -18; x < 19; x += 4.5) p.DLine(x, -110, x, -18, 0.8, Shade(glassLt, -0.3));
            p.DBox(-22, -64, 22, -61, Shade(glassLt, -0.3));
            p.Box(-18, -120, 18, -112, glassLt);
            p.Box(-14, -126, 14, -120, glassLt);
            // A crown of five teeth in one polygon, peaks at -132 and valleys at -126. The valleys
            // lie on the top edge of the box below, so the teeth seem to grow out of it.
            p.Poly({{-14, -126}, {-12, -132}, {-9, -126}, {-6, -132}, {-3, -126}, {0, -132}, {3, -126}, {6, -132},
                    {9, -126}, {12, -132}, {14, -126}},
                   glassLt);
            p.DLine(-18, -116, 18, -116, 1.5, cyan);
            break;
    }
}

// ------------------------------------------------------------ New City

void NewCity(Painter& p, int level) {
    const Color white = Hex(0xEEF3FA), shade = Hex(0xC6D3E6), cyan = Hex(0x46E0F0), cyanDk = Hex(0x1FA7C6);
    const Color violet = Hex(0x9B7BF0), violetDk = Hex(0x6B55C8), glass = Hex(0x8ED8F4), pink = Hex(0xFF6FC8);
    const Color steel = Hex(0xA9B8CC), plant = Hex(0x5FD39A);
    // An elliptical hoop centred on (cx, cy). t is its thickness at the left and right ends and
    // must be smaller than rx: with t = rx the inner scale would be 0, which puts the cairo
    // context into an error state and makes RunJob report the sprite as failed.
    auto ring = [&](double cx, double cy, double rx, double ry, double t, Color c) {
        p.Body(c, [&](cairo_t* cr) {
            // Both ellipses run in the same direction, so only the even-odd rule leaves the middle
            // open. It is set before the first cairo_save because cairo_restore would bring back
            // the earlier rule along with the matrix.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            // Starts the arc without a connecting line from the last point; otherwise a line would
            // join the outer and inner ellipse.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // The inner ellipse is a smaller copy with the same proportions. For rx = 34, ry = 9
            // and t = 4 it is 30 by about 7.9, so the hoop is 4 px thick at the sides and only
            // about 1 px at the front and back, like a ring seen at a flat angle.
            cairo_scale(cr, rx - t, ry - t * ry / rx);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
        });
    };
    switch (level) {
        case 7:
            p.Line(-18, -18, -24, 0, 3, steel);
            p.Line(18, -18, 24, 0, 3, steel);
            p.Body(white, [](cairo_t* cr) { RoundRectPath(cr, -32, -48, 64, 32, 15); });
            p.Detail(shade, [](cairo_t* cr) { RoundRectPath(cr, -32, -26, 64, 10, 5); });
            p.DCircle(-12, -33, 8, cyanDk);
            p.DCircle(-12, -33, 6, glass);
            p.DCircle(-14, -35, 2, white);
            p.Detail(violet, [](cairo_t* cr) { RoundRectPath(cr, 6, -42, 14, 22, 5); });
            p.Line(20, -48, 26, -58, 1.5, steel);
            p.Circle(26, -59, 2.5, pink);
            p.DBox(-28, -21, 28, -19.5, cyan);
            break;
        case 8:
            p.Box(-46, -10, 46, 0, white);
            p.DBox(-46, -4, 46, -2.5, cyan);
            p.Dome(0, -10, 40, 50, glass);
            // A highlight shaped as a piece of a ring: out along radius 34, then back along radius
            // 29 with the negative arc. The angles from 1.15 pi to 1.42 pi lie at the upper left.
            p.Detail(WithAlpha(white, 0.55), [](cairo_t* cr) {
                cairo_arc(cr, 0, -10, 34, kPi * 1.15, kPi * 1.42);
                cairo_arc_negative(cr, 0, -10, 29, kPi * 1.42, kPi * 1.15);
                cairo_close_path(cr);
            });
            for (int i = 1; i < 4; ++i) {
                double a = kPi + i * kPi / 4;
                // The ribs end on the dome's outline, which is why the factors 40 and 50 repeat
                // the radii of the Dome call above.
                p.DLine(0, -10, 40 * std::cos(a) * 0.999, -10 + 50 * std::sin(a), 0.8, cyanDk);
            }
            for (double ry : {22.0, 38.0}) {
                // The scale turns the half circle into a half ellipse. It is undone inside the
                // lambda, which leaves the points where they are but keeps a later stroke from
                // being stretched by 40 and ry.
                p.DetailStroke(cyanDk, 0.8, [ry](cairo_t* cr) {
                    cairo_save(cr);
                    cairo_translate(cr, 0, -10);
                    cairo_scale(cr, 40, ry);
                    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
                    cairo_restore(cr);
                });
            }
            p.DCircle(14, -20, 7, plant);
            p.DCircle(22, -16, 5, Shade(plant, -0.15));
            p.DArch(-12, -30, 4, -10, violetDk);
            break;
        case 9:
            p.Dome(0, 0, 26, 14, white);
            p.Box(-7, -82, 7, -8, white);
            p.DBox(1, -82, 7, -8, shade);
            p.Ellipse(0, -48, 34, 8, white);
            // Shades the lower half of the disc: with y pointing down the arc from 0 to pi is the
            // near, lower edge. It repeats the centre and radii of the ellipse above, so the edges
            // coincide.
            p.Detail(shade, [](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, 0, -48);
                cairo_scale(cr, 34, 8);
                cairo_arc(cr, 0, 0, 1, 0, kPi);
                cairo_restore(cr);
                cairo_close_path(cr);
            });
            p.DBox(-30, -49, 30, -47, cyan);
            p.Ellipse(0, -76, 24, 7, white);
            p.DBox(-20, -77, 20, -75, violet);
            p.Dome(0, -82, 10, 9, glass);
            p.Line(0, -91, 0, -100, 1.5, steel);
            p.Circle(0, -101, 2.5, pink);
            p.DBox(-22, -4, 22, -2, cyan);
            break;
        case 10:
            p.Box(-32, -34, 32, -28, steel);
            p.DBox(-32, -32, 32, -30, cyan);
            p.Dome(-36, -6, 24, 44, glass);
            p.Dome(36, -6, 22, 36, glass);
            p.Line(0, -40, 0, -92, 3, white);
            p.Poly({{-6, -40}, {6, -40}, {2, -84}, {0, -96}, {-2, -84}}, white);
            p.Circle(0, -60, 5, violet);
            p.DCircle(0, -60, 2.5, cyan);
            // The base comes after both domes and the rocket and hides the feet of the domes,
            // which rest on its top edge at -6.
            p.Box(-62, -6, 62, 0, white);
            p.DBox(-62, -3, 62, -2, violet);
            for (double cx : {-36.0, 36.0}) {
                p.DCircle(cx + 6, -16, 6, plant);
                p.DCircle(cx - 6, -12, 4, Shade(plant, -0.15));
            }
            p.Detail(WithAlpha(white, 0.55), [](cairo_t* cr) {
                cairo_arc(cr, -36, -6, 19, kPi * 1.15, kPi * 1.42);
                cairo_arc_negative(cr, -36, -6, 15, kPi * 1.42, kPi * 1.15);
                cairo_close_path(cr);
            });
            break;
        case 11:
            p.Poly({{-14, 0}, {14, 0}, {6, -84}, {-6, -84}}, white);
            p.DPoly({{2, 0}, {14, 0}, {6, -84}, {2, -84}}, shade);
            p.Windows(-4, -80, 4, -6, 1, 12, cyan, 0.5, 0.4);
            p.Ellipse(0, -88, 46, 12, white);
            p.Detail(shade, [](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, 0, -88);
                cairo_scale(cr, 46, 12);
                cairo_arc(cr, 0, 0, 1, 0, kPi);
                cairo_restore(cr);
                cairo_close_path(cr);
            });
            for (int i = 0; i < 9; ++i) p.DCircle(-32 + i * 8, -86, 1.8, cyan);
            p.Dome(0, -94, 22, 14, glass);
            p.DBox(-42, -90, 42, -88.5, violet);
            p.Line(0, -108, 0, -104, 2, steel);
            p.Box(-26, -6, 26, 0, white);
            p.DBox(-26, -3, 26, -2, cyan);
            break;
        case 12:
            p.Body(white, [](cairo_t* cr) {
                cairo_move_to(cr, -26, 0);
                cairo_curve_to(cr, -14, -36, -30, -70, -12, -108);
                cairo_line_to(cr, 0, -116);
                cairo_line_to(cr, 12, -108);
                cairo_curve_to(cr, 30, -70, 14, -36, 26, 0);
                cairo_close_path(cr);
            });
            for (int i = 0; i < 9; ++i) {
                double y = -8 - i * 11.5;
                double t = -y / 116;
                // Imitates the waisted outline with a sine wave on top of a steady taper: about
                // 21.9 near the foot and about 7.7 for the last stripe at y = -100. The stripes
                // are inset by 2 px and tilted by 4 px at each end, so they seem to wind around
                // the tower.
                double hw = 20 - 8 * t + 6 * std::sin(t * 6);
                p.DLine(-hw + 2, y + 4, hw - 2, y - 4, 2, (i % 2) ? violet : cyan);
            }
            p.Line(0, -116, 0, -126, 1.5, steel);
            p.Circle(0, -127, 2.5, pink);
            break;
        case 13:
            p.Poly({{-20, 0}, {20, 0}, {5, -100}, {0, -128}, {-5, -100}}, white);
            p.DPoly({{0, 0}, {20, 0}, {5, -100}, {0, -128}}, shade);
            p.Windows(-3, -96, 3, -6, 1, 14, cyan, 0.6, 0.4);
            // The rings follow the tower because they are drawn across its front. The small lamps
            // of the next lines sit at the outer ends of this one, -34 and 34.
            ring(0, -66, 34, 9, 4, violet);
            p.DBox(-34, -67, -28, -65, cyan);
            p.DBox(28, -67, 34, -65, cyan);
            ring(0, -96, 20, 5.5, 3, cyan);
            for (double x : {-40.0, 40.0}) {
                p.Circle(x, -30, 7, violet);
                p.DCircle(x - 2, -32, 2.5, Shade(violet, 0.5));
            }
            p.Box(-34, -6, 34, 0, white);
            break;
        case 14:
            // Mirrored side towers. Their feet end at -20, and the glass dome drawn after them, 30
            // px high, covers that edge; the main tower then follows in front of the dome.
            for (double s : {-1.0, 1.0}) {
                p.Poly({{s * 22, -20}, {s * 46, -20}, {s * 36, -78}, {s * 32, -90}, {s * 30, -78}}, shade);
                p.Windows(s * 33 - 2, -74, s * 33 + 2, -24, 1, 8, violet, 0.6, 0.4);
            }
            p.Dome(0, 0, 74, 30, glass);
            // The arcs are given in units of the dome's own radii, 74 by 30, so the highlight
            // between 0.74 and 0.86 runs parallel to its outline. The two scale factors must match
            // the Dome call above.
            p.Detail(WithAlpha(white, 0.5), [](cairo_t* cr) {
                cairo_save(cr);
                cairo_scale(cr, 74, 30);
                cairo_arc(cr, 0, 0, 0.86, kPi * 1.12, kPi * 1.4);
                cairo_arc_negative(cr, 0, 0, 0.74, kPi * 1.4, kPi * 1.12);
                cairo_restore(cr);
                cairo_close_path(cr);
            });
            p.Poly({{-24, -22}, {24, -22}, {7, -112}, {0, -132}, {-7, -112}}, white);
            p.DPoly({{0, -22}, {24, -22}, {7, -112}, {0, -132}}, shade);
            p.Windows(-3, -108, 3, -28, 1, 14, cyan, 0.6, 0.45);
            ring(0, -52, 36, 9, 4, cyan);
            ring(0, -86, 24, 6, 3, violet);
            p.Circle(0, -118, 3, pink);
            break;
    }
}

}  // namespace

void DrawBuilding(Painter& p, int city, int level) {
    switch (city) {
        case 0: Seoul(p, level); break;
        case 1: Tokyo(p, level); break;
        case 2: Paris(p, level); break;
        case 3: NewYork(p, level); break;
        case 4: Dodge(p, level); break;
        case 5: Cairo(p, level); break;
        case 6: HongKong(p, level); break;
        default: NewCity(p, level); break;
    }
}

}  // namespace cb::art
