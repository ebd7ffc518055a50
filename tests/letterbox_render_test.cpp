// Windows of another shape than the phone's: the bars around the game show
// the city's own sky, ground and streets, or the logo's colour, never black.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"

namespace cb {
namespace {

struct Pixel {
    int r, g, b;
};

Pixel At(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

int Distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A pixel of a sprite file, at a fraction of its width and height.
Pixel SpritePixel(const std::string& name, float fx, float fy) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((std::string(CB_SPRITE_DIR) + "/" + name + ".png").c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << name;
    Pixel p{};
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        p = At(s, std::min(w - 1, static_cast<int>(fx * static_cast<float>(w))),
               std::min(h - 1, static_cast<int>(fy * static_cast<float>(h))));
    }
    cairo_surface_destroy(s);
    return p;
}

struct Shot {
    std::unique_ptr<Sim> sim;
    std::unique_ptr<CairoRenderer> renderer;
    Log log;
};

// The game opened on a window of w x h; `inGame`: run on into the play
// screen, else back to the studio logo.
std::unique_ptr<Shot> Open(int w, int h, bool inGame) {
    auto s = std::make_unique<Shot>();
    Sim::Options opt;
    opt.memoryStore = true;
    opt.tableDir = CB_TABLE_DIR;
    opt.screenW = w;
    opt.screenH = h;
    s->sim = std::make_unique<Sim>(opt);
    s->sim->Boot();
    EXPECT_NE(s->sim->game(), nullptr);
    if (inGame) {
        s->sim->Settle(5);
    } else {
        s->sim->app()->ctx().LoadScene("CompanyLogoScene");
        s->sim->Frames(2);
    }
    DrawList list;
    s->sim->app()->ctx().BuildDrawList(list);
    s->renderer = std::make_unique<CairoRenderer>(w, h, CB_SPRITE_DIR, &s->log);
    s->renderer->Draw(list);
    return s;
}

const Pixel kBar{9, 9, 11};  // the dark bars of a scene that says nothing

TEST(Letterbox, ATallPhoneShowsTheSkyAboveAndTheGroundBelow) {
    for (auto [w, h] : {std::pair{390, 844}, std::pair{360, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto s = Open(w, h, true);
        const Letterbox lb = s->renderer->letterbox();
        ASSERT_GT(lb.offsetY, 4);
        const Pixel sky = SpritePixel("theme_01_bg_top", 0.5f, 0.5f), ground = SpritePixel("theme_01_bg_bottom", 0.5f, 0.5f);
        for (int x : {1, w / 2, w - 2}) {
            EXPECT_LT(Distance(At(s->renderer->surface(), x, 1), sky), 6) << "top, x " << x;
            EXPECT_LT(Distance(At(s->renderer->surface(), x, static_cast<int>(lb.offsetY) - 2), sky), 6) << "top, x " << x;
            EXPECT_LT(Distance(At(s->renderer->surface(), x, h - 2), ground), 6) << "bottom, x " << x;
        }
        EXPECT_GT(Distance(sky, kBar), 60);
        EXPECT_TRUE(s->log.Warnings().empty()) << s->log.Warnings().front();
    }
}

TEST(Letterbox, AWideWindowShowsMoreOfTheCityLeftAndRight) {
    const int w = 1600, h = 900;
    auto s = Open(w, h, true);
    const Letterbox lb = s->renderer->letterbox();
    ASSERT_GT(lb.offsetX, 4);
    // A point of the window left and right of the game shows the street
    // picture at the same height, the sky high up and the ground low down.
    for (float fy : {0.05f, 0.5f, 0.995f}) {
        const int y = static_cast<int>(fy * h);
        for (int x : {2, static_cast<int>(lb.offsetX) - 40, w - 3}) {
            const float designX = (static_cast<float>(x) - lb.offsetX) / lb.scale;
            float fx = std::fmod(designX, DrawList::kDesignWidth) / DrawList::kDesignWidth;
            if (fx < 0) fx += 1;
            const Pixel want = SpritePixel("theme_01_bg_side", fx, fy);
            EXPECT_LT(Distance(At(s->renderer->surface(), x, y), want), 40) << "x " << x << " y " << y;
            EXPECT_GT(Distance(At(s->renderer->surface(), x, y), kBar), 60) << "x " << x << " y " << y;
        }
    }
}

TEST(Letterbox, TheLogoFillsTheWholeWindowWithItsColour) {
    const Pixel logo{18, 20, 31};  // the studio logo's background
    for (auto [w, h] : {std::pair{390, 844}, std::pair{1600, 900}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto s = Open(w, h, false);
        ASSERT_EQ(s->sim->app()->ctx().ActiveScene(), "CompanyLogoScene");
        for (auto [x, y] : {std::pair{1, 1}, std::pair{w - 2, h - 2}}) {
            const Pixel p = At(s->renderer->surface(), x, y);
            EXPECT_LT(Distance(p, logo), 6) << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
        }
    }
}

}  // namespace
}  // namespace cb
