// Where the desktop's text layout breaks the lines of a text: Korean only at
// spaces, Japanese between characters, English at spaces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/menu/PopupTable.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/Sim.h"

namespace cb {
namespace {

// Checks the strings that CairoRenderer::TextLines returns for a text item; no pixels are
// compared. Two tests pass in items built by hand, and the other two boot a headless game, open
// popups and measure the text items of its draw list. A line keeps the space or newline it was
// broken at, so its last character tells what kind of break ended it. In the game tests the saved
// values go in before Boot, and frames must run after a popup or page changes before the list is
// built.
constexpr int kW = 540, kH = 960;

// A newline counts too, so a break written into the text passes like a break at a space. An empty
// line does not pass.
bool EndsInSpace(const std::string& line) {
    return !line.empty() && (line.back() == ' ' || line.back() == '\n');
}

// Adds no separator, so the result equals the source text only if the layout neither drops nor
// adds a character at a break.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l;
    return s;
}

// The brackets make a trailing space visible in a failure message: "a " and "b" give "[a ][b]".
std::string Shown(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "[" + l + "]";
    return s;
}

DrawItem TextItem(const std::string& text, float width, float size = 40) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = text;
    d.fontSize = size;
    d.color = {0, 0, 0, 1};
    d.x = 540;
    d.y = 960;
    d.w = width;
    d.h = 400;
    return d;
}

struct WrapCase {
    const char* what;
    std::string text;
    float width;  // design pixels
    // False demands at least one break away from a space; it does not merely allow one.
    bool atSpacesOnly;
};

TEST(TextWrap, KoreanAndEnglishBreakAtSpacesJapaneseBetweenCharacters) {
    const WrapCase cases[] = {
        {"Korean sentence", "같은 숫자의 블록이 맞닿으면 더 큰 숫자로 합쳐져요. 연속으로 합쳐 콤보 점수를 노려 보세요!", 500,
         true},
        {"Korean with digits and Latin", "128 이상의 블록은 건물이에요. 도시의 목표 건물을 지으면 다음 도시가 열려요.", 420,
         true},
        {"English", "Bricks of 128 and up are buildings. Build the city's goal building to open the next city.", 500,
         true},
        {"Japanese", "128以上のブロックは建物です。街の目標の建物を建てると次の街が開きます。", 500, false},
    };
    CairoRenderer r(kW, kH, "");
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = r.TextLines(TextItem(c.text, c.width));
        // With a single line the loop below would not run and allAtSpaces would stay true, so
        // three lines make sure there are two breaks to judge.
        ASSERT_GE(lines.size(), 3u) << Shown(lines);
        EXPECT_EQ(Joined(lines), c.text);
        bool allAtSpaces = true;
        // The last line is left out because it ends with the text, not at a break. Writing i + 1 <
        // size() also avoids the unsigned wrap that size() - 1 would give for no lines.
        for (size_t i = 0; i + 1 < lines.size(); ++i) allAtSpaces = allAtSpaces && EndsInSpace(lines[i]);
        EXPECT_EQ(allAtSpaces, c.atSpacesOnly) << Shown(lines);
    }
}

TEST(TextWrap, AKoreanWordWiderThanItsBoxStillBreaksRatherThanRunOut) {
    CairoRenderer r(kW, kH, "");
    const std::string word = "가나다라마바사아자차카타파하가나다라";
    const std::vector<std::string> lines = r.TextLines(TextItem("짧은 " + word + " 말", 300));
    ASSERT_GE(lines.size(), 3u) << Shown(lines);
    EXPECT_EQ(Joined(lines), "짧은 " + word + " 말");
    // No line may hold the whole word, which proves it was split; the joined text above proves
    // that nothing was lost in doing so.
    for (const std::string& line : lines) EXPECT_EQ(line.find(word), std::string::npos) << Shown(lines);
}

