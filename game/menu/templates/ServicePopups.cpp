// The game service's screens: achievements and the leaderboard. Both are
// filled each time they open, from what the service holds then.
#include <string>

#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/ScoreManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAchievementManager.h"
#include "game/services/CLeaderBoardManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

using namespace popup;

namespace {
// Replaces each occurrence of the key and resumes the search behind the inserted value, so a value
// that contains the key is not expanded again and the loop ends. With the key "{count}" and the
// value "5", "Combo {count}" becomes "Combo 5". The key must not be empty, since an empty one
// matches at every position.
std::string Fill(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

void RowText(Context& ctx, GameObject* rows, const std::string& name, const std::string& text, Vec2 pos, float width,
             int align, Color color, bool bold = false, float height = 16, float size = 13) {
    // The label is made with text code 0 because its words are composed at run time and written
    // straight into it.
    Text* t = Label(ctx, rows, name.c_str(), 0, pos, {width, height}, size, color, bold);
    t->text = text;
    t->align = align;
    LanguageCode::ApplyFont(ctx, t);
}

GameObject* ServiceScreen(Context& ctx, GameObject* parent, const char* name, int titleCode) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, titleCode);
    // An empty holder. FreshRows swaps it for a new one at each fill, so the screen can be built
    // before the service has anything to show.
    ctx.CreateObject("Rows", p);
    return p;
}

// The popup's rows made anew (the old ones go at the end of the frame,
// under another name so that paths find the new ones).
GameObject* FreshRows(Context& ctx, GameObject* popup) {
    // Destruction is deferred, so the child list keeps its length during the loop and the index
    // stays valid. Hiding the old rows keeps them from being drawn over the new ones for the rest
    // of the frame.
    for (size_t k = 0; k < popup->childCount(); ++k) {
        GameObject* c = popup->child(k);
        if (c->name == "Rows" && !c->pendingDestroy()) {
            c->name = "Old Rows";
            c->SetActive(false);
            ctx.Destroy(c);
        }
    }
    GameObject* rows = ctx.CreateObject("Rows", popup);
    return rows;
}

void EmptyNote(Context& ctx, GameObject* rows, int code) {
    Text* t = Label(ctx, rows, CDefine::DESCRIPTION_TEXT, 0, {0, 0}, {330, 100}, kBodySize, kBodyColor);
    t->text = CLanguageControl::GetText(ctx, code);
    LanguageCode::ApplyFont(ctx, t);
}

// A city's name in the player's language.
std::string CityName(Context& ctx, int n) {
    // The translated name is used only if the city is in the table, has a positive City_Code and
    // that code yields text. Any other case falls through to the stage's own name, so a bad index
    // or a gap in the translations still goes through one fallback.
    const auto& rows = StageDataManager::Data(ctx).stageDataSetList;
    if (n >= 0 && n < static_cast<int>(rows.size())) {
        auto it = rows[static_cast<size_t>(n)].find("City_Code");
        if (it != rows[static_cast<size_t>(n)].end() && it->second.AsInt(0) > 0) {
            const std::string t = CLanguageControl::GetText(ctx, it->second.AsInt(0));
            if (!t.empty()) return t;
        }
    }
    return StageDataManager::ReturnStageCityName(ctx, n);
}

// Keeps the first ten characters, the length of a YYYY-MM-DD day. A shorter or empty stamp comes
// back whole, as substr from position 0 does not throw.
std::string Date(const std::string& stamp) { return stamp.substr(0, 10); }

// The leaderboard's first row: the city's name between its two arrows.
constexpr float kCityRowY = 110;

// Which city's board the leaderboard shows.
class LeaderboardView : public Behaviour {
public:
    // The arrows step from this index. Filling the rows does not set it, so whoever shows another
    // city must store it here as well.
    int city = 0;
};

