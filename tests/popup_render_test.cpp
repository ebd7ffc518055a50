// The question popups drawn in each language: every label's words stay in
// its own box (nothing runs over the panel, the header or the buttons).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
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

// The panels' inner card and the purple header band above it.
constexpr Rgb kCard{0xF1, 0xEA, 0xDB};
constexpr Rgb kBand{0x6C, 0x5C, 0xE7};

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

// The stored keys of a player who has played before and left a game in
// progress: the notice agreed to, today's bonus taken, `inHand` in hand.
std::vector<PrefChange> ReturningPlayer(const std::string& inHand) {
    return {{"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("4")},
            {"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")},
            {"NOTICE_POPUP_KEY", false, PrefValue::Int(1)},
            {"WENDLOP_DOWNLOAD_KEY", false, PrefValue::Int(1)},
            {"GAME_PLAYING_STATUS", false, PrefValue::Int(1)},
            {"PVK0", false, PrefValue::String(inHand)}};
}

// Draws the game's screen and writes it to `file`.
void DrawTo(Sim& sim, CairoRenderer& r, const std::string& file) {
    DrawList list;
    sim.app()->ctx().BuildDrawList(list);
    r.Draw(list);
    cairo_surface_flush(r.surface());
    r.WritePng(file);
}

// Where the picture of `what` in `lang` is written.
std::string ShotFile(const std::string& what, const std::string& lang) {
    return std::string(CB_SHOT_DIR) + "/" + what + "_" + lang + ".png";
}

// One popup opened over a game in progress and drawn at 540x960.
struct Shown {
    Shown(const std::string& lang, const char* name) : sim(Options(lang)) {
        sim.store().Commit(ReturningPlayer("8"), log);
        sim.Boot();
        if (!sim.game()) return;
        sim.game()->menuController->ShowPopup(name);
        sim.Frames(12);  // the delayed ones open after 0.1 s
        file = ShotFile(std::string("popup_") + name, lang);
        DrawTo(sim, r, file);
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
    struct Case {
        const char* popup;
        const char* top;  // the topmost thing on the card
    };
    for (const Case& tc : {Case{"City_Target", "Brick Image"}, Case{"New_Building", "Brick Image"},
                           Case{"Achieve_Target", "Brick Image"}, Case{"Building_List", "0/Building Image"},
                           Case{"How_To_Play", "Sub Title Text"}, Case{"Leaderboard", "Previous City Button"}}) {
        const char* name = tc.popup;
        SCOPED_TRACE(lang + " " + name);
        Shown shown(lang, name);
        ASSERT_NE(shown.sim.game(), nullptr);
        GameObject* top = ReadModel(shown.ctx()).Find(std::string(name) + "/" + tc.top, false);
        ASSERT_NE(top, nullptr);
        const Box b = BoxOf(shown.ctx(), top);
        const Rgb above = At(shown.r.surface(), static_cast<int>(b.cx), static_cast<int>(b.cy - b.hh) - 3);
        EXPECT_LE(Distance(above, kCard), 12) << tc.top << " crosses the card's top edge (see " << shown.file << ")";
    }
}

// A popup's title stands in the middle of the purple header band under its
// light top stripe, as much band above its letters as below them.
TEST_P(PopupPicture, ATitleStandsInTheMiddleOfItsHeaderBand) {
    const std::string lang = GetParam();
    for (const char* name : {"Exit", "Tutorial_Complete", "City_Target", "How_To_Play", "Settings"}) {
        SCOPED_TRACE(lang + " " + name);
        Shown shown(lang, name);
        ASSERT_NE(shown.sim.game(), nullptr);
        cairo_surface_t* s = shown.r.surface();
        GameObject* title = ReadModel(shown.ctx()).Find(std::string(name) + "/Title Text", true);
        ASSERT_NE(title, nullptr);
        const Box b = BoxOf(shown.ctx(), title);
        // The band's plain purple, down the left end of the title's box (clear of its letters).
        const int edge = static_cast<int>(b.cx - b.hw) + 3;
        int y = static_cast<int>(b.cy);
        while (y > 0 && Distance(At(s, edge, y - 1), kBand) <= 20) --y;
        const int bandTop = y;
        y = static_cast<int>(b.cy);
        while (y < kH - 1 && Distance(At(s, edge, y + 1), kBand) <= 20) ++y;
        const int bandBottom = y;
        // The rows the letters take.
        const int x0 = static_cast<int>(b.cx - b.hw) + 6, x1 = static_cast<int>(b.cx + b.hw) - 6;
        int inkTop = -1, inkBottom = -1;
        for (int row = bandTop; row <= bandBottom; ++row)
            if (!FlatRow(s, x0, x1, row)) {
                if (inkTop < 0) inkTop = row;
                inkBottom = row;
            }
        ASSERT_GE(inkTop, 0) << "no title on the band (see " << shown.file << ")";
        EXPECT_NEAR(inkTop - bandTop, bandBottom - inkBottom, 6)
            << "band " << bandTop << "-" << bandBottom << ", letters " << inkTop << "-" << inkBottom << " (see "
            << shown.file << ")";
    }
}

// Every achievement has a line of its own: between one row's words and the
// next row's there is a line of plain card, in every language.
TEST_P(PopupPicture, AchievementRowsDoNotRunIntoEachOther) {
    const std::string lang = GetParam();
    Shown shown(lang, "Achievements");
    ASSERT_NE(shown.sim.game(), nullptr);
    Context& ctx = shown.ctx();
    std::vector<GameObject*> rows;
    ctx.ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy() && o->parent() && o->parent()->name == "Rows" && o->GetComponent<Text>() &&
            o->name.find(" Status") == std::string::npos)
            rows.push_back(o);
    });
    ASSERT_GE(rows.size(), 10u);
    std::sort(rows.begin(), rows.end(), [&](GameObject* a, GameObject* b) { return BoxOf(ctx, a).cy < BoxOf(ctx, b).cy; });
    const Box card = BoxOf(ctx, ReadModel(ctx).Find("Achievements", true));
    const int x0 = static_cast<int>(card.cx - card.hw * 0.85f), x1 = static_cast<int>(card.cx + card.hw * 0.85f);
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const int from = static_cast<int>(BoxOf(ctx, rows[k]).cy), to = static_cast<int>(BoxOf(ctx, rows[k + 1]).cy);
        bool gap = false;
        for (int y = from + 1; y < to && !gap; ++y) gap = FlatRow(shown.r.surface(), x0, x1, y);
        EXPECT_TRUE(gap) << rows[k]->GetComponent<Text>()->text << " runs into the row below (see " << shown.file << ")";
    }
}

