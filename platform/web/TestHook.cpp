#include "platform/web/TestHook.h"

#include <cmath>
#include <cstdlib>

#include "engine/Context.h"
#include "game/merge/BrickManager.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"

namespace cb::web {

namespace {
InGameManager* Manager(Context& ctx) { return ctx.FindObjectOfType<InGameManager>(); }
}  // namespace

int ReadBoard(Context& ctx, int* out, int max) {
    if (!Manager(ctx)) return 0;
    const BoardState& b = ctx.Get<BoardState>();
    int n = 0;
    for (int v : b.i_BrickMatrixList) {
        if (n >= max) break;
        out[n++] = v;
    }
    return n;
}

int ReadHand(Context& ctx) {
    InGameManager* m = Manager(ctx);
    if (!m) return 0;
    BrickManager* bm = m->newBrickManager.get();
    if (!bm) return 0;
    if (bm->brickText && !bm->brickText->text.empty()) return std::atoi(bm->brickText->text.c_str());
    return bm->i_brickValue > 0 ? static_cast<int>(std::lround(std::pow(2.0, bm->i_brickValue))) : 0;
}

int ReadSettled(Context& ctx) {
    InGameManager* m = Manager(ctx);
    if (!m) return -1;
    return m->IsSettled() ? 1 : 0;
}

std::string ReadQueue(Context& ctx) {
    InGameManager* m = Manager(ctx);
    if (!m) return "";
    std::string out;
    for (const std::string& v : m->s_BrickPreviewList) {
        if (!out.empty()) out += ',';
        out += v;
    }
    return out;
}

int PadScreenPosition(Context& ctx, int index, float* out2) {
    // The pads may be switched off while bricks move; they stand where they stand.
    const std::string name = std::to_string(index);
    GameObject* found = nullptr;
    ctx.ForEachObject([&](GameObject* o) {
        if (o->tag != CDefine::TAG_TOUCH_PAD || o->name != name) return;
        if (!found || (!found->activeInHierarchy() && o->activeInHierarchy())) found = o;
    });
    if (!found) return 0;
    const Vec2 p = ctx.ObjectScreenPosition(found);
    out2[0] = p.x;
    out2[1] = p.y;
    return 1;
}

}  // namespace cb::web
