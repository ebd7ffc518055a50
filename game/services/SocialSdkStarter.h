#pragma once

namespace cb {

class Context;

// The social start-up. There is no social SDK on the desktop or in the
// browser: nothing is started and no activation is counted. What stays is
// its hide callback, which every platform calls when the app is hidden or
// shown again.
class SocialSdkStarter {
public:
    static void InitSocialSdk(Context& ctx);
    // Hidden: no game time passes until the app shows again (the pause
    // holds whatever time scale the game sets meanwhile). Shown: the game's
    // own time scale is in force again.
    static void OnHideGame(Context& ctx, bool isGameShown);
};

}  // namespace cb
