/*
 * Finds the leaderboard id of a city in a table read from the resources, and keeps each board's
 * results as one text in the prefs. ReportScore reads the board back through Entries, adds the new
 * score unless it is already there, sorts, cuts to kKept and writes the whole text again. Entries
 * drops the pieces it cannot parse, so one bad piece does not cost the board its other results.
 */
#include "game/services/CLeaderBoardManager.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <limits>
#include <map>

#include "engine/Context.h"
#include "engine/Platform.h"
#include "game/play/CDefine.h"
#include "game/play/ScoreManager.h"
#include "game/progression/CSVReader.h"
#include "game/progression/StageDataManager.h"
#include "game/services/LocalGameService.h"

namespace cb {

namespace {
struct LeaderboardTable {
    bool loaded = false;
    std::map<int, std::string> ids;  // first row of each city wins
};

const LeaderboardTable& Table(Context& ctx) {
    LeaderboardTable& t = ctx.Get<LeaderboardTable>();
    if (t.loaded || !ctx.resources()) return t;
    // Set before reading, so a file that yields no rows is not read again on each lookup.
    t.loaded = true;
    int skipped = 0;
    for (const CsvRow& row : CSVReader::Read(*ctx.resources(), CDefine::LEADERBOARD_FILE)) {
        auto no = row.find(CDefine::STAGE_NO);
        auto id = row.find("GOOGLE_ID");
        if (no == row.end() || no->second.kind != CsvValue::Kind::Int || id == row.end() || id->second.text.empty()) {
            ++skipped;
            continue;
        }
        // emplace leaves an existing key alone, so a second row for the same city is ignored
        // without being counted as skipped.
        t.ids.emplace(no->second.i, id->second.text);
    }
    if (skipped) ctx.log.Warn("leaderboard table: " + std::to_string(skipped) + " row(s) with garbage skipped");
    return t;
}

// A record is "SCORE@DATE" entries joined by ';'.
bool ParseEntry(const std::string& text, LeaderboardEntry& out) {
    const size_t at = text.find('@');
    // Both halves must be there: in "1200@" followed by a date, the '@' is at 4 and the score is
    // 1200, while "@" at the very start or end is refused.
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
    const std::string num = text.substr(0, at);
    // strtoll itself would accept leading blanks and a sign, so anything but digits is refused
    // first.
    if (num.find_first_not_of("0123456789") != std::string::npos || num.size() > 18) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(num.c_str(), &end, 10);
    if (errno || *end) return false;
    const std::string date = text.substr(at + 1);
    if (date.size() != 19 || date.find_first_not_of("0123456789/: ") != std::string::npos) return false;
    out.score = v;
    out.date = date;
    return true;
}

// Replaces the board's whole text. Neither a number nor a date contains ';' or '@', so nothing
// needs escaping.
void Store(Context& ctx, const std::string& id, const std::vector<LeaderboardEntry>& entries) {
    std::string text;
    for (const LeaderboardEntry& e : entries) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.score) + "@" + e.date;
    }
    ctx.prefs().SetString(CLeaderBoardManager::kBoardKeyPrefix + id, text);
}
}  // namespace

void CLeaderBoardManager::LoadFromFile(Context& ctx) { Table(ctx); }

std::string CLeaderBoardManager::GetLeaderBoardID(Context& ctx, int stageDataNumber) {
    const LeaderboardTable& t = Table(ctx);
    auto it = t.ids.find(stageDataNumber);
    return it == t.ids.end() ? std::string() : it->second;
}

std::vector<LeaderboardEntry> CLeaderBoardManager::Entries(Context& ctx, const std::string& id) {
    std::vector<LeaderboardEntry> out;
    const std::string text = ctx.prefs().GetString(kBoardKeyPrefix + id, "");
    bool damaged = false;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(';', from);
        if (end == std::string::npos) end = text.size();
        LeaderboardEntry e;
        if (ParseEntry(text.substr(from, end - from), e)) out.push_back(e);
        else damaged = true;
        // Steps past the separator. A ';' at the very end therefore adds no piece, while two in a
        // row give an empty one that counts as damaged.
        from = end + 1;
    }
    if (damaged) ctx.log.Warn("leaderboard " + id + ": a damaged result was skipped");
    // Sorted before the cut, so the lowest scores are the ones that go; equal scores stay in their
    // stored order.
    std::stable_sort(out.begin(), out.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    if (out.size() > static_cast<size_t>(kKept)) out.resize(kKept);
    return out;
}

int64_t CLeaderBoardManager::BestScoreOf(Context& ctx, int stageDataNumber) {
    const std::string key = StageDataManager::ReturnStageCityKey(ctx, stageDataNumber) + CDefine::BEST_SCORE_KEY;
    const Score best = ScoreManager::ParseScore(ctx, key, ctx.prefs().GetString(key, "0"));
    const Score most = Score(std::numeric_limits<int64_t>::max());
    if (best < 0) return 0;
    // Compared as Score before the cast, because a larger value would not survive narrowing to 64
    // bits.
    return best > most ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(best);
}

void CLeaderBoardManager::ReportScore(Context& ctx, int64_t score, const std::string& leaderboardId) {
    if (leaderboardId.empty() || !LocalGameService::IsSignedIn(ctx)) return;
    if (score < 0) score = 0;
    // Recorded ahead of the duplicate check, so a repeated score still shows in the record though
    // the board does not change.
    ctx.Record("service score " + leaderboardId + " " + std::to_string(score));
    std::vector<LeaderboardEntry> entries = Entries(ctx, leaderboardId);
    // The same result reported again (at every result and change of city) is kept once.
    for (const LeaderboardEntry& e : entries)
        if (e.score == score) return;
    entries.push_back({score, FormatDateTime(ctx.Now())});
    std::stable_sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    // If ten results are kept and the lowest is 500, a new 300 sorts into eleventh place and is
    // cut again here.
    if (entries.size() > static_cast<size_t>(kKept)) entries.resize(kKept);
    Store(ctx, leaderboardId, entries);
}

}  // namespace cb
