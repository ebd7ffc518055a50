/*
 * Answers each sign-in from a stored setting and keeps the outcome in the state, lent by the
 * platform or owned by the app.
 */
#include "game/services/LocalGameService.h"

#include "engine/Context.h"
#include "engine/Lendable.h"

namespace cb {

void LocalGameService::Attach(Context& ctx, GameServiceState* state) { Lend(ctx, state); }

GameServiceState& LocalGameService::State(Context& ctx) { return LentOrOwn<GameServiceState>(ctx); }

bool LocalGameService::SignIn(Context& ctx) {
    GameServiceState& s = State(ctx);
    // Any setting other than the two refusals counts as "ok".
    const std::string answer = s.answer == "cancel" || s.answer == "fail" ? s.answer : "ok";
    ctx.Record("service signin " + answer);
    s.signedIn = answer == "ok";
    s.lastAnswer = answer;
    return s.signedIn;
}

}  // namespace cb
