#include "game/shell/Scenes.h"

#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/LogoSceneManager.h"
#include "game/shell/MusicController.h"
#include "game/shell/SceneBuilder.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {

// What lives for the whole run: the camera with the sound player and the
// music, and the city data.
void BuildSurvivors(Context& ctx) {
    if (ctx.FindByName("Main Camera", true)) return;
    GameObject* cam = ctx.CreateObject("Main Camera");
    cam->AddComponent<AudioPlayer>();
    cam->AddComponent<MusicController>();
    ctx.DontDestroyOnLoad(cam);
    GameObject* stage = ctx.CreateObject("StageDataManager");
    stage->AddComponent<StageDataManager>();
    ctx.DontDestroyOnLoad(stage);
}

void BuildLogo(Context& ctx, int title, int subtitle, Color bg, Color fg, const char* next) {
    GameObject* canvas = ctx.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    UIImage(ctx, canvas, "Background", "", {0, 0}, {1080, 1920}, bg, true);
    ctx.surround.fill = bg;
    // Room for a title of two lines above the subtitle.
    LanguageCode::Attach(UIText(ctx, canvas, "Title", "", {0, 110}, {960, 300}, 100, fg), title);
    LanguageCode::Attach(UIText(ctx, canvas, "Subtitle", "", {0, -110}, {960, 100}, 44, {fg.r, fg.g, fg.b, 0.7f}, false),
                         subtitle);
    GameObject* fade = UIImage(ctx, canvas, "Fader", "", {0, 0}, {1080, 1920}, {0, 0, 0, 1})->gameObject();
    GameObject* mgr = ctx.CreateObject("LogoSceneManager");
    auto* m = mgr->AddComponent<LogoSceneManager>();
    m->nextScene = next;
    m->fader = Handle<GameObject>(fade);
}

}  // namespace

void BuildCompanyLogoScene(Context& ctx) {
    BuildSurvivors(ctx);
    ctx.tweens.SetCapacity(500, 100);
    CLanguageControl::LoadFromFile(ctx);
    CLanguageControl::CheckDevice(ctx);
    BuildLogo(ctx, TextCode::STUDIO_NAME, TextCode::STUDIO_PRESENTS, {0.07f, 0.08f, 0.12f, 1}, {1, 1, 1, 1}, kGameLogoScene);
}

void BuildGameLogoScene(Context& ctx) {
    BuildLogo(ctx, TextCode::GAME_TITLE, TextCode::GAME_TAGLINE, {0.98f, 0.83f, 0.36f, 1}, {0.2f, 0.13f, 0.08f, 1},
              kInGameScene);
}

void RegisterScenes(Context& ctx) {
    ctx.RegisterScene(kCompanyLogoScene, BuildCompanyLogoScene);
    ctx.RegisterScene(kGameLogoScene, BuildGameLogoScene);
    ctx.RegisterScene(kInGameScene, [](Context& c) {
        c.Get<SceneFlags>().inGameStarted = false;
        BuildSurvivors(c);  // a scene opened directly (tests) still has its survivors
        BuildInGameScene(c);
    });
}

}  // namespace cb
