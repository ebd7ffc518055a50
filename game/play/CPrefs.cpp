#include "game/play/CPrefs.h"

#include <cerrno>
#include <cstdlib>

#include "engine/Context.h"

namespace cb::CPrefs {

int ParseBrickValue(Context& ctx, const std::string& key, const std::string& text) {
    if (text.empty() || text == "0") return 0;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    bool ok = errno == 0 && end && *end == '\0' && v >= 2 && v <= CDefine::NOT_MERGE_VALUE && (v & (v - 1)) == 0;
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
    ctx.prefs().SetInt(keyValue, value);
    return ctx.prefs().GetInt(keyValue, 0);
}

void SaveLastActionedPos(Context& ctx, int index) { ctx.prefs().SetInt(CDefine::LAST_MOVE_MERGE_KEY, index); }

int LoadLastActionedPos(Context& ctx) {
    int v = ctx.prefs().GetInt(CDefine::LAST_MOVE_MERGE_KEY, -1);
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
