// The game service's screens: achievements and the leaderboard.
#include <string>

#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/play/CDefine.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAchievementManager.h"
#include "game/services/CLeaderBoardManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

using namespace popup;

namespace {
std::string Fill(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

void RowText(Context& ctx, GameObject* rows, const std::string& name, const std::string& text, Vec2 pos, float width,
             int align, Color color, bool bold = false) {
    Text* t = Label(ctx, rows, name.c_str(), 0, pos, {width, 16}, 13, color, bold);
    t->text = text;
    t->align = align;
    LanguageCode::ApplyFont(ctx, t);
}

GameObject* ServiceScreen(Context& ctx, GameObject* parent, const char* name, int titleCode) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, titleCode);
    return p;
}

// A city's name in the player's language.
std::string CityName(Context& ctx, int n) {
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

std::string Date(const std::string& stamp) { return stamp.substr(0, 10); }
}  // namespace

GameObject* BuildAchievementsPopup(Context& ctx, GameObject* parent) {
    GameObject* p = ServiceScreen(ctx, parent, CDefine::ACHIEVEMENTS_POPUP, TextCode::SETTINGS_ACHIEVEMENTS);
    ctx.Record("service show achievements");
    GameObject* rows = ctx.CreateObject("Rows", p);
    const std::vector<AchievementRow>& list = CAchievementManager::Rows(ctx);
    if (list.empty()) {
        Description(ctx, p, TextCode::ACHIEVEMENTS_EMPTY, 0, 200);
        return p;
    }
    const float top = 128, step = 280.0f / static_cast<float>(list.size() < 14 ? 14 : list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const AchievementRow& r = list[i];
        std::string title;
        if (r.type == static_cast<int>(CAchievementManager::e_Type::combo))
            title = Fill(CLanguageControl::GetText(ctx, TextCode::ACH_COMBO_TITLE), "{count}", std::to_string(r.count));
        else if (r.type == static_cast<int>(CAchievementManager::e_Type::city))
            title = Fill(CLanguageControl::GetText(ctx, TextCode::ACH_CITY_TITLE), "{city}",
                         CityName(ctx, r.count));
        else
            title = Fill(Fill(CLanguageControl::GetText(ctx, TextCode::ACH_BUILDING_TITLE), "{city}",
                              CityName(ctx, r.city)),
                         "{level}", std::to_string(r.count));
        const std::string earned = CAchievementManager::EarnedDate(ctx, r.id);
        const std::string status = earned.empty() ? CLanguageControl::GetText(ctx, TextCode::ACH_NOT_YET)
                                                  : CLanguageControl::GetText(ctx, TextCode::ACH_EARNED) + " " + Date(earned);
        const float y = top - step * static_cast<float>(i);
        const Color c = earned.empty() ? kNoColor : kBodyColor;
        RowText(ctx, rows, r.id, title, {-60, y}, 190, 0, c, !earned.empty());
        RowText(ctx, rows, r.id + " Status", status, {95, y}, 130, 2, earned.empty() ? kNoColor : kYesColor);
    }
    return p;
}

GameObject* BuildLeaderboardPopup(Context& ctx, GameObject* parent) {
    GameObject* p = ServiceScreen(ctx, parent, CDefine::LEADERBOARD_POPUP, TextCode::SETTINGS_LEADERBOARD);
    GameObject* rows = ctx.CreateObject("Rows", p);
    const StageData& d = StageDataManager::Data(ctx);
    const int city = d.i_currentStageDataNumber;
    RowText(ctx, rows, "City Text", CityName(ctx, city), {0, 128}, 300, 1, kAccentColor, true);
    const std::string id = CLeaderBoardManager::GetLeaderBoardID(ctx, city);
    ctx.Record("service show leaderboard " + id);
    const std::vector<LeaderboardEntry> entries = CLeaderBoardManager::Entries(ctx, id);
    if (entries.empty()) {
        Description(ctx, p, TextCode::LEADERBOARD_EMPTY, 0, 200);
        return p;
    }
    // The player's current best is marked.
    const std::string best = ctx.prefs().GetString(d.s_BestScoreKey, "");
    bool marked = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LeaderboardEntry& e = entries[i];
        const float y = 98 - 26.0f * static_cast<float>(i);
        const bool current = !marked && std::to_string(e.score) == best;
        marked = marked || current;
        const Color c = current ? kAccentColor : kBodyColor;
        const std::string n = "Rank " + std::to_string(i + 1);
        RowText(ctx, rows, n, std::to_string(i + 1) + ".", {-140, y}, 30, 2, c, current);
        RowText(ctx, rows, n + " Score", std::to_string(e.score), {-40, y}, 150, 2, c, current);
        RowText(ctx, rows, n + " Date", Date(e.date), {80, y}, 90, 1, c);
        if (current) RowText(ctx, rows, n + " You", CLanguageControl::GetText(ctx, TextCode::LEADERBOARD_YOU), {145, y}, 40, 1, c, true);
    }
    return p;
}

}  // namespace cb