// A game whose last drop has just ended it, the game-over panel in place.
std::unique_ptr<Sim> EndedGame(const std::string& lang, Log& log) {
    auto sim = std::make_unique<Sim>(Shown::Options(lang));
    // Row 1 has one free cell, in column 4, where the 16 in hand merges with nothing.
    const int board[30] = {0, 0, 0, 0, 0, 2, 4, 2, 4, 0, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2};
    std::vector<PrefChange> c = ReturningPlayer("16");
    for (int i = 0; i < 30; ++i)
        if (board[i]) c.push_back({"MKV" + std::to_string(i), false, PrefValue::String(std::to_string(board[i]))});
    sim->store().Commit(c, log);
    sim->Boot();
    if (!sim->game()) return nullptr;
    std::ostringstream out;
    std::string error;
    if (!sim->Line("drop 4", out, error) || !sim->Settle(5)) return nullptr;
    sim->Frames(30);
    return sim;
}

// A game brought to some moment by `make` and drawn at 540x960 into the
// picture of `what`; `sim` is empty when the game could not get there.
struct Picture {
    using Maker = std::unique_ptr<Sim> (*)(const std::string& lang, Log& log);
    Picture(Maker make, const std::string& lang, const std::string& what)
        : sim(make(lang, log)), file(ShotFile(what, lang)) {
        if (sim) DrawTo(*sim, r, file);
    }
    Context& ctx() { return sim->app()->ctx(); }
    Log log;
    std::unique_ptr<Sim> sim;
    CairoRenderer r{kW, kH, CB_SPRITE_DIR, &log};
    std::string file;
};

// The colour just inside the left end of an object's box, beside any words.
Rgb BesideTheWords(Context& ctx, cairo_surface_t* s, const std::string& path) {
    GameObject* o = ReadModel(ctx).Find(path, true);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return Rgb{0, 0, 0};
    const Box b = BoxOf(ctx, o);
    return At(s, static_cast<int>(b.cx - b.hw) + 3, static_cast<int>(b.cy));
}

// The game-over panel wears its words as every panel does: the title on the
// purple header band, the reason and the button on the card below it.
TEST_P(PopupPicture, TheGameOverTitleStandsOnTheHeaderBand) {
    Picture pic(EndedGame, GetParam(), "game_over");
    ASSERT_NE(pic.sim, nullptr);
    Context& ctx = pic.ctx();
    EXPECT_LE(Distance(BesideTheWords(ctx, pic.r.surface(), "GameOverUIGroup/Card/Title"), kBand), 30) << "see " << pic.file;
    EXPECT_LE(Distance(BesideTheWords(ctx, pic.r.surface(), "GameOverUIGroup/Card/Description"), kCard), 30)
        << "see " << pic.file;
}

