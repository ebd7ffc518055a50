#include "game/shell/Scenes.h"

#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/LogoSceneManager.h"
#include "game/shell/MusicController.h"

namespace cb {

namespace {

GameObject* AddUI(Context& ctx, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = ctx.CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    o->AddComponent<RectTransform>()->size = size;
    return o;
}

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

void BuildLogo(Context& ctx, const std::string& title, const std::string& subtitle, Color bg, Color fg,
               const char* next) {
    GameObject* canvas = ctx.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* back = AddUI(ctx, canvas, "Background", {0, 0}, {1080, 1920});
    back->AddComponent<Image>()->color = bg;
    GameObject* t = AddUI(ctx, canvas, "Title", {0, 60}, {1000, 200});
    auto* tt = t->AddComponent<Text>();
    tt->text = title;
    tt->fontSize = 120;
    tt->bold = true;
    tt->color = fg;
    GameObject* s = AddUI(ctx, canvas, "Subtitle", {0, -80}, {1000, 100});
    auto* st = s->AddComponent<Text>();
    st->text = subtitle;
    st->fontSize = 44;
    st->color = {fg.r, fg.g, fg.b, 0.7f};
    GameObject* fade = AddUI(ctx, canvas, "Fader", {0, 0}, {1080, 1920});
    auto* fi = fade->AddComponent<Image>();
    fi->color = {0, 0, 0, 1};
    fi->raycastTarget = false;
    GameObject* mgr = ctx.CreateObject("LogoSceneManager");
    auto* m = mgr->AddComponent<LogoSceneManager>();
    m->nextScene = next;
    m->fader = Handle<GameObject>(fade);
}

}  // namespace

void BuildCompanyLogoScene(Context& ctx) {
    BuildSurvivors(ctx);
    ctx.tweens.SetCapacity(500, 100);
    BuildLogo(ctx, "Brick Street Studio", "presents", {0.07f, 0.08f, 0.12f, 1}, {1, 1, 1, 1}, kGameLogoScene);
}

void BuildGameLogoScene(Context& ctx) {
    BuildLogo(ctx, "City Bricks", "drop, merge, build", {0.98f, 0.83f, 0.36f, 1}, {0.2f, 0.13f, 0.08f, 1},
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
