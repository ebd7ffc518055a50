#pragma once
#include <optional>
#include <string>

#include "game/play/CDefine.h"

namespace cb {

class Context;

// Reads and writes the saved game's keys.
namespace CPrefs {
int GameStatusIs(Context& ctx);
void SaveGameStatus(Context& ctx, e_GameStatus gameStatus);
void ClearSavedDataInArray(Context& ctx);
int ReturnIndexValue(Context& ctx, int i_index);
void SaveIndexValue(Context& ctx, int i_index, const std::string& s_value);
int LoadPreviewBrickValueToInt(Context& ctx, int i_index);
std::string LoadPreviewBrickValueToString(Context& ctx, int i_index);
void SavePreviewBrickValue(Context& ctx, int i_index, const std::string& s_value);
void RemovePreviewBrickValue(Context& ctx);
// Stores an item count, kept within 0 and CDefine::MAX_ITEM_COUNT, and
// returns the count read back.
int SaveItemWithKey(Context& ctx, const std::string& keyValue, int value);
// An item count as stored: 0 when absent or not an int, and a count out of
// range reads as the nearest count in range (logged).
int LoadItemCount(Context& ctx, const std::string& key);
void SaveLastActionedPos(Context& ctx, int index);
int LoadLastActionedPos(Context& ctx);
int LoadLastTouchPos(Context& ctx);

// A whole number read from stored text: blanks around it, a sign and leading
// zeros are allowed; anything else (empty, letters, inner blanks, out of range
// of a 64-bit number) is nullopt. Every stored count and value is read so.
std::optional<long long> ReadDecimal(const std::string& text);

// A brick value read from stored text: a power of two from 2 to 16384, or 0
// when the text is not one (logged).
int ParseBrickValue(Context& ctx, const std::string& key, const std::string& text);
}  // namespace CPrefs

}  // namespace cb
