// The Cairo renderer drawing synthetic draw lists offscreen, checked pixel by
// pixel; the reference picture comparison; and the desktop front end's
// command line and pointer feed.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/cairo/ReferenceImage.h"
#include "platform/sdl/DesktopOptions.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Channels are held as 0 to 255 in signed ints, so that differences between two of them can go
// below zero. Values read from a surface stay multiplied by their alpha, the way Cairo stores
// them; half-transparent red reads as r = 128, not 255.
struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

// Reads one pixel straight from the surface's memory. There is no bounds check, so callers must
// keep x and y inside the picture; Find clips its rectangle for this reason.
Px At(cairo_surface_t* s, int x, int y) {
    // Cairo may still hold drawing that has not reached memory; without the flush the bytes read
    // next could be out of date.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // The stride counts bytes and may be more than four times the width, so the address is worked
    // out in bytes before the cast. An ARGB32 pixel is one native 32-bit word with alpha in the
    // top byte, which makes the shifts below independent of byte order.
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

// Rounds to the nearest step, so 0.2 becomes 51. The colour's own alpha is dropped and 255 put in
// its place, which suits only opaque colours.
Px ToPx(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), 255};
}

::testing::AssertionResult Near(Px got, Px want, int tol) {
    // The tolerance is inclusive and applies to each channel by itself. Alpha is not compared, so
    // a test that cares about it has to look at it separately, as DrawsIntoPixelsItIsGiven does.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ") within " << tol;
}

// Pixels in a surface rectangle for which `pick` holds: how many, and their centre.
struct Blob {
    long count = 0;
    // While Find runs these hold running sums; they become the average at its end. With no
    // matching pixel they stay 0, so check count before trusting the centre.
    double cx = 0, cy = 0;
};
// Scans a half-open rectangle: x1 and y1 are not included. Parts outside the surface are cut off,
// so callers may pass a window that hangs over an edge.
Blob Find(cairo_surface_t* s, int x0, int y0, int x1, int y1, const std::function<bool(Px)>& pick) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    Blob b;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            if (!pick(At(s, x, y))) continue;
            ++b.count;
            // The half puts each pixel at its middle, in the same continuous coordinates the
            // renderer draws in. A mark covering columns 10 to 19 then has its centre at 15, not
            // at 14.5.
            b.cx += x + 0.5;
            b.cy += y + 0.5;
        }
    }
    // Without this guard an empty result would divide zero by zero and give NaN.
    if (b.count) {
        b.cx /= b.count;
        b.cy /= b.count;
    }
    return b;
}
Blob FindAll(cairo_surface_t* s, const std::function<bool(Px)>& pick) {
    return Find(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), pick);
}

// Unless told otherwise the background is opaque black, which Lit and the channel thresholds below
// rely on: whatever is bright was drawn by an item.
DrawList ListOf(std::vector<DrawItem> items, Color clear = {0, 0, 0, 1}) {
    DrawList l;
    l.clear = clear;
    l.items = std::move(items);
    return l;
}

// No alpha is given here, so these take Color's default. Tests that expect a full 255 from them
// depend on that default being opaque.
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};

