/*
 * Decides when to sign the player in to the local service, and remembers in one prefs flag whether
 * to try at start. OnLogin obeys the flag; the achievement and leaderboard buttons share
 * SignInThenShow, which tries regardless.
 */
#include "game/services/GameServiceManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/services/LocalGameService.h"

namespace cb {

namespace {
struct ServiceSetUp {
    bool isInitialized = false;
};

// Does not look at the flag, so a player who once refused can sign in here, and success turns
// signing in at start back on. The screen opens only when signed in.
void SignInThenShow(Context& ctx, const std::function<void()>& open) {
    if (GameServiceManager::IsSociallocalUserauthenticated(ctx) || LocalGameService::SignIn(ctx)) {
        GameServiceManager::SetLoginSucceed(ctx);
        if (open) open();
        return;
    }
    // Refused here in any way: no sign-in at the next starts.
    GameServiceManager::SetLoginFailed(ctx);
}
}  // namespace

void GameServiceManager::InitializeSocialLogin(Context& ctx) { ctx.Get<ServiceSetUp>().isInitialized = true; }

void GameServiceManager::OnLogin(Context& ctx) {
    if (!GetLoginResult(ctx)) return;
    InitializeSocialLogin(ctx);
    if (IsSociallocalUserauthenticated(ctx)) return;
    if (LocalGameService::SignIn(ctx)) SetLoginSucceed(ctx);
    else if (LocalGameService::LastAnswer(ctx) == LocalGameService::kCancelled) SetLoginFailed(ctx);
    // Any other failure leaves signing in at start on.
}

void GameServiceManager::ShowAchievement(Context& ctx, const std::function<void()>& open) { SignInThenShow(ctx, open); }

void GameServiceManager::ShowLeaderboard(Context& ctx, const std::function<void()>& open) { SignInThenShow(ctx, open); }

bool GameServiceManager::IsSociallocalUserauthenticated(Context& ctx) { return LocalGameService::IsSignedIn(ctx); }

bool GameServiceManager::GetLoginResult(Context& ctx) {
    // A missing key reads as 1, so the first run tries to sign in.
    return ctx.prefs().GetInt(CDefine::GOOGLE_LOGIN_SUCCESS_KEY, 1) != 0;
}

void GameServiceManager::SetLoginSucceed(Context& ctx) { ctx.prefs().SetInt(CDefine::GOOGLE_LOGIN_SUCCESS_KEY, 1); }

void GameServiceManager::SetLoginFailed(Context& ctx) { ctx.prefs().SetInt(CDefine::GOOGLE_LOGIN_SUCCESS_KEY, 0); }

void GameServiceManager::OnLogOut(Context& ctx) { LocalGameService::SignOut(ctx); }

}  // namespace cb
