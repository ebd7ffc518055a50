/*
 * Turns what the player achieved (kind, city, count) into the service's ids through a table read
 * from the resources, and reports it while the player is signed in. Direct reports, the per-level
 * check over the cities and the periodic replay all end in SocialReportProgress, which stores the
 * date of the first full report in the prefs. That date tells the replay which rows are done. What
 * was reached while signed out stays in other prefs keys, from which the replay picks it up.
 */
#include "game/services/CAchievementManager.h"

#include <cmath>

#include "engine/Context.h"
#include "engine/Platform.h"
#include "game/play/CDefine.h"
#include "game/progression/CSVReader.h"
#include "game/progression/StageDataManager.h"
#include "game/services/GameService.h"
#include "game/services/LocalGameService.h"

namespace cb {

namespace {
struct AchievementTable {
    bool loaded = false;
    std::vector<AchievementRow> rows;
    int refreshCount = 0;
};

// Accepts only a cell that was parsed as an integer; on false, out is left as it was.
bool WholeNumber(const CsvRow& row, const char* column, int& out) {
    auto it = row.find(column);
    if (it == row.end() || it->second.kind != CsvValue::Kind::Int) return false;
    out = it->second.i;
    return true;
}
}  // namespace

const std::vector<AchievementRow>& CAchievementManager::Rows(Context& ctx) {
    AchievementTable& t = ctx.Get<AchievementTable>();
    // Without resources the table is returned empty but not marked as loaded, so a later call can
    // still read it.
    if (t.loaded || !ctx.resources()) return t.rows;
    t.loaded = true;
    int skipped = 0;
    for (const CsvRow& row : CSVReader::Read(*ctx.resources(), CDefine::ACHIEVEMENT_FILE)) {
        AchievementRow r;
        auto id = row.find("GOOGLE_ID");
        // Types 1 to 3 are the values of e_Type other than none, so a row of type 0 or 4 is
        // skipped like one without an id.
        if (!WholeNumber(row, "Type", r.type) || !WholeNumber(row, "City", r.city) ||
            !WholeNumber(row, "Count", r.count) || id == row.end() || id->second.text.empty() || r.type < 1 ||
            r.type > 3) {
            ++skipped;
            continue;
        }
        r.id = id->second.text;
        t.rows.push_back(r);
    }
    if (skipped) ctx.log.Warn("achievement table: " + std::to_string(skipped) + " row(s) with garbage skipped");
    return t.rows;
}

// Ignores the city column and takes the first row that matches. No match gives an empty id, which
// SocialReportProgress drops.
std::string CAchievementManager::GetAchieveID(Context& ctx, e_Type type, int count) {
    for (const AchievementRow& r : Rows(ctx))
        if (r.type == static_cast<int>(type) && r.count == count) return r.id;
    return "";
}

std::string CAchievementManager::GetAchieveID(Context& ctx, e_Type type, int stage, int count) {
    for (const AchievementRow& r : Rows(ctx))
        if (r.type == static_cast<int>(type) && r.city == stage && r.count == count) return r.id;
    return "";
}

void CAchievementManager::SocialReportProgress(Context& ctx, const std::string& id, double progress) {
    if (id.empty() || !LocalGameService::IsSignedIn(ctx)) return;
    // Written as a negation so that NaN becomes 0 too; a plain progress < 0 would let it through
    // to lround.
    if (!(progress >= 0)) progress = 0;
    if (progress > 100) progress = 100;
    GameService::ReportProgress(ctx, id, static_cast<int>(std::lround(progress)));
    // The service keeps the date an achievement was first earned.
    if (progress >= 100 && EarnedDate(ctx, id).empty())
        ctx.prefs().SetString(kEarnedKeyPrefix + id, FormatDateTime(ctx.Now()));
}

std::string CAchievementManager::EarnedDate(Context& ctx, const std::string& id) {
    const std::string d = ctx.prefs().GetString(kEarnedKeyPrefix + id, "");
    if (d.empty()) return d;
    if (d.size() != 19 || d.find_first_not_of("0123456789/: ") != std::string::npos) {
        ctx.log.Warn("achievement " + id + ": a damaged record was read as not earned");
        return "";
    }
    return d;
}

void CAchievementManager::AchieveData(Context& ctx, e_Type type, int count) {
    SocialReportProgress(ctx, GetAchieveID(ctx, type, count), 100);
}

void CAchievementManager::AchieveData(Context& ctx, e_Type type, int stage, int count) {
    // Stored before the sign-in check further down, so a top-level building made while signed out
    // is remembered and can be reported later.
    if (type == e_Type::building && count >= kTopLevel)
        ctx.prefs().SetInt(kLevel14EarnedKey + std::to_string(stage), 1);
    SocialReportProgress(ctx, GetAchieveID(ctx, type, stage, count), 100);
}

void CAchievementManager::CheckBuildingUnlockDataAndUpload(Context& ctx, int level) {
    const int n = StageDataManager::StageCount(ctx);
    for (int s = 0; s < n; ++s) {
        const std::string city = std::to_string(s);
        // The key must hold exactly the level asked for. If city 3 reached 14 and its key now
        // holds 5, a call for 14 fails here but still passes through the kept mark.
        const bool latest = ctx.prefs().GetInt(CDefine::ACHIEVEMENT_LV14_BUILDING_KEY + city, 0) == level;
        const bool kept = level == kTopLevel && ctx.prefs().GetInt(kLevel14EarnedKey + city, 0) == 1;
        if (latest || kept) SocialReportProgress(ctx, GetAchieveID(ctx, e_Type::building, s, level), 100);
    }
}

void CAchievementManager::RefreshAchieve(Context& ctx) {
    const std::vector<AchievementRow>& rows = Rows(ctx);
    AchievementTable& t = ctx.Get<AchievementTable>();
    // With 40 rows, one call walks them all and leaves the count at 40; the next finds 40 >= 40,
    // sets it to 0 and sends nothing; the one after walks again. An empty table returns here each
    // time.
    if (t.refreshCount >= static_cast<int>(rows.size())) {
        t.refreshCount = 0;
        return;
    }
    for (int j = t.refreshCount; j < static_cast<int>(rows.size()); ++j) {
        // Counted before the skip below, so rows already earned also move the count to the end of
        // the table.
        ++t.refreshCount;
        const AchievementRow& r = rows[static_cast<size_t>(j)];
        // The local service already holds what it recorded as earned: only
        // what it missed (reached while signed out) is sent again.
        if (!EarnedDate(ctx, r.id).empty()) continue;
        switch (static_cast<e_Type>(r.type)) {
            case e_Type::combo:
                if (ctx.prefs().GetInt(CDefine::ACHIEVEMENT_COMBO_KEY, 0) >= r.count) AchieveData(ctx, e_Type::combo, r.count);
                break;
            case e_Type::city:
                // For this kind the count column is the number that completes the prefs key; the
                // city column is not used.
                if (ctx.prefs().GetInt(CDefine::ACHIEVEMENT_CITY_UNLOCKED_KEY + std::to_string(r.count), 0) == 1)
                    AchieveData(ctx, e_Type::city, r.count);
                break;
            case e_Type::building: {
                // Each row re-sends its own city's achievement once, not every city's per row.
                const std::string city = std::to_string(r.city);
                const bool latest = ctx.prefs().GetInt(CDefine::ACHIEVEMENT_LV14_BUILDING_KEY + city, 0) == r.count;
                const bool kept = r.count == kTopLevel && ctx.prefs().GetInt(kLevel14EarnedKey + city, 0) == 1;
                if (latest || kept) SocialReportProgress(ctx, r.id, 100);
                break;
            }
            default: break;
        }
    }
}

}  // namespace cb