// A sprite folder of small test pictures, made fresh for each test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be an array of its own
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/cb_render_test_XXXXXX";
        // A fatal failure here ends SetUp and the test body is not run. The asserts inside Paint
        // are weaker: they only leave Paint, and SetUp carries on with the next picture.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Paint("red", 64, 64, [](cairo_t* cr) { Fill(cr, 0, 0, 64, 64, kRed); });
        Paint("white", 64, 64, [](cairo_t* cr) { Fill(cr, 0, 0, 64, 64, Color::White()); });
        // White at half coverage: takes a tint as a mask.
        Paint("glow", 64, 64, [](cairo_t* cr) { Fill(cr, 0, 0, 64, 64, Color::White(0.5f)); });
        // Left half red, right half blue: shows turns and clipping.
        Paint("halves", 64, 64, [](cairo_t* cr) {
            Fill(cr, 0, 0, 32, 64, kRed);
            Fill(cr, 32, 0, 32, 64, kBlue);
        });
        // Large, with four coloured quarters: drawn small it goes through the
        // reduced copies.
        Paint("quarters", 512, 512, [](cairo_t* cr) {
            Fill(cr, 0, 0, 256, 256, kRed);
            Fill(cr, 256, 0, 256, 256, kGreen);
            Fill(cr, 0, 256, 256, 256, kBlue);
            Fill(cr, 256, 256, 256, 256, Color::White());
        });
        // Coloured and see-through.
        Paint("ghost", 64, 64, [](cairo_t* cr) { Fill(cr, 0, 0, 64, 64, {1, 0, 0, 0.5f}); });
        // Fine detail: one-pixel columns, and 8-pixel checks.
        Paint("stripes", 512, 512, [](cairo_t* cr) {
            // Only even columns are painted; the odd ones stay transparent. Any patch with equally
            // many of both averages to half coverage, which is 128 over black.
            for (int x = 0; x < 512; x += 2) Fill(cr, x, 0, 1, 512, Color::White());
        });
        // Every second row of checks starts 8 pixels further right: at y = 8, y / 8 % 2 is 1 and x
        // begins at 8. The size of 480 matters too, since drawn 60 wide each check is exactly one
        // pixel.
        Paint("checks", 480, 480, [](cairo_t* cr) {
            for (int y = 0; y < 480; y += 8)
                for (int x = (y / 8 % 2) * 8; x < 480; x += 16) Fill(cr, x, y, 8, 8, Color::White());
        });
        // This file exists but cannot be decoded, a different failure from a name with no file at
        // all. The temporary stream closes at the end of the statement, so the text is on disk
        // before a test starts.
        std::ofstream(dir_ + "/broken.png") << "this is not a picture";
    }
    void TearDown() override {
        // With an error code remove_all reports trouble without throwing, so a failed clean-up
        // does not turn into a test failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Static, so that the painting lambdas can call it without capturing the fixture. The colour
    // is given unmultiplied; Cairo multiplies it by alpha as it stores it.
    static void Fill(cairo_t* cr, double x, double y, double w, double h, Color c) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    // Cairo hands out a new image surface fully transparent, so whatever the callback leaves alone
    // is see-through in the PNG. The name becomes the file name without its ending, which is also
    // what DrawItem::Sprite is given.
    void Paint(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(s, (dir_ + "/" + name + ".png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }

    // Both the folder the renderers read sprites from and the place where tests write their output
    // pictures.
    std::string dir_;
    // Shared by the renderers a test passes it to, so one check of Warnings() at the end covers
    // them all. Each test gets a new fixture and with it an empty log.
    Log log_;
};

// ------------------------------------------------------------------ items

struct Probe {
    // Surface pixels, not design coordinates. The two agree only because the test using them draws
    // at 1080x1920.
    int x, y;
    Px want;
};
// One item drawn alone over a clear colour, with the pixels to look at afterwards.
struct ItemCase {
    const char* name;
    DrawItem item;
    Color clear;
    std::vector<Probe> probes;
};

// Changes a copy and returns it, so that an item with a few fields set can be written inside an
// initializer list.
DrawItem With(DrawItem d, const std::function<void(DrawItem&)>& change) {
    change(d);
    return d;
}

// Boxes are given by their centre: a sprite at 540 and 200 wide runs from 440 to 640, which is why
// 445 is red and 650 black. Probes keep a few pixels away from edges, where smoothing would blur
// the answer.
TEST_F(RenderTest, ItemsShowTheirColoursWhereTheyAre) {
    // Blended values come from multiplying the parts. The tinted and faded ghost has alpha 0.5, a
    // red tint of 0.5 and a tint alpha of 0.5, so 0.125 of 255, or 32, is left over black.
    const Px red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    // At 1080x1920 a design pixel is a surface pixel.
    const std::vector<ItemCase> cases = {
        {"sprite as drawn", DrawItem::Sprite("red", 540, 960, 200, 200), kBlack,
         {{540, 960, red}, {445, 960, red}, {650, 960, black}, {540, 1070, black}}},
        {"white sprite takes the tint", With(DrawItem::Sprite("white", 540, 960, 100, 100), [](DrawItem& d) { d.color = kGreen; }),
         kBlack, {{540, 960, green}}},
        {"coloured sprite multiplied by the tint",
         With(DrawItem::Sprite("red", 540, 960, 100, 100), [](DrawItem& d) { d.color = {0.5f, 1, 1}; }), kBlack,
         {{540, 960, {128, 0, 0}}}},
        {"alpha blends over what is below",
         With(DrawItem::Sprite("red", 540, 960, 100, 100), [](DrawItem& d) { d.color = {1, 1, 1, 0.5f}; }), kBlue,
         {{540, 960, {128, 0, 128}}}},
        {"see-through coloured sprite", DrawItem::Sprite("ghost", 540, 960, 100, 100), kBlue, {{540, 960, {128, 0, 127}}}},
        {"see-through coloured sprite tinted and faded",
         With(DrawItem::Sprite("ghost", 540, 960, 100, 100), [](DrawItem& d) { d.color = {0.5f, 1, 1, 0.5f}; }), kBlack,
         {{540, 960, {32, 0, 0}}}},
        {"half-covered white sprite tinted",
         With(DrawItem::Sprite("glow", 540, 960, 100, 100), [](DrawItem& d) { d.color = kBlue; }), kBlack,
         {{540, 960, {0, 0, 128}}}},
        {"stretched to its box", DrawItem::Sprite("red", 540, 960, 300, 40), kBlack,
         {{680, 960, red}, {400, 960, red}, {700, 960, black}, {540, 990, black}}},
        {"fill shows the left part", With(DrawItem::Sprite("halves", 540, 960, 200, 100), [](DrawItem& d) { d.fill = 0.25f; }),
         kBlack, {{450, 960, red}, {485, 960, red}, {500, 960, black}, {600, 960, black}}},
        {"turned half round", With(DrawItem::Sprite("halves", 540, 960, 200, 100), [](DrawItem& d) { d.rotation = 180; }),
         kBlack, {{480, 960, blue}, {600, 960, red}}},
        {"turned clockwise", With(DrawItem::Sprite("halves", 540, 960, 200, 200), [](DrawItem& d) { d.rotation = 90; }),
         kBlack, {{540, 900, red}, {540, 1020, blue}}},
        {"fill clips before turning", With(DrawItem::Sprite("halves", 540, 960, 200, 200),
                                           [](DrawItem& d) {
                                               // The clip to the left half keeps only red; the
                                               // clockwise quarter turn then carries that half to
                                               // the top. So y = 900 is red and y = 1020 shows the
                                               // background.
                                               d.rotation = 90;
                                               d.fill = 0.5f;
                                           }),
         kBlack, {{540, 900, red}, {540, 1020, black}}},
        {"large sprite drawn small keeps its layout", DrawItem::Sprite("quarters", 100, 100, 40, 40), kBlack,
         {{90, 90, red}, {110, 90, green}, {90, 110, blue}, {110, 110, white}, {125, 100, black}}},
        {"large sprite drawn small and turned",
         With(DrawItem::Sprite("quarters", 100, 100, 40, 40), [](DrawItem& d) { d.rotation = 90; }), kBlack,
         {{110, 90, red}, {110, 110, green}, {90, 90, blue}, {90, 110, white}}},
        {"rectangle", DrawItem::Rect(200, 300, 100, 50, kBlue), kBlack,
         {{200, 300, blue}, {152, 278, blue}, {255, 300, black}, {200, 330, black}}},
        {"rounded rectangle", DrawItem::Rect(200, 300, 100, 50, kBlue, 25), kBlack,
         {{153, 278, black}, {200, 277, blue}, {152, 300, blue}, {246, 322, black}}},
        {"rectangle filled in part", With(DrawItem::Rect(200, 300, 100, 50, kBlue), [](DrawItem& d) { d.fill = 0.5f; }), kBlack,
         {{170, 300, blue}, {230, 300, black}}},
        {"rectangle turned", With(DrawItem::Rect(200, 300, 100, 50, kBlue), [](DrawItem& d) { d.rotation = 90; }), kBlack,
         {{200, 340, blue}, {240, 300, black}}},
        {"translucent rectangle", DrawItem::Rect(200, 300, 100, 50, {1, 1, 1, 0.25f}), kBlack, {{200, 300, {64, 64, 64}}}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new renderer for each case, so that no cached picture or earlier frame can help or
        // disturb the next one.
        CairoRenderer r(1080, 1920, dir_, &log_);
        r.Draw(ListOf({c.item}, c.clear));
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
            // The tolerance of 3 leaves room for rounding in 8-bit blending and for filtering when
            // a sprite is scaled.
            EXPECT_TRUE(Near(At(r.surface(), p.x, p.y), p.want, 3));
        }
    }
    // A sprite that could not be loaded would have left a warning, so this also shows that each
    // picture was found.
    EXPECT_TRUE(log_.Warnings().empty());
}

// Two opposite demands on the same scaling: detail finer than a result pixel must even out, while
// detail just one pixel wide must survive. A filter tuned for only one of them fails the other.
TEST_F(RenderTest, SpritesDrawnSmallAreNeitherAliasedNorBlurred) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    // Columns finer than a pixel of the result average out to grey instead
    // of beating into bands.
    r.Draw(ListOf({DrawItem::Sprite("stripes", 300, 300, 60, 60), DrawItem::Sprite("checks", 700, 700, 60, 60)}));
    // The largest distance from mid grey. Shrinking 512 columns to 60 puts about 8.5 of them into
    // each result pixel, so an even average lands near 128, while skipping columns swings towards
    // 0 or 255.
    int worst = 0;
    // Rows are sampled three apart because the stripes vary only along x. The patch from 280 to
    // 319 lies well inside the sprite, which covers 270 to 330.
    for (int y = 280; y < 320; y += 3)
        for (int x = 280; x < 320; ++x) worst = std::max(worst, std::abs(At(r.surface(), x, y).g - 128));
    EXPECT_LT(worst, 40) << "aliased";
    // Checks one result pixel wide stay sharp.
    int contrast = 255;
    // Neighbours in a row should be one white and one bare check, close to 255 apart. The smallest
    // step counts, so a single smeared pair is enough to fail.
    for (int x = 680; x < 720; ++x) {
        contrast = std::min(contrast, std::abs(At(r.surface(), x, 700).g - At(r.surface(), x + 1, 700).g));
    }
    EXPECT_GT(contrast, 180) << "blurred";
}

// Follows how much picture data the renderer holds as the drawn size grows. The byte counts tell
// whether it kept a reduced copy or read the file again; the colour probes tell whether the result
// is still right.
TEST_F(RenderTest, LargeSpritesInSmallWindowsReadTheirFullSizeAgainWhenNeeded) {
    Paint("panel", 1200, 1200, [](cairo_t* cr) {
        Fill(cr, 0, 0, 600, 600, kRed);
        Fill(cr, 600, 0, 600, 600, kGreen);
        Fill(cr, 0, 600, 600, 600, kBlue);
        Fill(cr, 600, 600, 600, 600, Color::White());
    });
    const Px red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    // Looks at one point in each quarter, d pixels from the centre both ways, so d must be less
    // than half the drawn size and the points must be on the surface.
    auto quartersAt = [&](CairoRenderer& r, int cx, int cy, int d) {
        EXPECT_TRUE(Near(At(r.surface(), cx - d, cy - d), red, 3));
        EXPECT_TRUE(Near(At(r.surface(), cx + d, cy - d), green, 3));
        EXPECT_TRUE(Near(At(r.surface(), cx - d, cy + d), blue, 3));
        EXPECT_TRUE(Near(At(r.surface(), cx + d, cy + d), white, 3));
    };
    CairoRenderer r(540, 960, dir_, &log_);  // half size
    // 1200 design pixels are 600 on this half-size surface, exactly half of the picture, so a
    // reduced copy is all that is needed.
    r.Draw(ListOf({DrawItem::Sprite("panel", 540, 960, 1200, 1200)}));
    quartersAt(r, 270, 480, 100);
    const std::size_t small = r.cacheStats().spriteBytes;
    // The whole picture takes 1200 x 1200 x 4 = 5,760,000 bytes; holding less means that it was
    // dropped after the smaller copy had been made.
    EXPECT_LT(small, 1200u * 1200 * 4) << "the full size is still held";

    // A little past its size it makes do; twice its size it reads the file.
    r.Draw(ListOf({DrawItem::Sprite("panel", 540, 960, 1300, 1300)}));
    // 1300 design pixels are 650 on the surface, slightly more than the 600 held. Equal bytes show
    // that the copy was stretched and nothing was loaded.
    EXPECT_EQ(r.cacheStats().spriteBytes, small);
    quartersAt(r, 270, 480, 100);
    r.Draw(ListOf({DrawItem::Sprite("panel", 540, 960, 1800, 1800)}));
    // Now 900 surface pixels are wanted against 600 held, too much to stretch. The count passes
    // the size of the full picture, so that has been read once more.
    EXPECT_GT(r.cacheStats().spriteBytes, 1200u * 1200 * 4);
    quartersAt(r, 270, 480, 200);
    // Checked before the file is deleted, so it speaks only for the draws made while the picture
    // could still be read.
    EXPECT_TRUE(log_.Warnings().empty());

    // The file gone by then: the half size stretched is better than nothing.
    CairoRenderer other(540, 960, dir_, &log_);
    other.Draw(ListOf({DrawItem::Sprite("panel", 540, 960, 1200, 1200)}));
    // The order matters: the first draw has to load the picture and keep its smaller copy while
    // the file is there, and only then may it vanish.
    fs::remove(dir_ + "/panel.png");
    other.Draw(ListOf({DrawItem::Sprite("panel", 540, 960, 1800, 1800)}));
    quartersAt(other, 270, 480, 200);
}

TEST_F(RenderTest, SpritesDrawnAtMoreThanHalfTheirSizeKeepNoReducedCopies) {
    // A background drawn at its size in a large window: the picture as read
    // and nothing else (a half-size copy would be a quarter more, unused).
    CairoRenderer r(1080, 1920, dir_, &log_);
    // 1,048,576 bytes, four for each pixel of the picture as it was read.
    const std::size_t full = 512u * 512 * 4;
    r.Draw(ListOf({DrawItem::Sprite("quarters", 540, 960, 512, 512)}));
    EXPECT_EQ(r.cacheStats().spriteBytes, full);
    // 300 is still above half of 512, so the limit of 256 is not reached and the count must not
    // move.
    r.Draw(ListOf({DrawItem::Sprite("quarters", 540, 960, 300, 300)}));
    EXPECT_EQ(r.cacheStats().spriteBytes, full);
    // At half its size or less the reduced copy is made, and drawn from.
    r.Draw(ListOf({DrawItem::Sprite("quarters", 540, 960, 200, 200)}));
    // A half-size copy beside the full picture makes 1.25 times its bytes, and a whole chain of
    // halvings stays under 1.34 times. The bound of 1.5 allows either, and also the case where
    // only reduced copies remain.
    EXPECT_LT(r.cacheStats().spriteBytes, full * 3 / 2);
    EXPECT_GT(r.cacheStats().spriteBytes, 0u);
    // The sprite covers 440 to 640 across and 860 to 1060 down, so these two points lie in its top
    // left and bottom right quarters.
    EXPECT_TRUE(Near(At(r.surface(), 500, 920), {255, 0, 0}, 3));
    EXPECT_TRUE(Near(At(r.surface(), 580, 1000), {255, 255, 255}, 3));
}

TEST_F(RenderTest, LaterItemsDrawOverEarlierOnes) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    r.Draw(ListOf({DrawItem::Sprite("red", 540, 960, 200, 200), DrawItem::Rect(540, 960, 50, 50, kGreen)}));
    // Tolerance 0 is possible here because both points are deep inside flat, opaque areas where
    // nothing is blended.
    EXPECT_TRUE(Near(At(r.surface(), 540, 960), {0, 255, 0}, 0));
    // Inside the red square, which reaches to 640, but outside the green one, which ends at 565.
    EXPECT_TRUE(Near(At(r.surface(), 600, 960), {255, 0, 0}, 0));
}

// A failed load has to be remembered as well as a good one. Otherwise the file would be tried, and
// the log filled, again in each frame.
TEST_F(RenderTest, MissingAndBrokenSpritesAreReportedOnceAndDrawNothing) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    const DrawList list = ListOf({DrawItem::Sprite("nope", 200, 200, 100, 100), DrawItem::Sprite("nope", 400, 200, 100, 100),
                                  DrawItem::Sprite("broken", 600, 200, 100, 100), DrawItem::Sprite("red", 540, 960, 100, 100)});
    // "nope" occurs twice in the list and the list is drawn three times, so six attempts must end
    // in one warning.
    for (int frame = 0; frame < 3; ++frame) r.Draw(list);
    // Counts the warnings that contain a word. The callers pass the name with its quotes, so that
    // it is found as a name and not as part of other text.
    auto mentions = [&](const std::string& word) {
        return std::count_if(log_.Warnings().begin(), log_.Warnings().end(),
                             [&](const std::string& w) { return w.find(word) != std::string::npos; });
    };
    EXPECT_EQ(mentions("\"nope\""), 1);
    EXPECT_EQ(mentions("\"broken\""), 1);
    // The total is checked too, so that a warning about anything else cannot slip by.
    EXPECT_EQ(log_.Warnings().size(), 2u);
    EXPECT_TRUE(Near(At(r.surface(), 200, 200), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(r.surface(), 600, 200), {0, 0, 0}, 0));
    // An item listed after the bad ones still appears: a failed sprite is skipped and does not end
    // the frame.
    EXPECT_TRUE(Near(At(r.surface(), 540, 960), {255, 0, 0}, 0));
}

