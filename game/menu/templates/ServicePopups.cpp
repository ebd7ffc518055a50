// The game service's screens: achievements and the leaderboard.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/menu/templates/PopupTexts.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

namespace {
GameObject* ServiceScreen(Context& ctx, GameObject* parent, const char* name, int titleCode, const char* title,
                          int emptyCode, const char* empty) {
    GameObject* p = Panel(ctx, parent, name, kPanelSize);
    CloseIcon(ctx, p);
    Title(ctx, p, titleCode, title);
    ctx.CreateObject("Rows", p);
    Description(ctx, p, emptyCode, empty, 0, 200);
    return p;
}
}  // namespace

GameObject* BuildAchievementsPopup(Context& ctx, GameObject* parent) {
    return ServiceScreen(ctx, parent, CDefine::ACHIEVEMENTS_POPUP, TextCode::SETTINGS_ACHIEVEMENTS, "Achievements",
                         TextCode::ACHIEVEMENTS_EMPTY, "No achievements yet.");
}

GameObject* BuildLeaderboardPopup(Context& ctx, GameObject* parent) {
    return ServiceScreen(ctx, parent, CDefine::LEADERBOARD_POPUP, TextCode::SETTINGS_LEADERBOARD, "Leaderboard",
                         TextCode::LEADERBOARD_EMPTY, "No scores yet.");
}

}  // namespace cb
