#pragma once
#include "engine/Context.h"
#include "game/play/CDefine.h"  // the scene names

namespace cb {

// Run-wide flags of the shell.
struct SceneFlags {
    bool inGameStarted = false;  // the in-game scene's objects have all started
};

void RegisterScenes(Context& ctx);
void BuildCompanyLogoScene(Context& ctx);
void BuildGameLogoScene(Context& ctx);
void BuildInGameScene(Context& ctx);

}  // namespace cb