// The log argument may be left out. The renderer must then collect warnings itself, still once per
// name, and give them out through log().
TEST_F(RenderTest, RendererWithoutALogKeepsItsOwn) {
    CairoRenderer r(108, 192, dir_);
    r.Draw(ListOf({DrawItem::Sprite("nope", 540, 960, 100, 100)}));
    r.Draw(ListOf({DrawItem::Sprite("nope", 540, 960, 100, 100)}));
    EXPECT_EQ(r.log().Warnings().size(), 1u);
}

// ------------------------------------------------------------------ text

bool Lit(Px p) { return p.r + p.g + p.b > 90; }

// Drawing nothing, or drawing outside the box, is what a font that lacks the characters or is
// badly measured would give. Counting lit pixels catches both without depending on the shapes of
// any particular font.
TEST_F(RenderTest, TextInEveryScriptShowsInsideItsBox) {
    struct TextCase {
        const char* name;
        std::string text;
        std::string font;
    };
    const std::vector<TextCase> cases = {
        {"Latin", "City", ""},
        {"Korean", "도시", ""},
        {"Japanese", "都市", ""},
        {"digits in bold", "16384", ""},
        {"a family that is not installed", "도시 City", "No Such Family 42"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CairoRenderer r(1080, 1920, dir_, &log_);
        DrawItem t = DrawItem::Label(c.text, 540, 960, 600, 96);
        t.font = c.font;
        t.bold = true;
        r.Draw(ListOf({t}));
        // The box is 600 wide about 540, so 240 to 840; the 70 rows above and below 960 leave room
        // for a line of size 96.
        const Blob inside = Find(r.surface(), 240, 890, 840, 1030, Lit);
        const Blob all = FindAll(r.surface(), Lit);
        EXPECT_GT(inside.count, 400) << "the text is (nearly) blank";
        // Both counts use the same test for lit pixels, so they can differ only by pixels that lie
        // outside the window.
        EXPECT_EQ(all.count, inside.count) << "some of the text is outside its box";
        // Centred both ways.
        EXPECT_NEAR(inside.cx, 540, 25);
        EXPECT_NEAR(inside.cy, 960, 20);
    }
}

TEST_F(RenderTest, TextAlignsWithinItsBoxAndCentresVertically) {
    // Keyed by the align value: 0 is left, 1 is centred and 2 is right, as the checks after the
    // loop show.
    std::map<int, Blob> byAlign;
    for (int align : {0, 1, 2}) {
        CairoRenderer r(1080, 1920, dir_, &log_);
        DrawItem t = DrawItem::Label("88", 540, 700, 800, 120);
        t.align = align;
        r.Draw(ListOf({t}));
        byAlign[align] = FindAll(r.surface(), Lit);
        // Fatal on purpose: a blank picture has its centre at 0, and the position checks would
        // then fail with misleading numbers.
        ASSERT_GT(byAlign[align].count, 100);
        // Digits sit about the middle of the line.
        EXPECT_NEAR(byAlign[align].cy, 700, 15) << "align " << align;
    }
    // The centre of the ink is compared, not its edge. Two digits of size 120 are far narrower
    // than the box of 800, so left aligned text must have its centre below 290.
    EXPECT_LT(byAlign[0].cx, 540 - 250);  // the box runs from 140 to 940
    EXPECT_GT(byAlign[0].cx, 140);
    EXPECT_NEAR(byAlign[1].cx, 540, 10);
    EXPECT_GT(byAlign[2].cx, 540 + 250);
    EXPECT_LT(byAlign[2].cx, 940);
}

// A width of 0 means there is nothing to align within, so the anchor itself becomes the edge from
// which the text runs.
TEST_F(RenderTest, TextWithoutABoxHangsFromItsAnchor) {
    // World labels have no meaningful box: left aligned text starts at x,
    // right aligned ends there.
    for (int align : {0, 2}) {
        CairoRenderer r(1080, 1920, dir_, &log_);
        DrawItem t = DrawItem::Label("City", 540, 960, 0, 80);
        t.align = align;
        r.Draw(ListOf({t}));
        // The surface is cut at the anchor, x = 540, and the lit pixels are counted on either
        // side.
        const Blob left = Find(r.surface(), 0, 0, 540, 1920, Lit), right = Find(r.surface(), 540, 0, 1080, 1920, Lit);
        SCOPED_TRACE(align);
        EXPECT_GT((align == 0 ? right : left).count, 200);
        // A few pixels may cross the anchor, since smoothed edges and letter shapes do not stop
        // exactly at the origin of the text.
        EXPECT_LT((align == 0 ? left : right).count, 20);
    }
}

TEST_F(RenderTest, TextOutlineAndAlpha) {
    // Red without green or blue. White letters fail it because their green and blue are high, so
    // only the outline can match.
    auto reddish = [](Px p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    CairoRenderer r(1080, 1920, dir_, &log_);
    DrawItem t = DrawItem::Label("CITY", 540, 960, 800, 120);
    r.Draw(ListOf({t}));
    // The same label without an outline is checked first, which shows that the later matches come
    // from the outline and not from the smoothed edges of the letters.
    EXPECT_EQ(FindAll(r.surface(), reddish).count, 0);

    t.outline = {1, 0, 0, 1};
    r.Draw(ListOf({t}));
    EXPECT_GT(FindAll(r.surface(), reddish).count, 300);
    // The letters stay on top of their outline.
    EXPECT_GT(FindAll(r.surface(), [](Px p) { return p.r > 240 && p.g > 240 && p.b > 240; }).count, 300);

    // Half alpha fades letters and outline together, drawn fresh or again.
    t.color.a = 0.5f;
    // One renderer has already drawn this text at full alpha and may reuse pictures of it, while
    // the other starts with nothing. Both have to give the same fading.
    CairoRenderer fresh(1080, 1920, dir_, &log_);
    for (CairoRenderer* each : {&r, &fresh}) {
        each->Draw(ListOf({t}));
        // If the letters were blended at half alpha over an outline already blended at half alpha,
        // red would reach 0.5 + 0.5 x 0.5, about 191. Fading the finished text as a whole leaves
        // both near 128, below the limit of 140.
        EXPECT_EQ(FindAll(each->surface(), [](Px p) { return p.r > 140 || p.g > 140; }).count, 0);
        EXPECT_GT(FindAll(each->surface(), [](Px p) { return p.g > 100 && p.b > 100; }).count, 300);
        EXPECT_GT(FindAll(each->surface(), [](Px p) { return p.r > 100 && p.g < 40; }).count, 100);
    }
}

// The list is in design coordinates and does not change; only the surface does. Text pictures made
// for the old scale must not be used again, or the letters would stay at their former size.
TEST_F(RenderTest, TextFollowsTheScaleAfterResize) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    const DrawList list = ListOf({DrawItem::Label("Score", 540, 960, 900, 100)});
    r.Draw(list);
    const Blob big = FindAll(r.surface(), Lit);
    r.Resize(540, 960);
    r.Draw(list);
    const Blob small = FindAll(r.surface(), Lit);
    ASSERT_GT(big.count, 0);
    // A quarter of the pixels, centred on the scaled anchor.
    EXPECT_NEAR(static_cast<double>(small.count) / big.count, 0.25, 0.08);
    EXPECT_NEAR(small.cx, 270, 8);
    EXPECT_NEAR(small.cy, 480, 8);
}

TEST_F(RenderTest, RepeatedTextIsDrawnFromOnePicture) {
    CairoRenderer r(540, 960, dir_, &log_);
    // Text, size and box width agree and only the place differs, so one cached picture should
    // serve both labels.
    const DrawList same = ListOf({DrawItem::Label("2048", 300, 300, 200, 60), DrawItem::Label("2048", 600, 600, 200, 60)});
    r.Draw(same);
    const unsigned char* data = cairo_image_surface_get_data(r.surface());
    // Copied, because the later draws go into the renderer's surface and would otherwise change
    // the very bytes they are compared with.
    const std::vector<unsigned char> before(data, data + cairo_image_surface_get_stride(r.surface()) * 960);
    for (int i = 0; i < 5; ++i) r.Draw(same);
    EXPECT_EQ(r.cacheStats().textImages, 1u);
    EXPECT_EQ(0, std::memcmp(before.data(), cairo_image_surface_get_data(r.surface()), before.size()))
        << "a picture from the cache differs from the first drawing";
}

TEST_F(RenderTest, CachesStayBoundedWhenEveryFrameIsNew) {
    // A score counting up and a tint sweeping through colours: every frame
    // makes a new text picture and a new tinted copy.
    CairoRenderer r(540, 960, dir_, &log_);
    for (int frame = 0; frame < 600; ++frame) {
        DrawItem tinted = DrawItem::Sprite("red", 540, 960, 100, 100);
        // Green runs through 256 steps and blue moves on at frames 256 and 512, so none of the 600
        // tints occurs twice and no tinted copy can be reused.
        tinted.color = {1, (frame % 256) / 255.0f, ((frame / 256) % 256) / 255.0f};
        r.Draw(ListOf({DrawItem::Label(std::to_string(frame), 540, 300, 400, 80), tinted}));
    }
    const auto stats = r.cacheStats();
    // 600 different pictures were asked for, so a count below 200 shows that old ones are let go.
    EXPECT_LT(stats.textImages, 200u);
    EXPECT_LT(stats.spriteCopies, 200u);
    // A cache that kept nothing at all would pass the upper limits too; this rules it out.
    EXPECT_GT(stats.textImages, 0u);
}

// ------------------------------------------------------------------ trails

TEST_F(RenderTest, TrailIsATaperedTubeThatCoversOnce) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    // Half white over black gives 128, while covering a spot twice would give about 191. That gap
    // is what makes double painting visible.
    const Color halfWhite{1, 1, 1, 0.5f};
    r.Draw(ListOf({
        // Doubling back on itself, the runs closer than their width: the
        // overlap must not be brighter.
        DrawItem::Trail({{300, 600}, {700, 600}, {700, 660}, {300, 660}}, {80, 80, 80, 80}, halfWhite),
        // From a point to 100 wide.
        DrawItem::Trail({{200, 1500}, {500, 1500}, {800, 1500}}, {0, 50, 100}, halfWhite),
    }));
    const Px half{128, 128, 128};
    // The first run is 80 wide about y = 600 and so covers 560 to 640; the second, about y = 660,
    // covers 620 to 700. They share the strip from 620 to 640.
    EXPECT_TRUE(Near(At(r.surface(), 500, 600), half, 3));
    EXPECT_TRUE(Near(At(r.surface(), 700, 630), half, 3));  // in the turn
    // 30 to the right of the corner point, within the 40 that half the width allows. A joint that
    // simply ended at x = 700 would leave this pixel black.
    EXPECT_TRUE(Near(At(r.surface(), 730, 600), half, 3));  // the outside of the corner is round, not notched
    EXPECT_TRUE(Near(At(r.surface(), 500, 630), half, 3));  // both runs cover this
    EXPECT_TRUE(Near(At(r.surface(), 500, 760), {0, 0, 0}, 0));
    EXPECT_EQ(FindAll(r.surface(), [](Px p) { return p.r > 131; }).count, 0) << "some part is covered twice";
    // Tapered: wide at the head, nothing much at the tail.
    EXPECT_TRUE(Near(At(r.surface(), 760, 1540), half, 3));
    // At 250 the width has only reached about 8, so 20 below the middle is bare.
    EXPECT_TRUE(Near(At(r.surface(), 250, 1520), {0, 0, 0}, 0));
    // A wider tolerance, since the tube is only some eight pixels high here and smoothing reaches
    // further into it.
    EXPECT_TRUE(Near(At(r.surface(), 250, 1500), half, 30));
}

