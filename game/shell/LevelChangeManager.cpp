/*
 * Runs a logo scene on two waits started together in Start, one for the notice and one for the
 * fade-out whose completion loads the next scene. LevelChangeWith can also be called directly;
 * fadingOut_ lets only the first call through.
 */
#include "game/shell/LevelChangeManager.h"

#include "engine/Context.h"
#include "game/shell/CompanySceneController.h"

namespace cb {

void LevelChangeManager::Awake() {
    // Both waits run on game time, so a scale of 0 left from earlier would keep them from ending.
    if (ctx().timeScale() == 0) ctx().SetTimeScale(1);
    f_delayTIme = 1.5f;
}

Image* LevelChangeManager::FaderImage() const {
    GameObject* f = fader.get();
    return f ? f->GetComponent<Image>() : nullptr;
}

void LevelChangeManager::Start() {
    if (Image* img = FaderImage()) fade_ = ctx().tweens.NewSequence(gameObject()).Append(tw::ImageFade(img, 0, kFadeInSeconds));
    // With 1.5 seconds the notice is asked for at 0.75, and the fade-out starts at 1.5.
    StartRoutine(Routine().Wait(f_delayTIme * 0.5).Then([this] { LevelChangeWithFadeIn(); }));
    StartRoutine(Routine().Wait(f_delayTIme).Then([this] { LevelChangeWith(); }));
}

void LevelChangeManager::LevelChangeWith() {
    if (fadingOut_) return;
    fadingOut_ = true;
    // A fade-in still running would drive the same image against the fade-out.
    fade_.Kill();
    Image* img = FaderImage();
    if (!img) {
        FadeOutComplete(nextScene);
        return;
    }
    const std::string next = nextScene;
    fade_ = ctx().tweens.NewSequence(gameObject()).Append(tw::ImageFade(img, 1, kFadeOutSeconds)).OnComplete([this, next] {
        FadeOutComplete(next);
    });
}

void LevelChangeManager::LevelChangeWithFadeIn() {
    if (auto* c = ctx().FindObjectOfType<CompanySceneController>()) c->ShowNoticePopup();
}

void LevelChangeManager::FadeOutComplete(const std::string& s_sceneName) {
    if (!s_sceneName.empty()) ctx().LoadScene(s_sceneName);
}

}  // namespace cb
