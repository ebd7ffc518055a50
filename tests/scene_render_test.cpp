// The in-game scene drawn offscreen from a laid-in position: what a player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/play/InGameManager.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/cairo/ReferenceImage.h"
#include "platform/headless/Sim.h"
#include "tools/artgen/palette.h"

namespace cb {
namespace {

// Boots the game headlessly from saved preferences that hold a game in progress, draws one frame
// offscreen through Cairo and checks its pixels. The fixture repeats the boot and the drawing for
// each test, so no test sees another's state. Tests take positions from the running game's
// context, turn them into screen points and read the finished surface there.
constexpr int kW = 540, kH = 960;

struct Pixel {
    int r, g, b;
};

// The surface must be a 32-bit image and the point must round to a pixel inside it. Cairo requires
// the flush before its pixel memory is read directly.
Pixel At(cairo_surface_t* s, float x, float y) {
    cairo_surface_flush(s);
    int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The stride counts bytes and may exceed width times 4, so the row offset is added to the byte
    // pointer before the cast.
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + iy * stride + ix * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// Sum of the three channel differences, from 0 to 765; a limit of 24 allows, for example, 8 per
// channel.
int Distance(Pixel a, art::Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
int Distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A board laid in the way a device holds a game in progress.
const int kBoard[30] = {0, 0,  0,   0,  0,  //
                        0, 0,  0,   0,  0,  //
                        0, 0,  0,   0,  0,  //
                        0, 0,  64,  0,  0,  //
                        2, 0,  16,  8,  0,  //
                        4, 32, 128, 16, 2048};

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        Sim::Options opt;
        opt.memoryStore = true;
        opt.tableDir = CB_TABLE_DIR;
        opt.seed = 7;
        opt.screenW = kW;
        opt.screenH = kH;
        sim = std::make_unique<Sim>(opt);
        Log log;
        std::vector<PrefChange> c;
        c.push_back({"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("4")});
        c.push_back({"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")});  // today's bonus is claimed
        c.push_back({"NOTICE_POPUP_KEY", false, PrefValue::Int(1)});
        c.push_back({"WENDLOP_DOWNLOAD_KEY", false, PrefValue::Int(1)});               // the other game is downloaded
        c.push_back({"GAME_PLAYING_STATUS", false, PrefValue::Int(1)});
        // The index in kBoard is the cell number, row by row in fives: the 64 in the fourth row is
        // cell 17, stored as MKV17.
        for (int i = 0; i < 30; ++i) c.push_back({"MKV" + std::to_string(i), false, PrefValue::String(std::to_string(kBoard[i]))});
        const char* queue[] = {"8", "4", "2", "16", "32"};
        for (int i = 0; i < 5; ++i) c.push_back({"PVK" + std::to_string(i), false, PrefValue::String(queue[i])});
        c.push_back({"SEOUL_BEST_SCORE_KEY", false, PrefValue::String("1234567")});
        c.push_back({"SEOUL_CURRENT_SCORE_KEY", false, PrefValue::String("4321")});
        // Committed before Boot, so the game starts up with these values in its store.
        sim->store().Commit(c, log);
        sim->Boot();
        // A fatal failure here ends SetUp, and gtest then skips the test body, which would
        // otherwise use a null renderer.
        ASSERT_TRUE(sim->Settle(5));
        sim->Frames(30);  // trails and effects die down
        DrawList list;
        sim->app()->ctx().BuildDrawList(list);
        renderer = std::make_unique<CairoRenderer>(kW, kH, CB_SPRITE_DIR, &log_);
        renderer->Draw(list);
    }

    // Where a point of a brick sprite (in its own 192 px) lands on screen.
    Vec2 BrickPoint(int cell, float sx, float sy) {
        Context& ctx = sim->app()->ctx();
        Vec2 centre = ctx.WorldToDesign(sim->game()->CellPosition(cell).xy());
        float size = 0.94f * ctx.camera.PixelsPerUnit();  // the brick's drawn size in design pixels
        // Sprite point 96 is the middle and adds nothing; 144 gives 48/192, a quarter of the drawn
        // size right of or below the centre.
        Vec2 d{centre.x + (sx - 96) / 192 * size, centre.y + (sy - 96) / 192 * size};
        return ctx.DesignToScreen(d);
    }

    std::unique_ptr<Sim> sim;
    std::unique_ptr<CairoRenderer> renderer;
    Log log_;
};

TEST_F(SceneRender, EveryBrickShowsItsValuesColour) {
    for (int cell = 0; cell < 30; ++cell) {
        if (!kBoard[cell]) continue;
        Vec2 p = BrickPoint(cell, art::kBrickProbeX, art::kBrickProbeY);
        Pixel px = At(renderer->surface(), p.x, p.y);
        EXPECT_LT(Distance(px, art::BlockColor(kBoard[cell])), 24)
            << "cell " << cell << " value " << kBoard[cell] << " shows " << px.r << "," << px.g << "," << px.b;
    }
}

TEST_F(SceneRender, EmptyCellsShowTheBoard) {
    // Empty cells of one row look alike and like no brick at all.
    Vec2 a = BrickPoint(11, 96, 96), b = BrickPoint(13, 96, 96);
    // Cells 11 and 13 are columns 1 and 3 of the third row, both 0 in kBoard.
    Pixel pa = At(renderer->surface(), a.x, a.y), pb = At(renderer->surface(), b.x, b.y);
    EXPECT_LT(Distance(pa, pb), 12);
    for (int v = 2; v <= 16384; v *= 2) EXPECT_GT(Distance(pa, art::BlockColor(v)), 60) << v;
}

TEST_F(SceneRender, TextsAreDrawn) {
    // The score line of the top bar is not one flat colour: the digits are there.
    Context& ctx = sim->app()->ctx();
    GameObject* score = ctx.FindByName("CurrentScore");
    ASSERT_TRUE(score);
    Vec2 c = ctx.ObjectScreenPosition(score);
    Pixel first = At(renderer->surface(), c.x - 60, c.y);
    int differing = 0;
    // Samples 61 by 7 points, 427 in all. If the first pixel happens to hit a digit, the
    // background differs from it instead, so the count still works.
    for (int dx = -60; dx <= 60; dx += 2)
        for (int dy = -12; dy <= 12; dy += 4)
            if (Distance(At(renderer->surface(), c.x + dx, c.y + dy), first) > 80) ++differing;
    EXPECT_GT(differing, 10);
}

TEST_F(SceneRender, MatchesTheReviewedPicture) {
    double off = CompareToReference(renderer->surface(), std::string(CB_REFERENCE_DIR) + "/ingame_540x960.png", 24);
    EXPECT_LT(off, 0.01) << "fraction of pixels off";
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log_.Warnings().empty()) << log_.Warnings().front();
}

}  // namespace
}  // namespace cb