TEST_F(RenderTest, DegenerateTrailsDrawNothing) {
    CairoRenderer r(1080, 1920, dir_, &log_);
    r.Draw(ListOf({
        DrawItem::Trail({{100, 100}}, {50}, Color::White()),
        DrawItem::Trail({{100, 100}, {100, 100}, {100, 100}}, {0, 0, 0}, Color::White()),
        DrawItem::Trail({{100, 100}, {300, 100}}, {40}, Color::White()),  // fewer widths than points
        // Only the finite end can show: a disc 40 across at most.
        DrawItem::Trail({{NAN, 500}, {300, 500}}, {40, 40}, Color::White()),
    }));
    // The first three trails lie in the top 400 rows, so each of them must leave nothing lit
    // there.
    EXPECT_EQ(Find(r.surface(), 0, 0, 1080, 400, Lit).count, 0);
    // The trail with the NaN point sits at y = 500. A disc 40 across has about 1257 pixels, so the
    // limit admits that disc but not a stroke running off across the surface.
    EXPECT_LT(FindAll(r.surface(), Lit).count, 1400);
}

// ------------------------------------------------------------------ letterbox

TEST_F(RenderTest, LetterboxPutsDesignPointsWhereTheContextSaysTheyAre) {
    const Color clear{0.2f, 0.2f, 0.2f};
    // One size in the design's own proportions, one a fraction of a pixel off them, and others
    // much wider or taller, so that bars are wanted at the sides for some and above and below for
    // others.
    const std::vector<std::pair<int, int>> sizes = {{1080, 1920}, {1000, 1000}, {300, 900}, {541, 961},
                                                    {1920, 1080}, {333, 1111}, {1242, 2688}};
    const std::vector<Vec2> points = {{540, 960}, {200, 300}, {900, 1700}, {40, 40}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        PlatformServices services;
        services.screenWidth = w;
        services.screenHeight = h;
        Context ctx(services);
        // The Context and the renderer are told the size separately. The test is there to show
        // that both arrive at the same mapping from design to surface.
        ctx.SetScreenSize(w, h);
        const Letterbox lb = Letterbox::Fit(w, h);
        // The same numbers, bit for bit.
        const Vec2 origin = ctx.DesignToScreen({0, 0}), corner = ctx.DesignToScreen({1080, 1920});
        // Exact equality of floats is intended. If the two sides worked the mapping out in
        // different ways, touches could drift away from what is drawn.
        EXPECT_EQ(origin.x, lb.offsetX);
        EXPECT_EQ(origin.y, lb.offsetY);
        EXPECT_EQ(corner.x, lb.ToSurface({1080, 1920}).x);
        EXPECT_EQ(corner.y, lb.ToSurface({1080, 1920}).y);

        CairoRenderer r(w, h, dir_, &log_);
        for (Vec2 p : points) {
            // A green mark, and blue bands spilling past the left and top edges.
            r.Draw(ListOf({DrawItem::Rect(-50, 960, 120, 4000, kBlue), DrawItem::Rect(540, -50, 4000, 120, kBlue),
                           DrawItem::Rect(p.x, p.y, 60, 60, kGreen)},
                          clear));
            const Vec2 where = ctx.DesignToScreen(p);
            // The mark reaches 30 design pixels from its centre and the window 60, plus 3 surface
            // pixels for rounding, so the whole mark fits and its measured centre is not pulled to
            // one side.
            const int reach = static_cast<int>(60 * lb.scale) + 3;
            const Blob mark = Find(r.surface(), static_cast<int>(where.x) - reach, static_cast<int>(where.y) - reach,
                                   static_cast<int>(where.x) + reach, static_cast<int>(where.y) + reach,
                                   [](Px q) { return q.g > 128; });
            ASSERT_GT(mark.count, 0) << "no mark for " << p.x << "," << p.y;
            // Where a touch on the mark lands in the game.
            const Vec2 touched = ctx.ScreenToDesign({static_cast<float>(mark.cx), static_cast<float>(mark.cy)});
            // The allowance is three quarters of a surface pixel expressed in design units. At a
            // scale of 0.5 that makes 1.5.
            EXPECT_NEAR(touched.x, p.x, 0.75 / lb.scale);
            EXPECT_NEAR(touched.y, p.y, 0.75 / lb.scale);
        }
        // Bars outside the design screen, untouched by what spills over.
        const Px bar = ToPx(CairoRenderer::kBarColor), inside = ToPx(clear);
        // Very thin bars are skipped. At 541x961 less than half a pixel is left over at the sides,
        // too little for an outermost column of pure bar colour.
        if (lb.offsetX >= 2) {
            EXPECT_TRUE(Near(At(r.surface(), 0, h / 2), bar, 1));
            EXPECT_TRUE(Near(At(r.surface(), w - 1, h / 2), bar, 1));
        }
        if (lb.offsetY >= 2) {
            EXPECT_TRUE(Near(At(r.surface(), w / 2, 0), bar, 1));
            EXPECT_TRUE(Near(At(r.surface(), w / 2, h - 1), bar, 1));
        }
        // Ten design pixels in from the bottom right, away from the blue bands and the marks, so
        // the clear colour must show. It proves that the bars do not eat into the design screen.
        const Vec2 nearCorner = ctx.DesignToScreen({1070, 1910});
        EXPECT_TRUE(Near(At(r.surface(), static_cast<int>(nearCorner.x), static_cast<int>(nearCorner.y)), inside, 1));
    }
}

