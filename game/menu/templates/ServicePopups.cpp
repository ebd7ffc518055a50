// The game service's screens: achievements and the leaderboard.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/shell/TextCodes.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

namespace {
GameObject* ServiceScreen(Context& ctx, GameObject* parent, const char* name, int titleCode, int emptyCode) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, titleCode);
    ctx.CreateObject("Rows", p);
    Description(ctx, p, emptyCode, 0, 200);
    return p;
}
}  // namespace

GameObject* BuildAchievementsPopup(Context& ctx, GameObject* parent) {
    return ServiceScreen(ctx, parent, CDefine::ACHIEVEMENTS_POPUP, TextCode::SETTINGS_ACHIEVEMENTS,
                         TextCode::ACHIEVEMENTS_EMPTY);
}

GameObject* BuildLeaderboardPopup(Context& ctx, GameObject* parent) {
    return ServiceScreen(ctx, parent, CDefine::LEADERBOARD_POPUP, TextCode::SETTINGS_LEADERBOARD,
                         TextCode::LEADERBOARD_EMPTY);
}

}  // namespace cb
