/*
 * Turns the platform's "shown" signal into the context's opposite "hidden" state.
 */
#include "game/services/SocialSdkStarter.h"

#include "engine/Context.h"

namespace cb {

void SocialSdkStarter::InitSocialSdk(Context&) {}

void SocialSdkStarter::OnHideGame(Context& ctx, bool isGameShown) { ctx.SetHidden(!isGameShown); }

}  // namespace cb