TEST_F(RenderTest, AnySizeIsSafe) {
    // One list with each kind of item, including a sprite larger than the screen and one of almost
    // no size, so that each surface size meets all the drawing paths.
    const DrawList busy = ListOf({
        DrawItem::Sprite("quarters", 300, 300, 3000, 3000),
        DrawItem::Sprite("red", 540, 960, 200, 200),
        DrawItem::Sprite("white", 100, 100, 0.001f, 0.001f),
        DrawItem::Label("도시 City 都市", 540, 500, 900, 90),
        DrawItem::Rect(540, 1500, 800, 100, kBlue, 40),
        DrawItem::Trail({{100, 1800}, {500, 1700}, {900, 1800}}, {0, 40, 80}, Color::White(0.6f)),
    });
    struct SizeCase {
        int w, h;
        int wantW, wantH;
        bool png;
    };
    // Negative sizes are expected to be reported as 0, while a size with one zero side is kept as
    // given. Such surfaces have no pixels, so WritePng must answer false.
    const std::vector<SizeCase> sizes = {{0, 0, 0, 0, false},          {1, 1, 1, 1, true},
                                         {0, 50, 0, 50, false},        {50, 0, 50, 0, false},
                                         {-3, -7, 0, 0, false},        {1, 1920, 1, 1920, true},
                                         {1920, 1, 1920, 1, true},     {3000, 5333, 3000, 5333, true},
                                         {40000, 40, 40000, 40, false}};  // past Cairo's limit
    const std::string png = dir_ + "/out.png";
    // One renderer goes through all the sizes in turn, so each resize also starts from whatever
    // the previous and perhaps unusable surface left behind.
    CairoRenderer r(100, 100, dir_, &log_);
    for (const SizeCase& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        r.Resize(s.w, s.h);
        EXPECT_EQ(r.width(), s.wantW);
        EXPECT_EQ(r.height(), s.wantH);
        r.Draw(busy);
        // The second draw of an unchanged list takes a different path, since the renderer compares
        // it with the frame before and paints only the differences.
        r.Draw(busy);
        EXPECT_EQ(r.WritePng(png), s.png);
        // Even with no pixels to draw on, surface() must return something, so callers need no null
        // check.
        ASSERT_NE(r.surface(), nullptr);
    }
    // And it still draws afterwards.
    r.Resize(1080, 1920);
    r.Draw(busy);
    EXPECT_TRUE(Near(At(r.surface(), 540, 960), {255, 0, 0}, 0));
    EXPECT_TRUE(r.WritePng(png));
}

