#pragma once
#include "engine/Context.h"

namespace cb {

inline constexpr const char* kCompanyLogoScene = "CompanyLogoScene";
inline constexpr const char* kGameLogoScene = "GameLogoScene";
inline constexpr const char* kInGameScene = "InGameScene";

// Run-wide flags of the shell.
struct SceneFlags {
    bool inGameStarted = false;  // the in-game scene's objects have all started
};

void RegisterScenes(Context& ctx);
void BuildCompanyLogoScene(Context& ctx);
void BuildGameLogoScene(Context& ctx);
void BuildInGameScene(Context& ctx);

}  // namespace cb
