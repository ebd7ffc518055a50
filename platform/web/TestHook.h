#pragma once
// Reads of the running game for the page's window.cityBricks hook: what the
// browser test checks and what a developer pokes at from the console. Every
// read tolerates a scene without a board.
#include <string>

namespace cb {
class Context;
}

namespace cb::web {

// The 30 cells (row * 5 + column, row 0 on top); 0 when no board is up.
int ReadBoard(Context& ctx, int* out, int max);
// The value of the brick waiting to be dropped; 0 when none.
int ReadHand(Context& ctx);
// 1 when the board is still and a brick waits, 0 while it moves, -1 without a board.
int ReadSettled(Context& ctx);
// The coming values, comma-separated.
std::string ReadQueue(Context& ctx);
// Where touch pad "0".."4" is, in canvas pixels. 0 when it is not there.
int PadScreenPosition(Context& ctx, int index, float* out2);

}  // namespace cb::web
