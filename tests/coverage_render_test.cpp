// White sprites take their colour as they are drawn: the colour through the
// sprite's coverage. The renderer may put such pixels down itself rather
// than through Cairo; either way they must be the bytes Cairo writes for the
// same colour through the same coverage, on every frame, whether the frame
// is painted whole, in part or from its bottom layer.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cairo/CairoRenderer.h"
#include "platform/cairo/ReferenceImage.h"

namespace cb {
namespace {

constexpr int kW = 1080, kH = 1920;  // the design size: one design pixel is one surface pixel
constexpr int kSide = 47, kTall = 23;  // rows of 32, 8, 4 and 3 pixels: each way a row is worked through
const Color kClear{0.2f, 0.35f, 0.6f, 1};

class CoverageRender : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/cb_coverage_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // White at every coverage from clear to full, in a pattern that
        // leaves runs of pixels clear too, and whole rows.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kTall);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < kTall; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < kSide; ++x) {
                const bool clear = y % 7 == 3 || (x / 4 + y) % 5 == 0;
                const uint32_t a = clear ? 0 : (x == y ? 255 : (x * 29 + y * 53) % 256);
                row[x] = a * 0x01010101u;  // premultiplied white
            }
        }
        cairo_surface_mark_dirty(s);
        ASSERT_EQ(cairo_surface_write_to_png(s, (dir_ + "/glow.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
        // The coverage as Cairo reads it back.
        cairo_surface_t* read = cairo_image_surface_create_from_png((dir_ + "/glow.png").c_str());
        coverage_ = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kTall);
        cairo_t* cr = cairo_create(coverage_);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, read, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(read);
    }
    void TearDown() override {
        cairo_surface_destroy(coverage_);
        std::filesystem::remove_all(dir_);
    }

    // The frame as Cairo paints it: the clear colour, then each colour
    // through the coverage with its top left corner at the given pixel.
    struct Put {
        int x, y;
        Color color;
    };
    cairo_surface_t* Expected(const std::vector<Put>& puts) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, kClear.r, kClear.g, kClear.b);
        cairo_paint(cr);
        for (const Put& p : puts) {
            cairo_set_source_rgba(cr, p.color.r, p.color.g, p.color.b, Clamp01(p.color.a));
            cairo_mask_surface(cr, coverage_, p.x, p.y);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return s;
    }
    // The sprite item whose drawn top left corner is the pixel (x, y).
    static DrawItem At(const Put& p) {
        return DrawItem::Sprite("glow", p.x + kSide / 2.0f, p.y + kTall / 2.0f, kSide, kTall, p.color);
    }

    std::string dir_;
    cairo_surface_t* coverage_ = nullptr;
    Log log_;
};

TEST_F(CoverageRender, ColoursThroughCoverageAreTheBytesCairoWrites) {
    struct Case {
        const char* name;
        Color color;
    };
    const Case cases[] = {
        {"white", Color::White()},
        {"opaque colour", {0.3f, 0.9f, 0.2f, 1}},
        {"see-through colour", {1, 0.5f, 0.25f, 0.37f}},
        {"nearly clear", {0.5f, 0.5f, 0.5f, 0.004f}},
        {"channels past their range", {1.7f, -0.2f, 0.5f, 0.8f}},
        {"alpha past its range", {0.1f, 0.2f, 0.9f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool partial : {true, false}) {
            SCOPED_TRACE(partial ? "painted in part" : "painted whole");
            CairoRenderer r(kW, kH, dir_, &log_);
            r.SetPartialRedraw(partial);
            // Still at the bottom of the list (it goes into the bottom layer
            // after a few frames), one moving over it and one running off
            // the screen's left and top edges.
            for (int f = 0; f < 6; ++f) {
                const std::vector<Put> puts = {
                    {400, 700, c.color}, {405 + 13 * f, 690 + 7 * f, c.color}, {-11 + f, -9, c.color}};
                DrawList l;
                l.clear = kClear;
                for (const Put& p : puts) l.items.push_back(At(p));
                r.Draw(l);
                cairo_surface_t* want = Expected(puts);
                EXPECT_EQ(CompareSurfaces(r.surface(), want, 0), 0.0) << "frame " << f;
                cairo_surface_destroy(want);
            }
        }
    }
    EXPECT_TRUE(log_.Warnings().empty());
}

}  // namespace
}  // namespace cb
