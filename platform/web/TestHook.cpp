/*
 * Answers questions about the running game by building a short-lived ReadModel over the context
 * for each call and turning its answer into plain ints, floats or comma-separated text. Absence is
 * reported through the return value, as 0, -1 or an empty string depending on the function.
 */
#include "platform/web/TestHook.h"

#include <cstdlib>

#include "engine/Context.h"
#include "game/shell/ReadModel.h"

namespace cb::web {

int ReadBoard(Context& ctx, int* out, int max) {
    ReadModel rm(ctx);
    if (!rm.HasBoard()) return 0;
    int n = 0;
    for (int v : rm.Board()) {
        // A board larger than the buffer is cut off at max, and the return value counts only the
        // cells written.
        if (n >= max) break;
        out[n++] = v;
    }
    return n;
}

int ReadHand(Context& ctx) {
    auto h = ReadModel(ctx).HandBrick();
    // The brick's value is text; atoi gives 0 when it does not start with a number, the same
    // answer as for no brick.
    return h ? std::atoi(h->value.c_str()) : 0;
}

int ReadHandColumn(Context& ctx) {
    auto h = ReadModel(ctx).HandBrick();
    return h ? h->column : -1;
}

int ReadSettled(Context& ctx) {
    ReadModel rm(ctx);
    if (!rm.HasBoard()) return -1;
    return rm.Settled() ? 1 : 0;
}

std::string ReadQueue(Context& ctx) {
    ReadModel rm(ctx);
    if (!rm.HasBoard()) return "";
    std::string out;
    for (const std::string& v : rm.Queue()) {
        if (!out.empty()) out += ',';
        out += v;
    }
    return out;
}

std::string ReadPopups(Context& ctx) {
    std::string out;
    for (const std::string& n : ReadModel(ctx).OpenPopups()) {
        if (!out.empty()) out += ',';
        out += n;
    }
    return out;
}

int PadScreenPosition(Context& ctx, int index, float* out2) {
    Vec2 p;
    // On failure out2 is left untouched, so check the result before reading it.
    if (!ReadModel(ctx).PadScreen(index, p)) return 0;
    out2[0] = p.x;
    out2[1] = p.y;
    return 1;
}

int ObjectScreenPosition(Context& ctx, const std::string& path, float* out2) {
    ReadModel rm(ctx);
    GameObject* o = rm.Find(path, true);
    if (!o) return 0;
    const Vec2 p = rm.ScreenPosition(o);
    out2[0] = p.x;
    out2[1] = p.y;
    return 1;
}

}  // namespace cb::web
