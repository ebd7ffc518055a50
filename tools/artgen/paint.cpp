/*
 * Turns shapes, text and pixels into Cairo calls, and finished pictures into PNG files. Path
 * builders only add to the current path; a fill or stroke then consumes it, so the two must come
 * in that order. Painter's body shapes take their colour and line width from the current pass,
 * while its detail shapes draw nothing outside the Normal pass. The Cairo surface holds
 * premultiplied pixels, and their colour is made straight when read back. Writing goes either row
 * by row as RGB or RGBA, or through a median cut to an indexed picture, and returns false on
 * failure.
 */
#include "paint.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace cb::art {

// Linear in all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped,
// so values outside 0..1 overshoot.
Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, double f) {
    // The target takes c's own alpha, so shading never changes transparency. With f = -0.35 each
    // colour channel keeps 65% of its value.
    Color target = f < 0 ? Color{0, 0, 0, c.a} : Color{1, 1, 1, c.a};
    return Mix(c, target, std::fabs(f));
}

Color WithAlpha(Color c, double a) {
    c.a = a;
    return c;
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void Fill(cairo_t* cr, Color c) {
    SetColor(cr, c);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, Color c, double width) {
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: a 100 x 10 box
    // asked for r = 18 gets 5, which gives round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // y grows downwards, so -kPi / 2 puts the first outer point at the top. Outer and inner
        // points alternate every kPi / points: 36 degrees for a five-pointed star.
        double a = rotation - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the gradient as its source, so this only drops ours.
    cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------- Image

Image::Image(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {
    // Round joins and caps become the default for strokes on this context, unless the drawing code
    // sets others.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Image::~Image() {
    // Both are reference counted, and the context keeps its own reference to the surface, so the
    // pixels go once both are released.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {
// Each pixel is a native-endian 32-bit word with alpha in the top byte. Rows are stepped by the
// stride in bytes, which may be larger than w * 4. The caller must flush the surface first and
// keep x and y inside it, as nothing is checked here.
std::uint32_t RawPixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

// Cairo keeps premultiplied colour; PNG and colors.txt want it straight.
struct Straight {
    unsigned r, g, b, a;
};
// Divides each channel by alpha, with a / 2 added to round to nearest. For a = 128 and a stored
// 64: (64 * 255 + 64) / 128 = 128.
Straight Unpremultiply(std::uint32_t p) {
    const unsigned a = p >> 24;
    unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    // Alpha 0 would divide by zero, and at 255 the stored colour is already straight.
    if (a != 0 && a != 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
    }
    return {r, g, b, a};
}
// An array in r, g, b, a order, so the palette code can loop over alpha like any other channel.
struct Rgba {
    unsigned char c[4];
};

// Colours of an indexed picture: enough for the icons' flat faces, soft
// edges and sky without bands.
constexpr int kPaletteColours = 128;

// At most `count` (<= 256) colours for `pixels`: see-through pixels share
// entry 0, the rest are cut into boxes along their widest channel at the
// median, each box giving its mean. Returns the palette and each pixel's entry.
std::pair<std::vector<Rgba>, std::vector<unsigned char>> MedianCut(const std::vector<Rgba>& pixels, int count) {
    // Indices of the visible pixels. The cuts below rearrange this list only; the pixels stay in
    // place, so an index still names the same pixel at the end.
    std::vector<int> order;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i].c[3] != 0) order.push_back(int(i));
    // A half-open range of `order`, with its widest channel and that channel's spread.
    struct Box {
        size_t begin, end;
        int channel = 0, range = 0;
    };
    auto measure = [&](Box& b) {
        int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
        for (size_t i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 4; ++k) {
                lo[k] = std::min<int>(lo[k], pixels[order[i]].c[k]);
                hi[k] = std::max<int>(hi[k], pixels[order[i]].c[k]);
            }
        // Starting below zero makes the first channel win even when every spread is 0, so channel
        // is set on each call.
        b.range = -1;
        for (int k = 0; k < 4; ++k)
            if (hi[k] - lo[k] > b.range) b.range = hi[k] - lo[k], b.channel = k;
    };
    std::vector<Box> boxes;
    if (!order.empty()) {
        boxes.push_back({0, order.size()});
        measure(boxes.back());
    }
    // One entry is kept for the see-through pixels, so a count of 128 allows at most 127 boxes.
    while (int(boxes.size()) < count - 1) {
        // The box to cut: the widest, many pixels breaking ties.
        Box* widest = nullptr;
        // The score is the spread times the square root of the pixel count: a spread of 40 over
        // 100 pixels scores 400 and beats a spread of 100 over 9 pixels, which scores 300. Boxes
        // with one pixel or one flat colour cannot be split, and the loop ends when no others
        // remain.
        for (Box& b : boxes)
            if (b.end - b.begin > 1 && b.range > 0 &&
                (!widest || double(b.range) * std::sqrt(double(b.end - b.begin)) >
                                double(widest->range) * std::sqrt(double(widest->end - widest->begin))))
                widest = &b;
        if (!widest) break;
        const int k = widest->channel;
        // The cut halves the pixel count, not the colour range. A box has at least two pixels
        // here, so neither half is empty: 10..15 splits into 10..12 and 12..15.
        const size_t mid = widest->begin + (widest->end - widest->begin) / 2;
        // Only the division at mid matters, so a partial sort is enough: nothing before mid is
        // greater in channel k than anything from mid on.
        std::nth_element(order.begin() + widest->begin, order.begin() + mid, order.begin() + widest->end,
                         [&](int a, int b) { return pixels[a].c[k] < pixels[b].c[k]; });
        Box upper{mid, widest->end};
        widest->end = mid;
        measure(*widest);
        measure(upper);
        // This may reallocate the vector and leave `widest` dangling, so it has to come after the
        // last use of that pointer.
        boxes.push_back(upper);
    }
    // Entry 0 is there even when no pixel is see-through, so the boxes' colours start at 1.
    std::vector<Rgba> palette{{{0, 0, 0, 0}}};
    for (const Box& b : boxes) {
        double sum[4] = {0, 0, 0, 0};
        for (size_t i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 4; ++k) sum[k] += pixels[order[i]].c[k];
        Rgba mean;
        // Boxes are never empty, so the division is sound, and the mean of byte values fits a byte
        // again.
        for (int k = 0; k < 4; ++k) mean.c[k] = static_cast<unsigned char>(std::lround(sum[k] / double(b.end - b.begin)));
        palette.push_back(mean);
    }
    // Each pixel takes the nearest entry, so one flat colour stays one entry
    // even where a cut went through it.
    std::vector<unsigned char> index(pixels.size(), 0);
    for (int i : order) {
        // The search skips entry 0, so a faint pixel never becomes fully see-through. The starting
        // distance lies above the largest possible one, 4 * 255 * 255 = 260100, and on a tie the
        // lower entry stays.
        int best = 1, bestDistance = 1 << 30;
        for (size_t e = 1; e < palette.size(); ++e) {
            int d = 0;
            for (int k = 0; k < 4; ++k) {
                const int delta = int(pixels[i].c[k]) - int(palette[e].c[k]);
                d += delta * delta;
            }
            if (d < bestDistance) bestDistance = d, best = int(e);
        }
        index[i] = static_cast<unsigned char>(best);
    }
    return {palette, index};
}

// Writes to an open file and leaves closing it to the caller, on success and on failure. `index`
// holds w * h entries, row by row.
bool WriteIndexedPng(std::FILE* f, int w, int h, const std::vector<Rgba>& colours,
                     const std::vector<unsigned char>& index) {
    std::vector<png_color> rgb;
    std::vector<png_byte> alpha;
    for (const Rgba& c : colours) {
        rgb.push_back({c.c[0], c.c[1], c.c[2]});
        alpha.push_back(c.c[3]);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in any later call jumps back to this setjmp with a non-zero value and ends in
    // the cleanup. The vectors are built before it, so a jump skips no destructor.
    if (!png || !info || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, rgb.data(), int(rgb.size()));
    // Gives each palette entry its own alpha. Like the palette, it must be set before
    // png_write_info writes the header chunks.
    png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    // Row filters only cost bytes on indexed pictures.
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &index[size_t(y) * w]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int Image::PixelAlpha(int x, int y) const {
    // Cairo may still hold back drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(surface_);
    return int(RawPixel(surface_, x, y) >> 24);
}

Rgb Image::PixelRgb(int x, int y) const {
    cairo_surface_flush(surface_);
    const Straight c = Unpremultiply(RawPixel(surface_, x, y));
    // Premultiplying by zero loses the colour, so a fully see-through pixel reads as black.
    if (c.a == 0) return {0, 0, 0};
    return {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)};
}

bool Image::WritePng(const std::string& path, bool palette) const {
    // This flush also serves WritePalettePng, which reads the raw pixels without flushing.
    cairo_surface_flush(surface_);
    auto pixel = [this](int x, int y) { return RawPixel(surface_, x, y); };
    if (palette) return WritePalettePng(path);
    // One pixel below full alpha is enough to need the fourth channel. The scan stops there,
    // through the break and the outer loop's condition.
    bool opaque = true;
    for (int y = 0; y < h_ && opaque; ++y)
        for (int x = 0; x < w_; ++x)
            if ((pixel(x, y) >> 24) != 255) {
                opaque = false;
                break;
            }

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    const int channels = opaque ? 3 : 4;
    // Allocated before setjmp, so a libpng error jumping back does not skip its destructor.
    std::vector<unsigned char> row(size_t(w_) * channels);
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, w_, h_, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Mostly flat art: cheap row filters and the default zlib level keep
        // the files small without slowing the build.
        png_set_compression_level(png, 6);
        png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
        png_write_info(png, info);
        for (int y = 0; y < h_; ++y) {
            unsigned char* out = row.data();
            for (int x = 0; x < w_; ++x) {
                const Straight c = Unpremultiply(pixel(x, y));
                *out++ = static_cast<unsigned char>(c.r);
                *out++ = static_cast<unsigned char>(c.g);
                *out++ = static_cast<unsigned char>(c.b);
                if (!opaque) *out++ = static_cast<unsigned char>(c.a);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Reached on success and on failure alike; a struct that was never created is passed as null.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even when ok is already false. It also
    // flushes buffered data, so a failure there, such as a full disk, makes the result false.
    return std::fclose(f) == 0 && ok;
}

// Relies on WritePng having flushed the surface. The palette is worked out in full before the file
// is opened.
bool Image::WritePalettePng(const std::string& path) const {
    std::vector<Rgba> pixels;
    pixels.reserve(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Straight c = Unpremultiply(RawPixel(surface_, x, y));
            pixels.push_back({{static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                               static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)}});
        }
    const auto [colours, index] = MedianCut(pixels, kPaletteColours);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = WriteIndexedPng(f, w_, h_, colours, index);
    return std::fclose(f) == 0 && written;
}

// ---------------------------------------------------------------- Fonts

Fonts::Fonts() : map_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(map_)) {}

Fonts::~Fonts() {
    // Drops the two references taken in the constructor, the context before the map it was made
    // from.
    g_object_unref(context_);
    g_object_unref(map_);
}

namespace {
// Returns a new reference, which the caller must release with g_object_unref.
PangoLayout* MakeLayout(PangoContext* context, const std::string& text, double px, const char* family) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family);
    pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    // An absolute size counts in pixels rather than points, in units of 1 / PANGO_SCALE: 20 px is
    // passed as 20480.
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    // The layout has copied the description, so ours can go.
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}
}  // namespace

double Fonts::TextPath(cairo_t* cr, const std::string& text, double px, double cx, double cy,
                       const char* family) const {
    // Brings the Pango context in line with cr's current transformation and font options before
    // the text is measured.
    pango_cairo_update_context(cr, context_);
    PangoLayout* layout = MakeLayout(context_, text, px, family);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
    double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
    // The ink box rarely starts at the layout's origin, so its offset is taken off as well. With
    // cx = 100, an ink x of 2 and a width of 40, the origin lands at 78 and the ink covers
    // 80..120.
    cairo_move_to(cr, cx - ix - iw / 2, cy - iy - ih / 2);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
    return iw;
}

double Fonts::InkWidth(const std::string& text, double px, const char* family) const {
    PangoLayout* layout = MakeLayout(context_, text, px, family);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    return ink.width / double(PANGO_SCALE);
}

// ---------------------------------------------------------------- Painter

void Painter::FillBody(Color c) {
    // Consumes the current path in each pass, so a body path is built anew for every pass.
    switch (pass_) {
        case Pass::Outline:
            SetColor(cr_, outline_);
            cairo_set_line_width(cr_, ow_ * 2);
            cairo_fill_preserve(cr_);
            cairo_stroke(cr_);
            break;
        case Pass::Normal:
            SetColor(cr_, c);
            cairo_fill(cr_);
            break;
        case Pass::Silhouette:
            SetColor(cr_, silhouette_);
            cairo_fill(cr_);
            break;
    }
}

void Painter::StrokeBody(double width, Color c) {
    switch (pass_) {
        case Pass::Outline:
            SetColor(cr_, outline_);
            // Adds the outline on both sides of the line: width 4 with ow_ = 3 is stroked 10 wide,
            // leaving 3 visible on each side once the Normal pass covers the middle.
            cairo_set_line_width(cr_, width + ow_ * 2);
            break;
        case Pass::Normal:
            SetColor(cr_, c);
            cairo_set_line_width(cr_, width);
            break;
        case Pass::Silhouette:
            SetColor(cr_, silhouette_);
            cairo_set_line_width(cr_, width);
            break;
    }
    cairo_stroke(cr_);
}

namespace {
void BoxPath(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // Sorting the corners lets callers give them in either order.
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}
void PolyPath(cairo_t* cr, std::initializer_list<Pt> pts) {
    bool first = true;
    for (const Pt& p : pts) {
        if (first) cairo_move_to(cr, p.x, p.y); else cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Draws a unit circle in a scaled space. The restore takes back the scale but not the path, so
    // a later stroke keeps an even width around the ellipse. Neither radius may be 0, as Cairo
    // rejects such a scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}
void ArchPath(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // The half-circle's radius follows from the width, so x1 must exceed x0 and the height should
    // be at least r. For x 0..20 and y -50..0, r is 10, the sides end at -40 and the top is at
    // -50.
    double r = (x1 - x0) / 2;
    cairo_move_to(cr, x0, y1);
    cairo_line_to(cr, x0, y0 + r);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 2 * kPi);
    cairo_line_to(cr, x1, y1);
    cairo_close_path(cr);
}
void DomePath(cairo_t* cr, double cx, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from kPi to 2 * kPi run over the top. Closing the path
    // draws the flat base on y.
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}
}  // namespace

void Painter::Box(double x0, double y0, double x1, double y1, Color c) {
    Body(c, [&](cairo_t* cr) { BoxPath(cr, x0, y0, x1, y1); });
}
void Painter::Poly(std::initializer_list<Pt> pts, Color c) {
    Body(c, [&](cairo_t* cr) { PolyPath(cr, pts); });
}
void Painter::Circle(double cx, double cy, double r, Color c) { Ellipse(cx, cy, r, r, c); }
void Painter::Ellipse(double cx, double cy, double rx, double ry, Color c) {
    Body(c, [&](cairo_t* cr) { EllipsePath(cr, cx, cy, rx, ry); });
}
void Painter::Arch(double x0, double y0, double x1, double y1, Color c) {
    Body(c, [&](cairo_t* cr) { ArchPath(cr, x0, y0, x1, y1); });
}
void Painter::Dome(double cx, double y, double rx, double ry, Color c) {
    Body(c, [&](cairo_t* cr) { DomePath(cr, cx, y, rx, ry); });
}
// Goes past Body because an open line must be stroked, not filled. The colour and line width it
// sets therefore stay on the context afterwards.
void Painter::Line(double x0, double y0, double x1, double y1, double width, Color c) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    StrokeBody(width, c);
}

void Painter::DBox(double x0, double y0, double x1, double y1, Color c) {
    Detail(c, [&](cairo_t* cr) { BoxPath(cr, x0, y0, x1, y1); });
}
void Painter::DPoly(std::initializer_list<Pt> pts, Color c) {
    Detail(c, [&](cairo_t* cr) { PolyPath(cr, pts); });
}
void Painter::DCircle(double cx, double cy, double r, Color c) {
    // Builds the path directly, since going through Ellipse would make it a body and draw it in
    // the other passes too.
    Detail(c, [&](cairo_t* cr) { EllipsePath(cr, cx, cy, r, r); });
}
void Painter::DArch(double x0, double y0, double x1, double y1, Color c) {
    Detail(c, [&](cairo_t* cr) { ArchPath(cr, x0, y0, x1, y1); });
}
void Painter::DLine(double x0, double y0, double x1, double y1, double width, Color c) {
    if (pass_ != Pass::Normal) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    SetColor(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::Windows(double x0, double y0, double x1, double y1, int cols, int rows, Color c, double fillX,
                      double fillY) {
    // The check on cols and rows also guards the divisions below.
    if (pass_ != Pass::Normal || cols <= 0 || rows <= 0) return;
    double cw = (x1 - x0) / cols, ch = (y1 - y0) / rows;
    // Each window is centred in its cell. Four columns over a width of 100 give cells of 25; a
    // fillX of 0.55 makes windows 13.75 wide with 5.625 free on either side.
    double ww = cw * fillX, wh = ch * fillY;
    // The whole grid is gathered into one path and painted with a single fill.
    cairo_new_path(cr_);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col)
            cairo_rectangle(cr_, x0 + col * cw + (cw - ww) / 2, y0 + r * ch + (ch - wh) / 2, ww, wh);
    SetColor(cr_, c);
    cairo_fill(cr_);
}

}  // namespace cb::art
