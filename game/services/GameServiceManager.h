#pragma once
#include <functional>

namespace cb {

class Context;

// Signing in to the game service, and its two screens. Reports go out only
// while the player is signed in. The game signs in at start unless the
// player once cancelled a sign-in; the two show buttons ask to sign in when
// needed, and a success there turns signing in at start on again.
class GameServiceManager {
public:
    // Sets the service up, once a run.
    static void InitializeSocialLogin(Context& ctx);
    // The sign-in at start.
    static void OnLogin(Context& ctx);
    // The achievements and leaderboard buttons: `open` shows the screen
    // once the player is signed in.
    static void ShowAchievement(Context& ctx, const std::function<void()>& open);
    static void ShowLeaderboard(Context& ctx, const std::function<void()>& open);
    static bool IsSociallocalUserauthenticated(Context& ctx);
    // The stored flag: sign in at start (default) or not.
    static bool GetLoginResult(Context& ctx);
    static void SetLoginSucceed(Context& ctx);
    static void SetLoginFailed(Context& ctx);
    static void OnLogOut(Context& ctx);
};

}  // namespace cb