// The next city (step +1 or -1, round the list) that has a leaderboard.
int NextBoardCity(Context& ctx, int from, int step) {
    // The double modulo keeps the index in range when stepping back: with 5 cities, from 0 by -1
    // gives (-1 % 5 + 5) % 5 = 4. The starting city itself is tried last, at k = n, and with no
    // cities the loop is skipped, so nothing is divided by zero.
    const int n = StageDataManager::StageCount(ctx);
    for (int k = 1; k <= n; ++k) {
        const int c = ((from + step * k) % n + n) % n;
        if (!CLeaderBoardManager::GetLeaderBoardID(ctx, c).empty()) return c;
    }
    return from;
}

void SwitchButton(Context& ctx, GameObject* popup, const char* name, const char* glyph, float x, int step) {
    // On the city's row, the first on the inner card.
    GameObject* b = ButtonAt(ctx, popup, name, 0, {x, kCityRowY}, {40, 34}, kAccentColor);
    Text* t = Label(ctx, b, "Text", 0, {0, 2}, {40, 34}, 26, kTitleColor, true);
    t->text = glyph;
    // The listener holds a handle instead of a pointer, so a tap after the popup is gone finds
    // null and does nothing. The context is held as a plain pointer and must outlive the button.
    Handle<GameObject> self(popup);
    Context* c = &ctx;
    b->GetComponent<Button>()->AddListener([c, self, step] {
        GameObject* p = self.get();
        if (!p) return;
        if (GameObject* m = c->FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            if (auto* mc = m->GetComponent<MenuController>()) mc->PlayTouchSound();
        if (auto* v = p->GetComponent<LeaderboardView>()) {
            // The new city is stored before the fill, so the next tap goes on from the board now
            // shown.
            v->city = NextBoardCity(*c, v->city, step);
            FillLeaderboardPopup(*c, p, v->city);
        }
    });
}
}  // namespace

GameObject* BuildAchievementsPopup(Context& ctx, GameObject* parent) {
    return ServiceScreen(ctx, parent, CDefine::ACHIEVEMENTS_POPUP, TextCode::SETTINGS_ACHIEVEMENTS);
}

void FillAchievementsPopup(Context& ctx, GameObject* p) {
    if (!p) return;
    ctx.Record("service show achievements");
    GameObject* rows = FreshRows(ctx, p);
    const std::vector<AchievementRow>& list = CAchievementManager::Rows(ctx);
    if (list.empty()) {
        EmptyNote(ctx, rows, TextCode::ACHIEVEMENTS_EMPTY);
        return;
    }
    // One row under the other down the inner card, each in a box of its own
    // height so that no row's words run into the next, however many there are.
    const float top = 124, span = 300;
    // Counting at least 15 rows keeps a short list from being spread out and keeps the divisor n -
    // 1 above zero. Up to 15 rows the step is 300 / 14, about 21.4, with height 16 and size 13.
    // With 31 rows the step is 10, so the height is 10 and the size 8.
    const size_t n = list.size() < 15 ? 15 : list.size();
    const float step = span / static_cast<float>(n - 1);
    const float height = step < 16 ? step : 16, size = height < 16 ? height * 0.8f : 13;
    for (size_t i = 0; i < list.size(); ++i) {
        const AchievementRow& r = list[i];
        std::string title;
        // The meaning of count depends on the type: a combo length, the index of a city, or a
        // building level, in which case the city is in r.city.
        if (r.type == static_cast<int>(CAchievementManager::e_Type::combo))
            title = Fill(CLanguageControl::GetText(ctx, TextCode::ACH_COMBO_TITLE), "{count}", std::to_string(r.count));
        else if (r.type == static_cast<int>(CAchievementManager::e_Type::city))
            title = Fill(CLanguageControl::GetText(ctx, TextCode::ACH_CITY_TITLE), "{city}", CityName(ctx, r.count));
        else
            title = Fill(Fill(CLanguageControl::GetText(ctx, TextCode::ACH_BUILDING_TITLE), "{city}",
                              CityName(ctx, r.city)),
                         "{level}", std::to_string(r.count));
        // An empty date means not earned yet, and it decides the status words, the colours and the
        // bold title together.
        const std::string earned = CAchievementManager::EarnedDate(ctx, r.id);
        const std::string status = earned.empty() ? CLanguageControl::GetText(ctx, TextCode::ACH_NOT_YET)
                                                  : CLanguageControl::GetText(ctx, TextCode::ACH_EARNED) + " " + Date(earned);
        const float y = top - step * static_cast<float>(i);
        const Color c = earned.empty() ? kNoColor : kBodyColor;
        RowText(ctx, rows, r.id, title, {-60, y}, 190, 0, c, !earned.empty(), height, size);
        RowText(ctx, rows, r.id + " Status", status, {95, y}, 130, 2, earned.empty() ? kNoColor : kYesColor, false, height,
                size);
    }
}

