// The play screen as a player sees it on real phone sizes: the pads in full
// sight and solid over the skyline, the best score under its trophy, the
// values of building bricks big enough to read, and level badges only where
// they mean something.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/merge/BrickManager.h"
#include "game/play/InGameManager.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"

namespace cb {
namespace {

// Checks how the play screen looks by two routes. Open boots a headless game from a fixed stored
// board at a chosen screen size. The layout tests then read object positions and sizes from the
// scene and turn them into screen pixels with Scale, so they need no drawing. The solidity test
// draws two such games with CairoRenderer and compares colours through At and Distance, while the
// legibility test reads sprite pictures straight from their PNG files.
struct Pixel {
    int r, g, b;
};

// Rounds to the nearest pixel and reads it straight from the surface's memory, so the flush must
// come first to finish pending drawing. There is no bounds check: the point must lie on the
// surface. Pixels are taken as 32 bits with red in bits 16 to 23, and alpha is dropped.
Pixel At(cairo_surface_t* s, float x, float y) {
    cairo_surface_flush(s);
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + iy * stride + ix * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// Sums the differences of the three channels, so it runs from 0 to 765: (10, 20, 30) against (12,
// 20, 29) gives 3.
int Distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

std::unique_ptr<Sim> Open(int w, int h, const std::string& city = "0") {
    Sim::Options opt;
    opt.memoryStore = true;
    opt.tableDir = CB_TABLE_DIR;
    opt.screenW = w;
    opt.screenH = h;
    auto sim = std::make_unique<Sim>(opt);
    Log log;
    std::vector<PrefChange> c;
    c.push_back({"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("4")});
    c.push_back({"NOTICE_POPUP_KEY", false, PrefValue::Int(1)});
    c.push_back({"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")});  // today's bonus is claimed
    c.push_back({"WENDLOP_DOWNLOAD_KEY", false, PrefValue::Int(1)});               // the other game is downloaded
    c.push_back({"GAME_PLAYING_STATUS", false, PrefValue::Int(1)});
    // Puts 8 in cell 25, 256 in cell 27 and 2 in cell 29, the cells the badge test looks up by
    // number.
    const int board[30] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 256, 0, 2};
    for (int i = 0; i < 30; ++i) c.push_back({"MKV" + std::to_string(i), false, PrefValue::String(std::to_string(board[i]))});
    const char* queue[] = {"4", "2", "2", "2", "2"};
    for (int i = 0; i < 5; ++i) c.push_back({"PVK" + std::to_string(i), false, PrefValue::String(queue[i])});
    c.push_back({"CURRENT_STAGE_KEY", false, PrefValue::String(city)});
    // The stored values must be committed before Boot for the game to start from them.
    sim->store().Commit(c, log);
    sim->Boot();
    EXPECT_NE(sim->game(), nullptr);
    sim->Settle(5);
    sim->Frames(30);
    return sim;
}

// Screen pixels per design pixel.
float Scale(Context& ctx) { return std::min(ctx.screenWidth() / 1080.0f, ctx.screenHeight() / 1920.0f); }

TEST(PlayScreen, TheItemBarLeavesThePadsInFullSight) {
    // 390x844 is the one size here taller than 9:16. Its scale comes from the width, 390 / 1080 =
    // 0.36, and not from the height, 844 / 1920 = 0.44.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{390, 844}, std::pair{360, 640}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto sim = Open(w, h);
        Context& ctx = sim->app()->ctx();
        GameObject* pad = sim->game()->BrickTouchPannel[0];
        const auto* sr = pad->GetComponent<SpriteRenderer>();
        // The pad's size is in world units, so it goes through PixelsPerUnit to design pixels and
        // then through Scale to screen pixels. Half of it is added because screen y grows
        // downwards.
        const float padBottom = ctx.ObjectScreenPosition(pad).y +
                                sr->size.y * std::fabs(pad->lossyScale().y) * ctx.camera.PixelsPerUnit() * Scale(ctx) / 2;
        GameObject* bar = ctx.FindByName("ItemBar");
        ASSERT_NE(bar, nullptr);
        // The bar's size is already in design pixels, so Scale alone converts it.
        const float barTop = ctx.ObjectScreenPosition(bar).y - bar->GetComponent<RectTransform>()->size.y * Scale(ctx) / 2;
        EXPECT_LT(padBottom, barTop);
    }
}

TEST(PlayScreen, PadsAndItemBarAreSolidOverEveryCitysSkyline) {
    const int w = 540, h = 960;
    // Both games share the same board and screen size and differ in the city, so one set of sample
    // points serves both pictures.
    auto a = Open(w, h, "0"), b = Open(w, h, "3");
    Log log;
    CairoRenderer ra(w, h, CB_SPRITE_DIR, &log), rb(w, h, CB_SPRITE_DIR, &log);
    DrawList la, lb;
    a->app()->ctx().BuildDrawList(la);
    b->app()->ctx().BuildDrawList(lb);
    ra.Draw(la);
    rb.Draw(lb);
    // The skylines differ behind the same spots.
    Context& ctx = a->app()->ctx();
    const Vec2 pad = ctx.ObjectScreenPosition(a->game()->BrickTouchPannel[1]);
    const Vec2 bar = ctx.ObjectScreenPosition(ctx.FindByName("ItemBar"));
    for (Vec2 p : {Vec2{pad.x - 14, pad.y + 6}, Vec2{pad.x + 14, pad.y - 6}, Vec2{bar.x, bar.y + 30}, Vec2{bar.x - 160, bar.y - 30}}) {
        const Pixel pa = At(ra.surface(), p.x, p.y), pb = At(rb.surface(), p.x, p.y);
        // The limit is tight enough to catch a faint show-through: if the skylines differ by 200
        // at a spot, a layer letting 2% through leaves a distance of 4 and fails.
        EXPECT_LT(Distance(pa, pb), 4) << "at " << p.x << "," << p.y << ": " << pa.r << " " << pa.g << " " << pa.b << " / "
                                        << pb.r << " " << pb.g << " " << pb.b;
    }
}

TEST(PlayScreen, TheBestScoreStandsUnderItsTrophy) {
    auto sim = Open(390, 844);
    Context& ctx = sim->app()->ctx();
    const Vec2 trophy = ctx.ObjectScreenPosition(ctx.FindByName("BestIcon"));
    const Vec2 best = ctx.ObjectScreenPosition(ctx.FindByName("BestScore"));
    EXPECT_NEAR(trophy.x, best.x, 1.0f);
    EXPECT_GT(best.y, trophy.y);
}

// An interface element's box on the screen, from its size and the scale it
// is drawn at relative to the canvas.
struct ScreenBox {
    // (x0, y0) is the top left corner and (x1, y1) the bottom right, with y growing downwards.
    float x0, y0, x1, y1;
};

ScreenBox BoxOf(Context& ctx, const char* name) {
    GameObject* o = ctx.FindByName(name, true);
    EXPECT_NE(o, nullptr) << name;
    // The missing name has already failed the test above; the empty box just lets the remaining
    // names be checked.
    if (!o) return {};
    GameObject* canvas = ctx.FindByName("Canvas");
    const Vec3 own = o->lossyScale(), base = canvas ? canvas->lossyScale() : Vec3{1, 1, 1};
    const Vec2 size = o->GetComponent<RectTransform>()->size;
    const Vec2 c = ctx.ObjectScreenPosition(o);
    // Dividing by the canvas's scale leaves the element's own enlargement. With a canvas at 0.01,
    // an element at 0.012 and a width of 100, a Scale of 0.5 gives 100 * 1.2 * 0.5 / 2 = 30 pixels
    // of half width.
    const float hw = size.x * std::fabs(own.x / base.x) * Scale(ctx) / 2;
    const float hh = size.y * std::fabs(own.y / base.y) * Scale(ctx) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// The comparisons are strict, so boxes that merely share an edge do not meet.
bool Meet(const ScreenBox& a, const ScreenBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The city map row stands between the top bar and the coming bricks and
// touches neither: not the map icon, the progress bar, the building list
// button, nor the marks and badge on those buttons.
TEST(PlayScreen, TheMapRowStandsClearOfTheTopBarAndTheComingBricks) {
    const char* row[] = {"MapButton",   "CityNewMark1",       "CityNewMark2",
                         "ProgressBar", "BuildingListButton", "NewBuildingNotiBg"};
    const char* below[] = {"NextLabel", "PreviewFrame0", "PreviewFrame1", "PreviewFrame2", "PreviewFrame3", "BonusHint"};
    for (auto [w, h] : {std::pair{360, 640}, std::pair{540, 960}, std::pair{390, 844}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto sim = Open(w, h);
        Context& ctx = sim->app()->ctx();
        const ScreenBox bar = BoxOf(ctx, "TopBar");
        for (const char* a : row) {
            const ScreenBox box = BoxOf(ctx, a);
            // Starting exactly at the bar's bottom edge is allowed.
            EXPECT_GE(box.y0, bar.y1) << a << " reaches under the top bar";
            for (const char* b : below) EXPECT_FALSE(Meet(box, BoxOf(ctx, b))) << a << " meets " << b;
        }
    }
}

TEST(PlayScreen, OnlyBuildingBricksWearALevelBadge) {
    auto sim = Open(540, 960);
    BoardState& b = sim->app()->ctx().Get<BoardState>();
    for (int cell : {25, 27, 29}) {
        BrickManager* bm = b.BrickAt(cell);
        ASSERT_NE(bm, nullptr) << cell;
        const bool building = b.i_BrickMatrixList[static_cast<size_t>(cell)] >= 128;
        // Comparing with the flag checks both directions: 256 must show its badge, while 8 and 2
        // must hide theirs.
        EXPECT_EQ(bm->brickLevelBackGround->enabled, building) << cell;
        EXPECT_EQ(bm->brickLevelTmp->enabled, building) << cell;
    }
}

TEST(PlayScreen, ABuildingsValueIsLegibleOnTheSmallestPhone) {
    // The white figures of the value label, in the sprite's own pixels.
    for (const char* name : {"theme_01_128", "theme_01_1024", "theme_04_16384"}) {
        SCOPED_TRACE(name);
        cairo_surface_t* s = cairo_image_surface_create_from_png((std::string(CB_SPRITE_DIR) + "/" + name + ".png").c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        int top = -1, bottom = -1;
        // The scan covers the lower half of the sprite, so white in the upper half is not taken
        // for figures.
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel p = At(s, static_cast<float>(x), static_cast<float>(y));
                // Cairo stores colours multiplied by alpha, so a half-transparent white reads as
                // about 128 and is not counted.
                if (p.r > 245 && p.g > 245 && p.b > 245) {
                    if (top < 0) top = y;
                    bottom = y;
                    // One white pixel is enough to count the row.
                    break;
                }
            }
        // Released before the next ASSERT, which would leave the test at once on failure.
        cairo_surface_destroy(s);
        ASSERT_GE(top, 0) << "no figures";
        // A brick is 0.94 of 5.625 units across a 360 px screen.
        const float brickPx = 0.94f / 5.625f * 360;
        // Both end rows count, hence the + 1. A brick is about 60.2 pixels wide here, so in a
        // sprite 256 pixels high, figures of 40 rows come to 9.4 and pass, while 38 rows come to
        // 8.9 and fail.
        EXPECT_GE((bottom - top + 1) * brickPx / static_cast<float>(h), 9.0f) << "figure height in screen pixels";
    }
}

}  // namespace
}  // namespace cb
