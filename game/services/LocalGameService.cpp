#include "game/services/LocalGameService.h"

#include "engine/Context.h"

namespace cb {

namespace {
struct ServiceLink {
    GameServiceState* lent = nullptr;
    GameServiceState own;
};
}  // namespace

void LocalGameService::Attach(Context& ctx, GameServiceState* state) { ctx.Get<ServiceLink>().lent = state; }

GameServiceState& LocalGameService::State(Context& ctx) {
    ServiceLink& l = ctx.Get<ServiceLink>();
    return l.lent ? *l.lent : l.own;
}

bool LocalGameService::SignIn(Context& ctx) {
    GameServiceState& s = State(ctx);
    const std::string answer = s.answer == "cancel" || s.answer == "fail" ? s.answer : "ok";
    ctx.Record("service signin " + answer);
    s.signedIn = answer == "ok";
    return s.signedIn;
}

}  // namespace cb