GameObject* BuildLeaderboardPopup(Context& ctx, GameObject* parent) {
    GameObject* p = ServiceScreen(ctx, parent, CDefine::LEADERBOARD_POPUP, TextCode::SETTINGS_LEADERBOARD);
    // Both the arrows' listener and OpenLeaderboardPopup look this component up on the popup;
    // without it the arrows would only make their sound.
    p->AddComponent<LeaderboardView>();
    SwitchButton(ctx, p, "Previous City Button", "\u2039", -125, -1);
    SwitchButton(ctx, p, "Next City Button", "\u203a", 125, 1);
    return p;
}

void OpenLeaderboardPopup(Context& ctx, GameObject* p) {
    if (!p) return;
    const int city = StageDataManager::Data(ctx).i_currentStageDataNumber;
    // Opening returns the view to the city being played, whichever board the arrows had reached
    // before.
    if (auto* v = p->GetComponent<LeaderboardView>()) v->city = city;
    FillLeaderboardPopup(ctx, p, city);
}

void FillLeaderboardPopup(Context& ctx, GameObject* p, int city) {
    if (!p) return;
    GameObject* rows = FreshRows(ctx, p);
    RowText(ctx, rows, "City Text", CityName(ctx, city), {0, kCityRowY}, 220, 1, kAccentColor, true);
    const std::string id = CLeaderBoardManager::GetLeaderBoardID(ctx, city);
    ctx.Record("service show leaderboard " + id);
    const std::vector<LeaderboardEntry> entries = CLeaderBoardManager::Entries(ctx, id);
    if (entries.empty()) {
        EmptyNote(ctx, rows, TextCode::LEADERBOARD_EMPTY);
        return;
    }
    // The player's best in that city is marked.
    const int64_t best = CLeaderBoardManager::BestScoreOf(ctx, city);
    // Set at the first entry that equals the player's best, so of several equal scores only the
    // highest placed row is marked.
    bool marked = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LeaderboardEntry& e = entries[i];
        // The first entry is 30 below the city's row, at 80, and each further one 26 lower: the
        // third is at 28.
        const float y = kCityRowY - 30 - 26.0f * static_cast<float>(i);
        const bool current = !marked && e.score == best;
        marked = marked || current;
        const Color c = current ? kAccentColor : kBodyColor;
        const std::string n = "Rank " + std::to_string(i + 1);
        // Rank, score, date and the player's mark, all clear of the card's edges.
        RowText(ctx, rows, n, std::to_string(i + 1) + ".", {-132, y}, 30, 2, c, current);
        RowText(ctx, rows, n + " Score", ScoreManager::ReturnNumberWithComma(std::to_string(e.score)), {-47, y}, 130, 2,
                c, current);
        RowText(ctx, rows, n + " Date", Date(e.date), {68, y}, 90, 1, c);
        if (current)
            RowText(ctx, rows, n + " You", CLanguageControl::GetText(ctx, TextCode::LEADERBOARD_YOU), {136, y}, 46, 1, c,
                    true);
    }
}

GameObject* BuildCrashNoticePopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::CRASH_NOTICE_POPUP);
    Title(ctx, p, TextCode::CRASH_NOTICE_TITLE);
    Description(ctx, p, TextCode::CRASH_NOTICE_BODY, 10, 110);
    Confirm(ctx, p, TextCode::OK);
    return p;
}

}  // namespace cb
