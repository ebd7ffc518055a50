#pragma once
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
int SaveItemWithKey(Context& ctx, const std::string& keyValue, int value);
void SaveLastActionedPos(Context& ctx, int index);
int LoadLastActionedPos(Context& ctx);
int LoadLastTouchPos(Context& ctx);

// A brick value read from stored text: a power of two from 2 to 16384, or 0
// when the text is not one (logged).
int ParseBrickValue(Context& ctx, const std::string& key, const std::string& text);
}  // namespace CPrefs

}  // namespace cb