TEST_F(RenderTest, DrawsIntoPixelsItIsGiven) {
    // As a window's framebuffer is handed over: rows with room to spare
    // after them, and whatever was there before. Not 9:16, so bars too.
    const int w = 300, h = 480, stride = w * 4 + 64;
    // The alpha byte of this filler is 0x12, so a pixel the renderer failed to paint shows up as
    // not opaque.
    const uint32_t junk = 0x12345678;
    // Declared before the renderer that will draw into it, so it is destroyed after it. The
    // renderer works on this memory directly and does not own it.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(stride / 4) * h, junk);
    auto* bytes = reinterpret_cast<unsigned char*>(pixels.data());
    const DrawList busy = ListOf({
        DrawItem::Sprite("quarters", 540, 700, 600, 600),
        With(DrawItem::Sprite("red", 300, 300, 200, 200), [](DrawItem& d) { d.rotation = 30; }),
        DrawItem::Label("도시 City", 540, 1500, 900, 90),
        DrawItem::Rect(540, 1750, 800, 100, {0, 0, 1, 0.5f}, 40),
    }, {0.2f, 0.3f, 0.4f, 1});

    // Draws the same list into a surface of its own and so provides the expected picture. It has
    // to live to the end of the test because want points into its memory.
    CairoRenderer own(w, h, dir_, &log_);
    own.Draw(busy);
    CairoRenderer r(1080, 1920, dir_, &log_);
    r.Draw(busy);  // text and copies at another scale, to be let go
    ASSERT_TRUE(r.DrawInto(bytes, w, h, stride));
    EXPECT_EQ(r.width(), w);
    EXPECT_EQ(r.height(), h);
    // The same address shows that the renderer draws straight into the caller's memory and does
    // not copy a finished picture there.
    EXPECT_EQ(cairo_image_surface_get_data(r.surface()), bytes);
    r.Draw(busy);
    // The same picture as in a surface of its own, every pixel opaque, and
    // nothing written past the end of a row.
    const unsigned char* want = cairo_image_surface_get_data(own.surface());
    const int wantStride = cairo_image_surface_get_stride(own.surface());
    long differ = 0, seeThrough = 0, spilled = 0;
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes while the vector holds 32-bit pixels, hence the division by 4.
        const uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * (stride / 4);
        const auto* wantRow = reinterpret_cast<const uint32_t*>(want + y * wantStride);
        for (int x = 0; x < w; ++x) {
            differ += row[x] != wantRow[x];
            seeThrough += (row[x] >> 24) != 0xFF;
        }
        // The pixels past the width belong to the caller and must still hold the filler.
        for (int x = w; x < stride / 4; ++x) spilled += row[x] != junk;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(spilled, 0);
    EXPECT_EQ(r.cacheStats().textImages, 1u) << "the text made for 1080x1920 is let go";

    // Pixels that do not suit are refused, and the renderer goes on where it was.
    EXPECT_FALSE(r.DrawInto(nullptr, w, h, stride));
    EXPECT_FALSE(r.DrawInto(bytes, 0, h, stride));
    EXPECT_FALSE(r.DrawInto(bytes, w, 0, stride));
    EXPECT_FALSE(r.DrawInto(bytes, w, h, w * 4 - 4));
    EXPECT_FALSE(r.DrawInto(bytes, w, h, w * 4 + 2));
    EXPECT_EQ(cairo_image_surface_get_data(r.surface()), bytes);
    EXPECT_EQ(r.width(), w);

    // Given the same pixels again, or others of the same size, the text
    // pictures stay; Resize, even to the same size, gives the renderer a
    // surface of its own and leaves the pixels alone.
    ASSERT_TRUE(r.DrawInto(bytes, w, h, stride));
    r.Draw(busy);
    EXPECT_EQ(r.cacheStats().textImages, 1u);
    r.Resize(w, h);
    EXPECT_NE(cairo_image_surface_get_data(r.surface()), bytes);
    // The memory is filled with a known value again, so that any write by a renderer that should
    // have let go of it can be noticed.
    std::fill(pixels.begin(), pixels.end(), junk);
    r.Draw(busy);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == junk; }));
    EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(r.surface()), want, static_cast<std::size_t>(wantStride) * h));
}

// ------------------------------------------------------------------ partial redraw

// A scene that changes a little each frame, as a game does: `f` is the frame.
using Scene = std::function<DrawList(int f)>;

// Four items that stay the same from frame to frame. Scenes insert, erase and recolour by position
// and a later test expects four items in the layer, so changing their number or order affects
// those too.
DrawList Backdrop(Color clear = {0.2f, 0.3f, 0.4f, 1}) {
    return ListOf({DrawItem::Sprite("quarters", 540, 960, 1080, 1920), DrawItem::Sprite("ghost", 540, 900, 900, 1100),
                   DrawItem::Label("Seoul", 540, 150, 600, 90), DrawItem::Rect(540, 1750, 800, 100, {0, 0, 1, 0.5f}, 40)},
                  clear);
}

struct PartialCase {
    const char* name;
    int width, height;
    Scene scene;
};