// The same game once the player has asked for the result, the rating prompt
// under it.
std::unique_ptr<Sim> ShownResult(const std::string& lang, Log& log) {
    auto sim = EndedGame(lang, log);
    if (!sim) return nullptr;
    std::ostringstream out;
    std::string error;
    if (!sim->Line("click GameOverUIGroup/Card/ResultButton", out, error)) return nullptr;
    sim->Frames(60);
    return sim;
}

// Under the result, the rating prompt's "Later" is the grey of every quiet
// choice, not a second green button beside "Rate".
TEST_P(PopupPicture, TheRatingPromptsLaterIsGrey) {
    Picture pic(ShownResult, GetParam(), "result");
    ASSERT_NE(pic.sim, nullptr);
    Context& ctx = pic.ctx();
    const Rgb grey{0x8C, 0x94, 0xAD};
    // On the face, between its rounded end and the word.
    GameObject* later = ReadModel(ctx).Find("ReviewCloseButton", true);
    ASSERT_NE(later, nullptr);
    const Box b = BoxOf(ctx, later);
    const Rgb face = At(pic.r.surface(), static_cast<int>(b.cx - 0.7f * b.hw), static_cast<int>(b.cy));
    EXPECT_LE(Distance(face, grey), 40) << face.r << " " << face.g << " " << face.b << " (see " << pic.file << ")";
}

// The rating prompt's buttons stand on its inner card: just under each is
// still the card, not the prompt's rim.
TEST_P(PopupPicture, TheRatingPromptsButtonsSitOnItsCard) {
    Picture pic(ShownResult, GetParam(), "result");
    ASSERT_NE(pic.sim, nullptr);
    Context& ctx = pic.ctx();
    for (const char* name : {"ReviewButton", "ReviewCloseButton"}) {
        GameObject* b = ReadModel(ctx).Find(name, true);
        ASSERT_NE(b, nullptr) << name;
        const Box box = BoxOf(ctx, b);
        const Rgb under = At(pic.r.surface(), static_cast<int>(box.cx), static_cast<int>(box.cy + box.hh) + 3);
        EXPECT_LE(Distance(under, kCard), 12) << name << " runs over the card's edge (see " << pic.file << ")";
    }
}

// A tall panel's row of two buttons stands on its inner card as its single
// button does: just beyond the outer end of each is still the card.
TEST_P(PopupPicture, TwoButtonsOfATallPanelSitOnItsCard) {
    const std::string lang = GetParam();
    Shown shown(lang, "Achieve_Target");
    ASSERT_NE(shown.sim.game(), nullptr);
    Context& ctx = shown.ctx();
    struct End {
        const char* button;
        float side;  // -1 its left end, +1 its right end
    };
    for (const End& e : {End{"Achieve_Target/Stay Button", -1}, End{"Achieve_Target/Next Button", 1}}) {
        GameObject* b = ReadModel(ctx).Find(e.button, true);
        ASSERT_NE(b, nullptr) << e.button;
        const Box box = BoxOf(ctx, b);
        const Rgb beyond = At(shown.r.surface(), static_cast<int>(box.cx + e.side * (box.hw + 3)), static_cast<int>(box.cy));
        EXPECT_LE(Distance(beyond, kCard), 12) << e.button << " runs over the card's edge (see " << shown.file << ")";
    }
}

// The notice of the first start: its words start under the top edge of the
// panel's inner card too.
TEST_P(PopupPicture, TheNoticesWordsSitInsideTheCard) {
    const std::string lang = GetParam();
    Log log;
    Sim sim(Shown::Options(lang));
    sim.Boot();
    sim.Frames(180);
    Context& ctx = sim.app()->ctx();
    GameObject* words = ReadModel(ctx).Find("NoticePopup/Window/Description Text", true);
    ASSERT_NE(words, nullptr) << "no notice at a first start";
    CairoRenderer r(kW, kH, CB_SPRITE_DIR, &log);
    const std::string file = ShotFile("notice", lang);
    DrawTo(sim, r, file);
    const Box b = BoxOf(ctx, words);
    const Rgb above = At(r.surface(), static_cast<int>(b.cx), static_cast<int>(b.cy - b.hh) - 3);
    EXPECT_LE(Distance(above, kCard), 12) << "the words cross the card's top edge (see " << file << ")";
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupPicture, ::testing::Values("English", "Korean", "Japanese"));

}  // namespace
}  // namespace cb