// The game's own long popup texts, as the game lays them out on a small
// phone: the pages of how to play, in each language.
TEST(TextWrap, TheHowToPlayPagesBreakAsTheirLanguageWants) {
    struct Lang {
        const char* name;
        bool atSpacesOnly;
    };
    for (const Lang lang : {Lang{"Korean", true}, Lang{"English", true}, Lang{"Japanese", false}}) {
        SCOPED_TRACE(lang.name);
        Sim::Options opt;
        opt.memoryStore = true;
        opt.tableDir = CB_TABLE_DIR;
        opt.lang = lang.name;
        opt.screenW = kW;
        opt.screenH = kH;
        Sim sim(opt);
        Log log;
        // The launch counter marks a player past the guided first game, which would otherwise hold
        // the screen.
        sim.store().Commit({{"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("2")},
                            {"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")},
                            {"NOTICE_POPUP_KEY", false, PrefValue::Int(1)},
                            {"GAME_PLAYING_STATUS", false, PrefValue::Int(1)},
                            {"PVK0", false, PrefValue::String("8")}},
                           log);
        sim.Boot();
        ASSERT_NE(sim.game(), nullptr);
        sim.game()->menuController->ShowHowToPlay();
        sim.Frames(2);
        CairoRenderer r(kW, kH, CB_SPRITE_DIR, &log);
        // Summed over the three pages. Without the check on it after the loop, texts that each fit
        // on one line would pass with no break tested.
        int wrapped = 0;
        for (int page = 0; page < 3; ++page) {
            DrawList list;
            sim.app()->ctx().BuildDrawList(list);
            for (const DrawItem& it : list.items) {
                if (it.kind != DrawItem::Kind::Text) continue;
                const std::vector<std::string> lines = r.TextLines(it);
                if (lines.size() < 2) continue;
                ++wrapped;
                bool allAtSpaces = true;
                for (size_t i = 0; i + 1 < lines.size(); ++i) allAtSpaces = allAtSpaces && EndsInSpace(lines[i]);
                // Japanese pages count only towards wrapped here; the next test checks where their
                // lines end.
                if (lang.atSpacesOnly) {
                    EXPECT_TRUE(allAtSpaces) << "page " << page << ": " << Shown(lines);
                }
            }
            std::ostringstream out;
            std::string error;
            // Three pages need two clicks, after page 0 and after page 1.
            if (page < 2) {
                ASSERT_TRUE(sim.Line("click How_To_Play/Confirm Button", out, error)) << error;
            }
            sim.Frames(2);
        }
        EXPECT_GE(wrapped, 3) << "each page's text runs over more than one line";
    }
}

// Japanese has no spaces to break at, so the table writes a line break at
// each place a popup line may end; the layout never needs to break inside a
// word ("狙|おう", "なりまし|た！"). Every popup, and each page of how to
// play, on a small and a middle phone.
TEST(TextWrap, JapanesePopupLinesEndWhereTheTableBreaksThem) {
    // Both sizes are 9:16, so they differ in scale and not in shape.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Sim::Options opt;
        opt.memoryStore = true;
        opt.tableDir = CB_TABLE_DIR;
        opt.lang = "Japanese";
        opt.screenW = w;
        opt.screenH = h;
        Sim sim(opt);
        Log log;
        sim.store().Commit({{"STAGE_LAUNCH_COUNTER_KEY", false, PrefValue::String("2")},
                            {"LaunchTime", false, PrefValue::String("2026/01/01 12:00:00")},
                            {"NOTICE_POPUP_KEY", false, PrefValue::Int(1)},
                            {"GAME_PLAYING_STATUS", false, PrefValue::Int(1)}},
                           log);
        sim.Boot();
        ASSERT_NE(sim.game(), nullptr);
        CairoRenderer r(w, h, CB_SPRITE_DIR, &log);
        // Builds a new draw list on each call, so it judges all the text on screen after the
        // latest frame, not just the popup's.
        auto check = [&](const std::string& where) {
            DrawList list;
            sim.app()->ctx().BuildDrawList(list);
            for (const DrawItem& it : list.items) {
                if (it.kind != DrawItem::Kind::Text) continue;
                const std::vector<std::string> lines = r.TextLines(it);
                // Stricter than EndsInSpace: a wrap at a space fails too.
                for (size_t k = 0; k + 1 < lines.size(); ++k)
                    EXPECT_TRUE(!lines[k].empty() && lines[k].back() == '\n') << where << ": " << Shown(lines);
            }
        };
        size_t count = 0;
        const PopupEntry* popups = PopupEntries(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string name = popups[i].name;
            sim.game()->menuController->ShowPopup(name);
            sim.Frames(30);
            check(name);
            // The first page was checked just above, so the loop clicks on to the other two; page
            // 1 is labelled "page 2".
            if (name == CDefine::HOW_TO_PLAY_POPUP) {
                for (int page = 1; page < 3; ++page) {
                    std::ostringstream out;
                    std::string error;
                    ASSERT_TRUE(sim.Line("click How_To_Play/Confirm Button", out, error)) << error;
                    sim.Frames(30);
                    check(name + " page " + std::to_string(page + 1));
                }
            }
            // Closes this popup so that its texts are not in the list checked for the next one.
            sim.game()->menuController->HideAllPopup();
            sim.Frames(30);
        }
    }
}

}  // namespace
}  // namespace cb