// Draws each scene frame by frame in two renderers, one repainting only what changed and one
// painting everything, and demands equal pixels. Any place the first forgets to repaint shows up
// as a difference.
TEST_F(RenderTest, FramesPaintedInPartAreThoseDrawnWhole) {
    const std::vector<PartialCase> cases = {
        {"a brick slides across the board", 270, 480,
         [](int f) {
             DrawList l = Backdrop();
             // The brick goes in above the two sprites and below the label, so what lies over it
             // must be repainted as well. At this scale of 0.25 it moves by 4.3 and 1.3 surface
             // pixels a frame, which keeps its edges off whole pixels.
             l.items.insert(l.items.begin() + 2, DrawItem::Sprite("red", 100 + 17.3f * f, 800 + 5.1f * f, 190, 190));
             return l;
         }},
        {"items come and go in the middle of the list", 270, 480,
         [](int f) {
             DrawList l = Backdrop();
             if (f % 3 == 0) l.items.insert(l.items.begin() + 1, DrawItem::Sprite("halves", 300, 500, 300, 300));
             // What is erased depends on the line before. Alone, as at f = 1, index 2 is the
             // label; at f = 9 "halves" has been inserted first and index 2 is the ghost sprite.
             if (f % 4 == 1) l.items.erase(l.items.begin() + 2);
             if (f % 5 == 2) l.items.push_back(DrawItem::Label("Combo x" + std::to_string(f), 540, 1000, 700, 80));
             return l;
         }},
        {"turned, tinted and see-through items move", 270, 480,
         [](int f) {
             DrawList l = Backdrop();
             DrawItem spark = DrawItem::Sprite("glow", 540, 700, 260 + 4.0f * f, 260, {1, 0.8f, 0.3f, 0.7f});
             spark.rotation = 7.5f * f;
             DrawItem tinted = DrawItem::Sprite("white", 200, 1200 - 9.0f * f, 150, 150, {0.3f, 0.9f, 0.2f, 1});
             DrawItem bar = DrawItem::Rect(540, 1600, 700, 40, {0.4f, 0.8f, 0.5f, 1}, 18);
             bar.fill = 0.02f * f;
             DrawItem label = DrawItem::Label(std::to_string(1000 + 37 * f), 540, 300, 500, 70);
             // The label is turned in every seventh frame only, so the area it covers jumps back
             // and forth instead of growing steadily.
             label.rotation = f % 7 == 0 ? 10.0f : 0.0f;
             l.items.insert(l.items.end(), {spark, tinted, bar, label});
             return l;
         }},
        {"a trail follows a falling brick", 270, 480,
         [](int f) {
             DrawList l = Backdrop();
             std::vector<Vec2> points;
             std::vector<float> widths;
             for (int i = 0; i < 8; ++i) {
                 // The last point is the head, at 300 + 25f, and the tail follows 210 above it.
                 // The sine moves the points sideways as f grows, so the whole shape changes in
                 // each frame and does not merely slide.
                 points.push_back({400 + 10.0f * std::sin(0.4f * (i + f)), 300 + 25.0f * f - 30.0f * (7 - i)});
                 widths.push_back(12.0f * i);
             }
             l.items.push_back(DrawItem::Trail(points, widths, {1, 1, 1, 0.45f}));
             return l;
         }},
        {"the bottom changes after staying a while", 270, 480,
         [](int f) {
             DrawList l = Backdrop();
             // By frame 35 the bottom items have been still long enough to be kept in a painted
             // layer. Changing one of them must make that layer out of date, or the old tint would
             // remain.
             if (f >= 35) l.items[1].color = {0.5f, 1, 1, 1};
             l.items.push_back(DrawItem::Sprite("red", 540, 900 + 3.0f * f, 100, 100));
             return l;
         }},
        {"the clear colour changes", 270, 480,
         [](int f) { return Backdrop({0.1f * (f / 10), 0.3f, 0.4f, 1}); }},
        {"a window of another shape, with bars", 320, 480,
         [](int f) {
             // 480 rows give a scale of 0.25, so the design screen is 270 wide and a bar of 25
             // pixels is left on each side.
             DrawList l = Backdrop();
             l.items.push_back(DrawItem::Sprite("halves", 60 + 20.0f * f, 60, 200, 200));  // runs into the bar
             return l;
         }},
        {"the same frame again and again", 270, 480, [](int) { return Backdrop(); }},
    };
    for (const PartialCase& c : cases) {
        SCOPED_TRACE(c.name);
        CairoRenderer part(c.width, c.height, dir_, &log_);
        CairoRenderer whole(c.width, c.height, dir_, &log_);
        // This renderer paints the full frame each time and so serves as the model for the other.
        whole.SetPartialRedraw(false);
        for (int f = 0; f < 45; ++f) {
            const DrawList l = c.scene(f);
            part.Draw(l);
            whole.Draw(l);
            // Fatal, because an error left in a partly painted frame is carried into the following
            // ones; the first frame that differs is the useful one.
            ASSERT_EQ(CompareSurfaces(part.surface(), whole.surface(), 0), 0.0) << "frame " << f;
        }
    }
    EXPECT_TRUE(log_.Warnings().empty());
}

// The counterpart of the comparison above: painting everything would give right pixels too, so
// here Damage() is checked for how little was painted.
TEST_F(RenderTest, OnlyWhatChangedIsPaintedAgain) {
    CairoRenderer r(540, 960, dir_, &log_);
    DrawList l = Backdrop();
    r.Draw(l);
    ASSERT_EQ(r.Damage().size(), 1u);
    EXPECT_EQ(r.Damage()[0], (PixelRect{0, 0, 540, 960})) << "the first frame is painted whole";
    for (int f = 0; f < 5; ++f) {
        r.Draw(l);
        EXPECT_TRUE(r.Damage().empty()) << "a still frame paints nothing";
    }
    // A brick moves by 20 design pixels: its old and new places, no more.
    l.items.push_back(DrawItem::Sprite("red", 300, 600, 100, 100));
    r.Draw(l);
    // At half scale the brick covered 125 to 175 across and now covers 135 to 185, always between
    // 275 and 325 down. Old and new places together span 125 to 185, and 4 pixels are allowed for
    // smoothed edges.
    l.items.back().x += 20;
    r.Draw(l);
    long area = 0;
    for (const PixelRect& d : r.Damage()) {
        area += static_cast<long>(d.w) * d.h;
        EXPECT_GE(d.x, 125 - 4);
        EXPECT_LE(d.x + d.w, 185 + 4);
        EXPECT_GE(d.y, 275 - 4);
        EXPECT_LE(d.y + d.h, 325 + 4);
    }
    // With no rectangles at all the checks in the loop would never run, so this makes sure that
    // something was painted.
    EXPECT_GT(area, 0);
    // The items that stayed at the bottom are kept painted in a layer.
    for (int f = 0; f < 5; ++f) r.Draw(l);
    // The four items of Backdrop. The brick, which has moved recently, is not counted among them.
    EXPECT_EQ(r.cacheStats().layerItems, 4u);
    // Asked to forget, or told to paint whole, the next frame is painted whole.
    r.Invalidate();
    r.Draw(l);
    ASSERT_EQ(r.Damage().size(), 1u);
    EXPECT_EQ(r.Damage()[0], (PixelRect{0, 0, 540, 960}));
    r.SetPartialRedraw(false);
    r.Draw(l);
    ASSERT_EQ(r.Damage().size(), 1u);
    EXPECT_EQ(r.cacheStats().layerItems, 0u);
}

// ------------------------------------------------------------------ references

cairo_surface_t* Solid(int w, int h, uint32_t argb) {
    // The caller owns the returned surface and has to destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s));
        std::fill(row, row + w, argb);
    }
    // Cairo has to be told that the pixels were written behind its back, just as the flush above
    // was needed before touching them.
    cairo_surface_mark_dirty(s);
    return s;
}

TEST(ReferenceImage, CountsPixelsOffByMoreThanTheTolerance) {
    cairo_surface_t* a = Solid(20, 10, 0xFF808080);
    cairo_surface_t* close = Solid(20, 10, 0xFF838080);  // red 3 higher
    cairo_surface_t* part = Solid(20, 10, 0xFF808080);
    {
        cairo_t* cr = cairo_create(part);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, 5, 10);  // a quarter
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    cairo_surface_t* other = Solid(10, 20, 0xFF808080);
    EXPECT_EQ(CompareSurfaces(a, a, 0), 0.0);
    // The tolerance itself still passes: red differs by 3, which is fine at 3 and counts at 2,
    // where the whole picture is off and the result is 1.
    EXPECT_EQ(CompareSurfaces(a, close, 3), 0.0);
    EXPECT_EQ(CompareSurfaces(a, close, 2), 1.0);
    // 5 x 10 of the 200 pixels are white instead of grey, 127 away in each channel, which makes
    // exactly a quarter.
    EXPECT_DOUBLE_EQ(CompareSurfaces(a, part, 10), 0.25);
    // Both hold 200 pixels, but the shapes differ. That counts as entirely different, even at a
    // tolerance that would accept any colour.
    EXPECT_EQ(CompareSurfaces(a, other, 255), 1.0);
    // The fourth argument is optional. When given, it receives a new picture of the differences
    // that the caller must destroy, which is done below with the others.
    cairo_surface_t* diff = nullptr;
    CompareSurfaces(a, part, 10, &diff);
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(diff), 20);
    for (auto* s : {a, close, part, other, diff}) cairo_surface_destroy(s);
}

