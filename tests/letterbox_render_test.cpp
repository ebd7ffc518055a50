// Windows of another shape than the phone's: the bars around the game show
// the city's own sky, ground and streets, or the logo's colour, never black.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    // A player who has agreed to the notice of the first start.
    s->sim->store().Commit({{"NOTICE_POPUP_KEY", false, PrefValue::Int(1)}}, s->log);
    s->sim->Boot();
    EXPECT_NE(s->sim->game(), nullptr);
    if (inGame) {
        s->sim->Settle(5);
    } else {
        // Past the logo's fade-in (0.3 s), whose shade covers the whole window.
        s->sim->app()->ctx().LoadScene("CompanyLogoScene");
        s->sim->Frames(30);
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

// Where the picture's edge falls inside a pixel row, that row belongs to the
// bars: it shows the sky or the ground, not the scene's clear colour mixed
// into the picture's edge as a thin line of another shade.
TEST(Letterbox, ARowThePictureOnlyPartlyCoversShowsTheSurroundings) {
    for (auto [w, h] : {std::pair{390, 844}, std::pair{412, 915}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto s = Open(w, h, true);
        const Letterbox lb = s->renderer->letterbox();
        const float bottom = lb.offsetY + 1920 * lb.scale;
        ASSERT_GT(lb.offsetY - std::floor(lb.offsetY), 0.1f) << "the top edge falls inside a row";
        ASSERT_GT(bottom - std::floor(bottom), 0.1f) << "the bottom edge falls inside a row";
        const Pixel sky = SpritePixel("theme_01_bg_top", 0.5f, 0.98f), ground = SpritePixel("theme_01_bg_bottom", 0.5f, 0.02f);
        const int top = static_cast<int>(std::floor(lb.offsetY)), foot = static_cast<int>(std::floor(bottom));
        for (int x : {1, w / 4, w / 2, w - 2}) {
            EXPECT_LT(Distance(At(s->renderer->surface(), x, top), sky), 12) << "top edge, x " << x;
            EXPECT_LT(Distance(At(s->renderer->surface(), x, foot), ground), 12) << "bottom edge, x " << x;
        }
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

// The game as a returning player left it (the notice agreed to, today's
// bonus taken), one drop from the end of a game: every row full but the top
// one, where column 0 is free and a 2 in hand matches nothing near it.
const char* const kOneDropFromTheEnd =
    "pref set NOTICE_POPUP_KEY int 1\n"
    "pref set STAGE_LAUNCH_COUNTER_KEY string 1\n"
    "pref set LaunchTime string 2026/01/01 12:00:00\n"
    "pref set GAME_PLAYING_STATUS int 1\n"
    "pref set PVK0 string 2\n"
    "pref set LAST_TOUCHPOS_KEY int 0\n";
const int kNearlyFull[25] = {0, 4, 8, 16, 32, 8, 16, 32, 64, 2, 32, 64, 2, 4, 8, 2, 4, 8, 16, 32, 8, 16, 32, 64, 2};

// Pixel brightness: the sum of its channels.
int Brightness(Pixel p) { return p.r + p.g + p.b; }

// What darkens the whole game darkens the window around it too: an open
// popup's backdrop and the dimmed city behind the final score.
TEST(Letterbox, TheBarsDarkenWithTheGame) {
    const struct {
        const char* what;
        const char* script;
    } shades[] = {
        {"a popup's backdrop", "click RetryButton\ntick 0.5\n"},
        {"the city dimmed behind the final score", "drop 0\ntick 3\nclick ResultButton\ntick 3\n"},
    };
    for (auto [w, h] : {std::pair{390, 844}, std::pair{1600, 900}}) {
        for (const auto& shade : shades) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + shade.what);
            Sim::Options opt;
            opt.memoryStore = true;
            opt.tableDir = CB_TABLE_DIR;
            opt.screenW = w;
            opt.screenH = h;
            Sim sim(opt);
            std::string script = kOneDropFromTheEnd;
            for (int i = 0; i < 25; ++i)
                script += "pref set MKV" + std::to_string(i + 5) + " string " + std::to_string(kNearlyFull[i]) + "\n";
            script += "boot\ntick 1\n";
            auto run = [&sim](const std::string& lines) {
                std::istringstream in(lines);
                std::ostringstream out;
                std::string line, error;
                while (std::getline(in, line)) ASSERT_TRUE(sim.Line(line, out, error)) << line << ": " << error;
            };
            run(script);
            CairoRenderer renderer(w, h, CB_SPRITE_DIR, nullptr);
            const Letterbox lb = renderer.letterbox();
            // Points of the bars: above and below a tall phone's game, left and right of a wide window's.
            std::vector<std::pair<int, int>> bars;
            if (lb.offsetY > 4) bars = {{w / 2, 1}, {w / 2, h - 2}};
            else bars = {{2, h / 3}, {w - 3, h / 2}};
            auto draw = [&] {
                DrawList list;
                sim.app()->ctx().BuildDrawList(list);
                renderer.Draw(list);
                std::vector<Pixel> out;
                for (auto [x, y] : bars) out.push_back(At(renderer.surface(), x, y));
                return out;
            };
            const std::vector<Pixel> before = draw();
            run(shade.script);
            const std::vector<Pixel> after = draw();
            for (size_t i = 0; i < bars.size(); ++i) {
                EXPECT_GT(Brightness(before[i]), 100) << "bar point " << i << " showed the city";
                EXPECT_LT(Brightness(after[i]) * 10, Brightness(before[i]) * 6)
                    << "bar point " << i << " at " << bars[i].first << "," << bars[i].second << ": " << after[i].r << " "
                    << after[i].g << " " << after[i].b;
            }
        }
    }
}

}  // namespace
}  // namespace cb
