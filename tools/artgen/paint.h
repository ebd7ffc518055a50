#pragma once
// Drawing helpers shared by every sprite painter: colours, an owned Cairo
// image, text through Pango, and the Painter that draws building parts in one
// of three passes (outline, colour, flat silhouette).

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "palette.h"

namespace cb::art {

inline constexpr double kPi = 3.14159265358979323846;

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Color Hex(std::uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
constexpr Color FromRgb(Rgb c, double a = 1.0) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, a}; }

Color Mix(Color a, Color b, double t);
// f < 0 darkens towards black, f > 0 lightens towards white.
Color Shade(Color c, double f);
Color WithAlpha(Color c, double a);

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};

void SetColor(cairo_t* cr, Color c);
// Fill or stroke the current path in one colour.
void Fill(cairo_t* cr, Color c);
void Stroke(cairo_t* cr, Color c, double width);

// Path builders (no fill): a rounded rectangle and a regular star.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);

// Vertical linear gradient from top colour to bottom colour between y0 and y1.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);

// An ARGB image owned by this object, with its drawing context.
class Image {
public:
    Image(int w, int h);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_t* cr() const { return cr_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Unpremultiplied colour and alpha of one pixel.
    Rgb PixelRgb(int x, int y) const;
    int PixelAlpha(int x, int y) const;
    // `palette`: an indexed picture of at most 128 colours (a median cut, no
    // dithering), for pictures that must stay small more than exact.
    bool WritePng(const std::string& path, bool palette = false) const;

private:
    bool WritePalettePng(const std::string& path) const;

    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Text laid out with its own Pango font map, so each worker thread owns one.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Adds the outline of `text` to the current path, its ink box centred on
    // (cx, cy), in a bold face `px` pixels tall. Returns the ink width.
    double TextPath(cairo_t* cr, const std::string& text, double px, double cx, double cy,
                    const char* family = "DejaVu Sans") const;
    // Ink width of `text` without drawing it.
    double InkWidth(const std::string& text, double px, const char* family = "DejaVu Sans") const;

private:
    PangoFontMap* map_;
    PangoContext* context_;
};

// Building parts are drawn twice: first Outline (every body filled and
// stroked wide in the outline colour, details skipped), then Normal. Skylines
// use Silhouette: bodies in one flat colour, details skipped.
enum class Pass { Outline, Normal, Silhouette };

struct Pt {
    double x, y;
};

class Painter {
public:
    Painter(cairo_t* cr, Pass pass, Color outline, double outlineWidth, Color silhouette = {})
        : cr_(cr), pass_(pass), outline_(outline), ow_(outlineWidth), silhouette_(silhouette) {}

    cairo_t* cr() const { return cr_; }
    Pass pass() const { return pass_; }

    // Bodies: part of the building's outline and silhouette.
    template <class F>
    void Body(Color c, F&& path) {
        cairo_save(cr_);  // a path may switch the fill rule for itself
        cairo_new_path(cr_);
        path(cr_);
        FillBody(c);
        cairo_restore(cr_);
    }
    void Box(double x0, double y0, double x1, double y1, Color c);
    void Poly(std::initializer_list<Pt> pts, Color c);
    void Circle(double cx, double cy, double r, Color c);
    void Ellipse(double cx, double cy, double rx, double ry, Color c);
    // Rectangle with a half-circle on top (arched door, dome drum ...).
    void Arch(double x0, double y0, double x1, double y1, Color c);
    // A half disc standing on y (a dome).
    void Dome(double cx, double y, double rx, double ry, Color c);
    void Line(double x0, double y0, double x1, double y1, double width, Color c);

    // Details: painted in the Normal pass only.
    template <class F>
    void Detail(Color c, F&& path) {
        if (pass_ != Pass::Normal) return;
        cairo_new_path(cr_);
        path(cr_);
        SetColor(cr_, c);
        cairo_fill(cr_);
    }
    template <class F>
    void DetailStroke(Color c, double width, F&& path) {
        if (pass_ != Pass::Normal) return;
        cairo_new_path(cr_);
        path(cr_);
        SetColor(cr_, c);
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }
    void DBox(double x0, double y0, double x1, double y1, Color c);
    void DPoly(std::initializer_list<Pt> pts, Color c);
    void DCircle(double cx, double cy, double r, Color c);
    void DArch(double x0, double y0, double x1, double y1, Color c);
    void DLine(double x0, double y0, double x1, double y1, double width, Color c);
    // A grid of cols x rows windows inside the box; `fill` is the share of
    // each cell taken by its window (horizontally, vertically).
    void Windows(double x0, double y0, double x1, double y1, int cols, int rows, Color c,
                 double fillX = 0.55, double fillY = 0.6);

private:
    void FillBody(Color c);
    void StrokeBody(double width, Color c);

    cairo_t* cr_;
    Pass pass_;
    Color outline_;
    double ow_;
    Color silhouette_;
};

// Small deterministic generator for scattering (lit windows, stars).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double Unit() { return (Next() & 0xffffff) / double(0x1000000); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t s_;
};

}  // namespace cb::art