TEST_F(RenderTest, ReferenceIsWrittenOnRequestAndComparedOtherwise) {
    // The folder "reference" does not exist yet, so writing the picture has to create it.
    const std::string ref = dir_ + "/reference/scene.png";
    CairoRenderer r(108, 192, dir_, &log_);
    r.Draw(ListOf({DrawItem::Sprite("red", 540, 960, 400, 400), DrawItem::Label("City", 540, 400, 800, 120)}));

    ASSERT_EQ(setenv("CB_UPDATE_REFERENCE", "1", 1), 0);
    EXPECT_EQ(CompareToReference(r.surface(), ref, 0), 0.0);
    // Removed straight after the one call that needs it. Left in place, it would make the
    // comparisons below overwrite the reference instead of checking against it.
    unsetenv("CB_UPDATE_REFERENCE");
    ASSERT_TRUE(fs::exists(ref));

    EXPECT_EQ(CompareToReference(r.surface(), ref, 0), 0.0);
    // A changed scene: the square moved.
    r.Draw(ListOf({DrawItem::Sprite("red", 300, 960, 400, 400), DrawItem::Label("City", 540, 400, 800, 120)}));
    const double off = CompareToReference(r.surface(), ref, 8);
    // At a scale of 0.1 the 40 pixel square moves by 24, which uncovers and covers 24 x 40 pixels
    // each. That is 1920 of 20736, about 0.09, so the limits sit well to either side.
    EXPECT_GT(off, 0.02);
    EXPECT_LT(off, 0.2);
    // A missing reference counts as completely different, whatever the tolerance, so it cannot
    // pass unnoticed.
    EXPECT_EQ(CompareToReference(r.surface(), dir_ + "/reference/none.png", 255), 1.0);
    CairoRenderer wide(192, 108, dir_, &log_);
    wide.Draw(ListOf({}));
    EXPECT_EQ(CompareToReference(wide.surface(), ref, 255), 1.0);
    // Comparisons that fail leave their pictures in the working directory, not in the test's own
    // folder, so TearDown would not remove them.
    for (const char* leftover : {"scene.actual.png", "scene.diff.png", "none.actual.png"}) fs::remove(leftover);
}

// ------------------------------------------------------------------ desktop command line

EnvLookup EnvOf(std::map<std::string, std::string> vars) {
    // The map is captured by value, so the lookup stays usable after the argument is gone. A
    // variable that is not in it gives nullopt, as one that is not set.
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// A --lang argument outranks the environment, where LC_ALL and LC_MESSAGES outrank LANG. An
// unknown locale quietly gives English, but an unknown --lang gives English with a warning and
// does not fall back to the locale. Of several --lang arguments the last one decides, about the
// warning too.
TEST(DesktopOptions, LanguageComesFromTheCommandLineOrTheLocale) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string want;
        bool warned = false;  // the player is told the name is not a language of the game
    };
    const std::vector<Case> cases = {
        {{}, {{"LANG", "ko_KR.UTF-8"}}, "Korean"},
        {{}, {{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
        {{}, {{"LANG", "de_DE.UTF-8"}}, "English"},
        {{}, {{"LANG", "C"}}, "English"},
        {{}, {}, "English"},
        {{}, {{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "Japanese"},
        {{}, {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, "Korean"},
        {{}, {{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", ""}}, "Korean"},
        {{"--lang", "Japanese"}, {{"LANG", "ko_KR.UTF-8"}}, "Japanese"},
        {{"--lang=korean"}, {}, "Korean"},
        {{"--lang", "ko_KR"}, {}, "Korean"},
        {{"--lang", "English"}, {{"LANG", "ja_JP"}}, "English"},
        {{"--lang", "en_GB.UTF-8"}, {{"LANG", "ko_KR"}}, "English"},
        {{"--lang", "Klingon"}, {{"LANG", "ko_KR"}}, "English", true},
        {{"--lang", "fr_FR"}, {}, "English", true},
        {{"--lang", "kor"}, {}, "English", true},
        {{"--lang="}, {{"LANG", "ja_JP"}}, "English", true},
        {{"--lang", "Klingon", "--lang", "Korean"}, {}, "Korean"},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = ParseDesktopOptions(c.args, EnvOf(c.env));
        // A language that is not known is never an error, so the game still starts.
        EXPECT_EQ(p.error, "");
        const std::string what = c.args.empty() ? "(env)" : c.args.back();
        EXPECT_EQ(p.options.language, c.want) << what;
        EXPECT_EQ(!p.warning.empty(), c.warned) << what << ": " << p.warning;
    }
}

TEST(DesktopOptions, ValuesAndMistakes) {
    const EnvLookup env = EnvOf({{"HOME", "/home/kim"}});
    auto parse = [&](std::vector<std::string> args) { return ParseDesktopOptions(args, env); };

    // The values here follow their option as separate arguments; the form with an equals sign and
    // a capital X is tried further down.
    ParsedOptions p = parse({"--window", "540x960", "--seed", "42", "--frames", "10", "--shot", "a.png", "--data",
                             "/saves", "--stats"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.windowWidth, 540);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_EQ(p.options.seed, std::optional<uint64_t>(42));
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(p.options.shotPath, "a.png");
    EXPECT_EQ(p.options.dataDir, "/saves");
    EXPECT_TRUE(p.options.stats);

    p = parse({"--window=300X900"});
    EXPECT_EQ(p.options.windowWidth, 300);
    EXPECT_EQ(p.options.windowHeight, 900);
    p = parse({});
    // Options that are not given keep values that cannot be mistaken for input: no seed at all, -1
    // frames and a width of 0, since both -2 frames and a window of 0x960 are refused below.
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_EQ(p.options.frames, -1);
    EXPECT_EQ(p.options.windowWidth, 0);
    EXPECT_TRUE(parse({"--help"}).options.help);

    // Each of these must be refused as a whole: incomplete or malformed values, trailing
    // characters, negative numbers, missing values, an unknown option and a bare word without any
    // option.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--window", "540"},
                                               {"--window", "0x960"},
                                               {"--window", "axb"},
                                               {"--window", "540x960x2"},
                                               {"--seed", "-1"},
                                               {"--seed", "12abc"},
                                               {"--frames", "-2"},
                                               {"--frames"},
                                               {"--data"},
                                               {"--data="},
                                               {"--shot", ""},
                                               {"--fullscreen"},
                                               {"540x960"}}) {
        // Only the presence of an error is checked, not its wording, so messages can be changed
        // freely.
        EXPECT_NE(parse(bad).error, "") << bad[0] << (bad.size() > 1 ? " " + bad[1] : "");
    }
}

TEST(DesktopOptions, SavesGoUnderTheUsersDataFolder) {
    EXPECT_EQ(DefaultDataDir(EnvOf({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/kim"}})), "/xdg/citybricks");
    EXPECT_EQ(DefaultDataDir(EnvOf({{"HOME", "/home/kim"}})), "/home/kim/.local/share/citybricks");
    // A relative XDG_DATA_HOME is to be ignored.
    EXPECT_EQ(DefaultDataDir(EnvOf({{"XDG_DATA_HOME", "data"}, {"HOME", "/home/kim"}})),
              "/home/kim/.local/share/citybricks");
    // Without --data the parser fills in the default folder itself, so dataDir is ready to use
    // after parsing.
    EXPECT_EQ(ParseDesktopOptions({}, EnvOf({{"XDG_DATA_HOME", "/xdg"}})).options.dataDir, "/xdg/citybricks");
}

}  // namespace
}  // namespace cb
