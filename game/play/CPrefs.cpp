/*
 * Keeps a game in the preferences so that it can be resumed: board cells, queue, item counts, last
 * column and last action. Checking is done mainly on reading: brick numbers pass through
 * ParseBrickValue, which relies on ReadDecimal, and damaged values turn into empty, the nearest
 * count or a default. Ending a game through SaveGameStatus also wipes the cells and the queue.
 */
#include "game/play/CPrefs.h"

#include <cerrno>
#include <cstdlib>

#include "engine/Context.h"

namespace cb::CPrefs {

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }
}  // namespace

std::optional<long long> ReadDecimal(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    size_t digits = b < e && (text[b] == '+' || text[b] == '-') ? b + 1 : b;
    // Catches empty text, blanks alone and a lone sign such as "+".
    if (digits == e) return std::nullopt;
    for (size_t k = digits; k < e; ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    const std::string t = text.substr(b, e - b);
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return std::nullopt;
    return v;
}

int ParseBrickValue(Context& ctx, const std::string& key, const std::string& text) {
    if (text.empty()) return 0;
    std::optional<long long> r = ReadDecimal(text);
    // Zero means an empty cell, so "0" or "000" passes without a warning.
    if (r && *r == 0) return 0;
    const long long v = r.value_or(-1);
    // Unreadable text arrives as -1 and fails the first test. A power of two has one bit set: 64 &
    // 63 is 0, while 96 & 95 is 64, so 96 is refused.
    bool ok = v >= 2 && v <= CDefine::NOT_MERGE_VALUE && (v & (v - 1)) == 0;
    if (!ok) {
        ctx.log.Warn("stored " + key + " = '" + text + "' is not a brick value: read as empty");
        return 0;
    }
    return static_cast<int>(v);
}

int GameStatusIs(Context& ctx) {
    int s = ctx.prefs().GetInt(CDefine::GAME_PLAYING_STATUS_KEY, 0);
    if (s != 0 && s != 1) {
        ctx.log.Warn(std::string("stored ") + CDefine::GAME_PLAYING_STATUS_KEY + " = " + std::to_string(s) +
                     " is no game status: read as ended");
        return 0;
    }
    return s;
}

void SaveGameStatus(Context& ctx, e_GameStatus gameStatus) {
    if (gameStatus == e_GameStatus::isEnded) {
        ctx.prefs().SetInt(CDefine::LAST_TOUCHPOS_KEY, 2);
        ClearSavedDataInArray(ctx);
        RemovePreviewBrickValue(ctx);
    }
    ctx.prefs().SetInt(CDefine::GAME_PLAYING_STATUS_KEY, static_cast<int>(gameStatus));
}

void ClearSavedDataInArray(Context& ctx) {
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i) ctx.prefs().SetString(CDefine::MATRIX_KEYS(i), "0");
    RemovePreviewBrickValue(ctx);
}

int ReturnIndexValue(Context& ctx, int i) {
    std::string key = CDefine::MATRIX_KEYS(i);
    return ParseBrickValue(ctx, key, ctx.prefs().GetString(key, "0"));
}

void SaveIndexValue(Context& ctx, int i, const std::string& s) { ctx.prefs().SetString(CDefine::MATRIX_KEYS(i), s); }

int LoadPreviewBrickValueToInt(Context& ctx, int i) {
    std::string key = CDefine::PREVIEW_KEYS(i);
    return ParseBrickValue(ctx, key, ctx.prefs().GetString(key, ""));
}

// Returns the raw text unchecked; the caller has to parse it.
std::string LoadPreviewBrickValueToString(Context& ctx, int i) {
    return ctx.prefs().GetString(CDefine::PREVIEW_KEYS(i), "");
}

void SavePreviewBrickValue(Context& ctx, int i, const std::string& s) {
    ctx.prefs().SetString(CDefine::PREVIEW_KEYS(i), s);
}

void RemovePreviewBrickValue(Context& ctx) {
    for (int i = 0; i < CDefine::PREVIEW_KEY_COUNT; ++i) ctx.prefs().SetString(CDefine::PREVIEW_KEYS(i), "0");
}

int SaveItemWithKey(Context& ctx, const std::string& keyValue, int value) {
    // A count saturates: never below 0, never above the most a button shows.
    if (value < 0) value = 0;
    if (value > CDefine::MAX_ITEM_COUNT) value = CDefine::MAX_ITEM_COUNT;
    ctx.prefs().SetInt(keyValue, value);
    // Reading the count back lets the caller's copy match what is stored.
    return LoadItemCount(ctx, keyValue);
}

int LoadItemCount(Context& ctx, const std::string& key) {
    PlayerPrefs& p = ctx.prefs();
    if (!p.HasKey(key)) return 0;
    const int v = p.GetInt(key, 0);
    if (v < 0 || v > CDefine::MAX_ITEM_COUNT) {
        const int sound = v < 0 ? 0 : CDefine::MAX_ITEM_COUNT;
        ctx.log.Warn("stored item count " + key + " = " + std::to_string(v) + " is out of range: read as " +
                     std::to_string(sound));
        return sound;
    }
    return v;
}

void SaveLastActionedPos(Context& ctx, int index) { ctx.prefs().SetInt(CDefine::LAST_MOVE_MERGE_KEY, index); }

int LoadLastActionedPos(Context& ctx) {
    int v = ctx.prefs().GetInt(CDefine::LAST_MOVE_MERGE_KEY, -1);
    // -1 stands for no last action, and an index off the board reads the same.
    return (v < -1 || v >= CDefine::i_sizeOfDefaultList) ? -1 : v;
}

int LoadLastTouchPos(Context& ctx) {
    int v = ctx.prefs().GetInt(CDefine::LAST_TOUCHPOS_KEY, 2);
    if (v < 0 || v > 4) {
        ctx.log.Warn("stored last column " + std::to_string(v) + " is not a column: using 2");
        return 2;
    }
    return v;
}

}  // namespace cb::CPrefs
