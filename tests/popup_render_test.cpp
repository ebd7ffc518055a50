// The question popups drawn in each language: every label's words stay in
// its own box (nothing runs over the panel, the header or the buttons).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/menu/MenuController.h"
#include "game/play/InGameManager.h"
#include "game/shell/ReadModel.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"

namespace cb {
namespace {

constexpr int kW = 540, kH = 960;

struct Rgb {
    int r, g, b;
};

Rgb At(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The box of an interface object on screen: centre and half sizes in pixels.
struct Box {
    float cx, cy, hw, hh;
};

Box BoxOf(Context& ctx, GameObject* o) {
    const Vec2 c = ctx.ObjectScreenPosition(o);
    const Vec3 s = o->lossyScale();
    const Vec2 size = o->GetComponent<RectTransform>()->size;
    const float k = std::min(kW / 1080.0f, kH / 1920.0f);
    return {c.x, c.y, size.x * std::fabs(s.x) * k / 2, size.y * std::fabs(s.y) * k / 2};
}

// Whether a row of pixels from x0 to x1 is one flat colour (no letters in it).
bool FlatRow(cairo_surface_t* s, int x0, int x1, int y) {
    const Rgb first = At(s, x0, y);
    for (int x = x0; x <= x1; ++x)
        if (Distance(At(s, x, y), first) > 30) return false;
    return true;
}

// One popup opened over a game in progress and drawn at 540x960.
struct Shown {
    Shown(const std::string& lang, const char* name) : sim(Options(lang)) {
        std::vector<PrefChange> c{{"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("4")},
                                  {"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")},
                                  {"NOTICE_POPUP_KEY", false, PrefValue::Int(1)},
                                  {"WENDLOP_DOWNLOAD_KEY", false, PrefValue::Int(1)},
                                  {"GAME_PLAYING_STATUS", false, PrefValue::Int(1)},
                                  {"PVK0", false, PrefValue::String("8")}};
        sim.store().Commit(c, log);
        sim.Boot();
        if (!sim.game()) return;
        sim.game()->menuController->ShowPopup(name);
        sim.Frames(12);  // the delayed ones open after 0.1 s
        DrawList list;
        ctx().BuildDrawList(list);
        r.Draw(list);
        cairo_surface_flush(r.surface());
        file = std::string(CB_SHOT_DIR) + "/popup_" + name + "_" + lang + ".png";
        r.WritePng(file);
    }
    static Sim::Options Options(const std::string& lang) {
        Sim::Options opt;
        opt.memoryStore = true;
        opt.tableDir = CB_TABLE_DIR;
        opt.lang = lang;
        opt.screenW = kW;
        opt.screenH = kH;
        return opt;
    }
    Context& ctx() { return sim.app()->ctx(); }
    Log log;
    Sim sim;
    CairoRenderer r{kW, kH, CB_SPRITE_DIR, &log};
    std::string file;
};

class PopupPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(PopupPicture, EveryQuestionsWordsStayInTheirBoxes) {
    const std::string lang = GetParam();
    const char* popups[] = {"Exit",          "Retry",           "Go_To_New_City",   "Ads_256_Building",
                            "ZeppelinPopup", "Ads_for_Preview", "Tutorial_Complete"};
    for (const char* name : popups) {
        SCOPED_TRACE(lang + " " + name);
        Shown shown(lang, name);
        ASSERT_NE(shown.sim.game(), nullptr);
        Context& ctx = shown.ctx();
        ASSERT_EQ(ReadModel(ctx).OpenPopups(), std::vector<std::string>{name});
        cairo_surface_t* s = shown.r.surface();
        const std::string& file = shown.file;
        Log& log = shown.log;

        ReadModel rm(ctx);
        GameObject* popup = rm.Find(name, true);
        ASSERT_NE(popup, nullptr);
        // Above and below each label's box, the row is plain panel, header or button.
        std::vector<GameObject*> labels;
        ctx.ForEachObject([&](GameObject* o) {
            if (o->GetComponent<Text>() && o->activeInHierarchy()) {
                for (GameObject* p = o->parent(); p; p = p->parent())
                    if (p == popup) labels.push_back(o);
            }
        });
        ASSERT_GE(labels.size(), 3u);
        for (GameObject* label : labels) {
            const Text* t = label->GetComponent<Text>();
            if (t->text.empty()) continue;
            const Box b = BoxOf(ctx, label);
            const int x0 = static_cast<int>(b.cx - b.hw) + 2, x1 = static_cast<int>(b.cx + b.hw) - 2;
            for (int y : {static_cast<int>(b.cy - b.hh) - 1, static_cast<int>(b.cy + b.hh) + 1})
                EXPECT_TRUE(FlatRow(s, x0, x1, y)) << label->name << " \"" << t->text << "\" runs out of its box at y " << y
                                                   << " (see " << file << ")";
            // And something is written inside.
            bool ink = false;
            for (int y = static_cast<int>(b.cy - b.hh) + 2; y < b.cy + b.hh - 2 && !ink; y += 2)
                ink = !FlatRow(s, x0, x1, y);
            EXPECT_TRUE(ink) << label->name << " shows nothing";
        }
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    }
}

// What stands first on the panel's inner card, a building or a page's
// heading, sits wholly on it: just above it is still the card, not the rim.
TEST_P(PopupPicture, TheTopOfACardsContentsSitsInsideTheCard) {
    const std::string lang = GetParam();
    const Rgb card{0xF1, 0xEA, 0xDB};
    struct Case {
        const char* popup;
        const char* top;  // the topmost thing on the card
    };
    for (const Case& tc : {Case{"City_Target", "Brick Image"}, Case{"New_Building", "Brick Image"},
                           Case{"Achieve_Target", "Brick Image"}, Case{"Building_List", "0/Building Image"},
                           Case{"How_To_Play", "Sub Title Text"}}) {
        const char* name = tc.popup;
        SCOPED_TRACE(lang + " " + name);
        Shown shown(lang, name);
        ASSERT_NE(shown.sim.game(), nullptr);
        GameObject* top = ReadModel(shown.ctx()).Find(std::string(name) + "/" + tc.top, false);
        ASSERT_NE(top, nullptr);
        const Box b = BoxOf(shown.ctx(), top);
        const Rgb above = At(shown.r.surface(), static_cast<int>(b.cx), static_cast<int>(b.cy - b.hh) - 3);
        EXPECT_LE(Distance(above, card), 12) << tc.top << " crosses the card's top edge (see " << shown.file << ")";
    }
}

// The game-over panel wears its words as every panel does: the title on the
// purple header band, the reason and the button on the card below it.
TEST_P(PopupPicture, TheGameOverTitleStandsOnTheHeaderBand) {
    const std::string lang = GetParam();
    Log log;
    Sim sim(Shown::Options(lang));
    // Row 1 has one free cell, in column 4, where the 16 in hand merges with nothing.
    const int board[30] = {0, 0, 0, 0, 0, 2, 4, 2, 4, 0, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2};
    std::vector<PrefChange> c{{"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("4")},
                              {"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")},
                              {"NOTICE_POPUP_KEY", false, PrefValue::Int(1)},
                              {"WENDLOP_DOWNLOAD_KEY", false, PrefValue::Int(1)},
                              {"GAME_PLAYING_STATUS", false, PrefValue::Int(1)},
                              {"PVK0", false, PrefValue::String("16")}};
    for (int i = 0; i < 30; ++i)
        if (board[i]) c.push_back({"MKV" + std::to_string(i), false, PrefValue::String(std::to_string(board[i]))});
    sim.store().Commit(c, log);
    sim.Boot();
    ASSERT_NE(sim.game(), nullptr);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(sim.Line("drop 4", out, error)) << error;
    ASSERT_TRUE(sim.Settle(5));
    sim.Frames(30);
    Context& ctx = sim.app()->ctx();
    DrawList list;
    ctx.BuildDrawList(list);
    CairoRenderer r(kW, kH, CB_SPRITE_DIR, &log);
    r.Draw(list);
    cairo_surface_t* s = r.surface();
    cairo_surface_flush(s);
    const std::string file = std::string(CB_SHOT_DIR) + "/game_over_" + lang + ".png";
    r.WritePng(file);

    ReadModel rm(ctx);
    const Rgb band{0x6C, 0x5C, 0xE7}, card{0xF1, 0xEA, 0xDB};
    // Beside the words, just inside each label's box.
    auto beside = [&](const char* path) {
        GameObject* o = rm.Find(path, true);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return Rgb{0, 0, 0};
        const Box b = BoxOf(ctx, o);
        return At(s, static_cast<int>(b.cx - b.hw) + 3, static_cast<int>(b.cy));
    };
    EXPECT_LE(Distance(beside("GameOverUIGroup/Card/Title"), band), 30) << "see " << file;
    EXPECT_LE(Distance(beside("GameOverUIGroup/Card/Description"), card), 30) << "see " << file;
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupPicture, ::testing::Values("English", "Korean", "Japanese"));

}  // namespace
}  // namespace cb
