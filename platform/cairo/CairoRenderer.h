#pragma once
#include <cairo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"

namespace cb {

// How the 1080x1920 design screen sits in a surface of another size: scaled
// by `scale`, its top left corner at (offsetX, offsetY) surface pixels. The
// same arithmetic as Context::ScreenToDesign, so a touch lands where the
// picture shows it.
struct Letterbox {
    float scale = 0;
    float offsetX = 0, offsetY = 0;
    static Letterbox Fit(int width, int height);
    Vec2 ToSurface(Vec2 design) const { return {design.x * scale + offsetX, design.y * scale + offsetY}; }
};

// Surface pixels: x, y of the top left corner, width and height.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A rounded rectangle as the current path; radius 0 gives a plain one.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

// Draws draw lists into a Cairo image surface (ARGB32, premultiplied) with
// Pango for text. Sprites are NAME.png files in one folder, read on first use
// and kept with halved copies for drawing small; upright sprites are drawn
// from a copy at their drawn size on whole pixels, text from a picture made
// once per text, size and colour. What has not been drawn for a while is let
// go again.
//
// A frame paints only where it can differ from the one before: the places
// of items that came, went or changed, old and new. The items at the bottom
// of the list that stay the same from frame to frame (the background, the
// board) are kept painted in a layer of their own, which is copied where a
// frame repaints instead of drawing them again. The picture is the same, to
// the bit, as drawing every item every frame.
class CairoRenderer : public Renderer {
public:
    // The colour of the bars around the design screen when the surface has
    // another shape.
    static constexpr Color kBarColor{0.035f, 0.035f, 0.045f, 1};
    // Families tried for text that names none, in order; fontconfig finds
    // something for whatever none of them covers.
    static constexpr const char* kDefaultFamilies = "Noto Sans CJK KR, Noto Sans, DejaVu Sans";

    // Warnings (missing or unreadable sprites) go to `log`; with none the
    // renderer keeps a log of its own.
    CairoRenderer(int width, int height, std::string spriteDir, Log* log = nullptr);
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Any size; zero or negative gives an empty surface that draws nothing.
    // Draws into a surface of the renderer's own again after DrawInto.
    void Resize(int width, int height);
    // Draws into pixels the caller owns, such as a window's framebuffer, in
    // place of a surface of the renderer's own (which is let go): `width` x
    // `height` 32-bit words 0xAARRGGBB (Cairo's ARGB32) in rows `stride`
    // bytes apart. They must stay valid until the next DrawInto or Resize.
    // Every Draw paints all of them, opaque. False, with nothing changed, for
    // no pixels, a size under 1x1 or a stride that does not suit Cairo.
    bool DrawInto(unsigned char* pixels, int width, int height, int stride);
    void Draw(const DrawList& list) override;
    // Where the last Draw changed the pixels (what a window must show
    // again); empty when the frame was the same as the one before.
    const std::vector<PixelRect>& Damage() const;
    // Off: every Draw paints every pixel, for measuring and for tests that
    // compare both ways. On by default.
    void SetPartialRedraw(bool on);
    // Forget what is on the surface: the next Draw paints every pixel (after
    // something else drew on it).
    void Invalidate();

    // Reads the sprite `name` ahead of its first draw (a scene about to
    // open will draw it); true when that read a file, false when it had been
    // read or looked for already.
    bool Preload(const std::string& name);
    // Makes what drawing `list` at this size will need (its sprites at
    // their drawn sizes and colours, its texts), from item `from` on (the
    // window's surround after the items), for about `budgetMs`, without
    // drawing. Returns where to go on from; the list's size and its
    // surround's when all is made.
    std::size_t Warm(const DrawList& list, std::size_t from, double budgetMs);

    // Families for text items without a font of their own, as a Pango family
    // list ("A, B, C"). The desktop front end picks them by language.
    void SetDefaultFamilies(const std::string& families);
    const std::string& DefaultFamilies() const;

    // The lines a text item is broken into at this surface's size, each as
    // its part of the item's text (with the spaces or line break it ends with).
    std::vector<std::string> TextLines(const DrawItem& item);

    int width() const;
    int height() const;
    Letterbox letterbox() const;
    // The pixels of the last Draw. Owned by the renderer; replaced by Resize
    // and DrawInto (then over the caller's pixels).
    cairo_surface_t* surface() const;
    bool WritePng(const std::string& path) const;
    Log& log();

    // What the caches hold, for tests and the benchmark.
    struct CacheStats {
        std::size_t spritesKnown = 0;   // loaded or found missing
        std::size_t spriteBytes = 0;    // the pictures as read and their reduced copies
        std::size_t spriteCopies = 0;   // tinted or resized
        std::size_t spriteCopyBytes = 0;
        std::size_t textImages = 0;
        std::size_t textBytes = 0;
        std::size_t layerItems = 0;     // items kept painted in the bottom layer
    };
    CacheStats cacheStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cb
