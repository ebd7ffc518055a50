#pragma once
// Reads of the running game for the page's window.cityBricks hook: what the
// browser test checks and what a developer pokes at from the console. Each
// one reads through the game's read model, as the driver does, so the two
// never disagree. Every read tolerates a scene without a board.
#include <string>

namespace cb {
class Context;
}

namespace cb::web {

// The 30 cells (row * 5 + column, row 0 on top); 0 when no board is up.
int ReadBoard(Context& ctx, int* out, int max);
// The value of the brick waiting to be dropped; 0 when none.
int ReadHand(Context& ctx);
// The column the brick in hand stands over; -1 when none.
int ReadHandColumn(Context& ctx);
// 1 when the board is still and a brick waits, 0 while it moves, -1 without a board.
int ReadSettled(Context& ctx);
// The four preview slots as drawn, comma-separated ("0": an empty slot).
std::string ReadQueue(Context& ctx);
// The open popups' names in opening order, comma-separated.
std::string ReadPopups(Context& ctx);
// Where touch pad "0".."4" is, in canvas pixels. 0 when it is not there.
int PadScreenPosition(Context& ctx, int index, float* out2);
// Where the active object at PATH ("NAME" or "NAME/NAME/...") is, in canvas pixels; 0 when none.
int ObjectScreenPosition(Context& ctx, const std::string& path, float* out2);

}  // namespace cb::web
