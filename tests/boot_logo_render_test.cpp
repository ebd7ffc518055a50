// The logo scenes drawn as a player sees them: on a small phone, a tall
// phone and a wide desktop window, in every language, the picture and the
// two labels each stay on the screen and none of them touches another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/play/CDefine.h"
#include "game/shell/GameApp.h"
#include "game/shell/Scenes.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"

namespace cb {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // pixels, x1 and y1 past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// The pixels that `item` alone paints on a black window: its ink, for a
// text; everything it covers, for a picture.
Box InkOf(const DrawItem& item, int w, int h, Log& log) {
    DrawList one;
    one.clear = {0, 0, 0, 1};
    DrawItem white = item;
    white.color = {1, 1, 1, 1};
    one.items.push_back(white);
    CairoRenderer r(w, h, CB_SPRITE_DIR, &log);
    r.Draw(one);
    cairo_surface_t* s = r.surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    Box b;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // Brighter than the dark bars around the design screen.
            if (((p >> 16) & 255) > 60 || ((p >> 8) & 255) > 60 || (p & 255) > 60) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            }
        }
    }
    return b;
}

TEST(LogoLayout, PictureAndLabelsStayOnScreenAndApartInEveryLanguageAndWindow) {
    const struct {
        int w, h;
    } windows[] = {{540, 960}, {1080, 2400}, {1920, 1080}};
    for (const char* lang : {"English", "Korean", "Japanese"}) {
        for (const auto& win : windows) {
            for (const char* scene : {CDefine::CompanyLogoSceneName, CDefine::GameLogoSceneName}) {
                SCOPED_TRACE(std::string(lang) + " " + std::to_string(win.w) + "x" + std::to_string(win.h) + " " + scene);
                Sim::Options opt;
                opt.memoryStore = true;
                opt.tableDir = CB_TABLE_DIR;
                opt.lang = lang;
                opt.screenW = win.w;
                opt.screenH = win.h;
                Sim sim(opt);
                Log log;
                sim.store().Commit({{CDefine::NOTICE_POPUP_KEY, false, PrefValue::Int(1)}}, log);
                sim.Boot();
                ASSERT_NE(sim.game(), nullptr);
                sim.app()->ctx().LoadScene(scene);
                sim.Frames(30);  // past the fade-in
                ASSERT_EQ(sim.app()->ctx().ActiveScene(), scene);
                DrawList list;
                sim.app()->ctx().BuildDrawList(list);
                {
                    // For a look by eye.
                    CairoRenderer whole(win.w, win.h, CB_SPRITE_DIR, &log);
                    whole.Draw(list);
                    whole.WritePng(std::string(CB_SHOT_DIR) + "/" + scene + "_" + lang + "_" + std::to_string(win.w) + "x" +
                                   std::to_string(win.h) + ".png");
                }
                std::vector<Box> parts;
                std::vector<std::string> names;
                for (const DrawItem& it : list.items) {
                    const bool label = it.kind == DrawItem::Kind::Text && !it.text.empty();
                    const bool logo = it.kind == DrawItem::Kind::Sprite && it.sprite.rfind("logo_", 0) == 0;
                    if (!label && !logo) continue;
                    parts.push_back(InkOf(it, win.w, win.h, log));
                    names.push_back(label ? it.text : it.sprite);
                    EXPECT_FALSE(parts.back().empty()) << names.back() << " draws nothing";
                }
                ASSERT_EQ(parts.size(), 3u) << "a picture and two labels";
                for (size_t i = 0; i < parts.size(); ++i) {
                    const Box& b = parts[i];
                    EXPECT_TRUE(b.x0 > 0 && b.y0 > 0 && b.x1 < win.w && b.y1 < win.h) << names[i] << " leaves the screen " << b;
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(b.Meets(parts[j])) << names[i] << " " << b << " touches " << names[j] << " " << parts[j];
                }
                EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
            }
        }
    }
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// While the logos run, the in-game scene's first frame is made ahead in a
// game of its own: it names what the scene really shows first, and a
// renderer warmed with it has every picture and text of that frame ready,
// drawing the same pixels as one that was not.
TEST(Preload, TheInGamePreviewHoldsTheFirstFrameAndWarmsEverythingItDraws) {
    for (const char* launches : {"0", "5"}) {  // the guided first game, and a later one
        SCOPED_TRACE(std::string("launch count ") + launches);
        // A player opening the app, as a front end runs it.
        constexpr int kW = 720, kH = 1600;
        Log log;
        MemoryPrefsStore store(StoreKeeping::Saves, {{CDefine::NOTICE_POPUP_KEY, PrefValue::Int(1)},
                                                     {CDefine::STAGE_LAUNCH_COUNTER_KEY, PrefValue::String(launches)},
                                                     {CDefine::CURRENT_STAGE_KEY, PrefValue::String("2")}});
        FolderResources tables(CB_TABLE_DIR);
        PlatformServices platform;
        platform.store = &store;
        platform.resources = &tables;
        platform.screenWidth = kW;
        platform.screenHeight = kH;
        GameApp app(platform);
        app.Boot();
        Context& ctx = app.ctx();
        for (int k = 0; k < 400 && ctx.ActiveScene() != CDefine::GameLogoSceneName; ++k) app.Frame(1.0 / 60);
        ASSERT_EQ(ctx.ActiveScene(), CDefine::GameLogoSceneName);
        const auto storedBefore = store.Values();
        DrawList preview;
        ASSERT_TRUE(app.PreviewInGame(preview));
        EXPECT_TRUE(store.Values() == storedBefore) << "the preview wrote to the store";
        EXPECT_EQ(ctx.ActiveScene(), CDefine::GameLogoSceneName);

        // The first frame the scene shows, as the front end draws it.
        DrawList first;
        for (int k = 0; k < 400 && ctx.ActiveScene() != CDefine::InGameSceneName; ++k) app.Frame(1.0 / 60);
        ASSERT_EQ(ctx.ActiveScene(), CDefine::InGameSceneName);
        ctx.BuildDrawList(first);

        for (const DrawItem& it : first.items) {
            bool found = false;
            for (const DrawItem& p : preview.items)
                if (p.kind == it.kind && p.sprite == it.sprite && p.text == it.text && p.w == it.w && p.h == it.h &&
                    p.fontSize == it.fontSize && p.color.r == it.color.r && p.color.g == it.color.g && p.color.b == it.color.b)
                    found = true;
            if (!found) ADD_FAILURE() << "not in the preview: " << (it.kind == DrawItem::Kind::Text ? it.text : it.sprite) << " " << it.w << "x" << it.h;
        }
        CairoRenderer warm(kW, kH, CB_SPRITE_DIR, &log), cold(kW, kH, CB_SPRITE_DIR, &log);
        const size_t all = preview.items.size() + preview.surround.size();
        for (size_t at = 0; at < all;) at = warm.Warm(preview, at, 1000);
        const CairoRenderer::CacheStats ready = warm.cacheStats();
        warm.Draw(first);
        const CairoRenderer::CacheStats after = warm.cacheStats();
        EXPECT_EQ(after.spritesKnown, ready.spritesKnown) << "a sprite was read in the first frame";
        EXPECT_EQ(after.spriteCopies, ready.spriteCopies) << "a sprite was resized or tinted in the first frame";
        EXPECT_EQ(after.textImages, ready.textImages) << "a text was laid out in the first frame";
        EXPECT_GT(ready.spriteCopies + ready.textImages, 10u);

        cold.Draw(first);
        cairo_surface_t* a = warm.surface();
        cairo_surface_t* b = cold.surface();
        cairo_surface_flush(a);
        cairo_surface_flush(b);
        const int stride = cairo_image_surface_get_stride(a);
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                              static_cast<size_t>(stride) * kH),
                  0)
            << "the warmed renderer drew another picture";
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    }
}

}  // namespace
}  // namespace cb
