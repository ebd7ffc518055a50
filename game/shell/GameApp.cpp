#include "game/shell/GameApp.h"

#include "game/shell/Scenes.h"

namespace cb {

GameApp::GameApp(const PlatformServices& platform) : ctx_(std::make_unique<Context>(platform)) {}

GameApp::~GameApp() = default;

void GameApp::Boot() {
    RegisterScenes(*ctx_);
    ctx_->LoadScene(kCompanyLogoScene);
    // The first scene is built at the end of this frame, as any scene load.
    ctx_->Frame(0);
}

void GameApp::Frame(double realDt) {
    input_.Feed(*ctx_);
    ctx_->Frame(realDt);
}

bool GameApp::InGameStarted() const {
    if (ctx_->ActiveScene() != kInGameScene) return false;
    return ctx_->Get<SceneFlags>().inGameStarted;
}

}  // namespace cb
