#include "game/shell/Scenes.h"

#include "game/menu/templates/PopupParts.h"
#include "game/play/CDefine.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CompanySceneController.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/LevelChangeManager.h"
#include "game/shell/MusicController.h"
#include "game/shell/NoticePopupManager.h"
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

// The notice: a panel with the title, the text, a tick box with its label
// and the confirm button, over a dark backdrop that takes every touch.
// Built hidden; the scene shows it halfway through its wait.
GameObject* BuildNotice(Context& ctx) {
    using namespace popup;
    GameObject* canvas = ctx.CreateObject("NoticeCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    canvas->transform.localScale = {kUnit, kUnit, 1};
    const Vec2 screen{DrawList::kDesignWidth / kUnit, DrawList::kDesignHeight / kUnit};
    GameObject* root = UI(ctx, canvas, CDefine::NOTICE_POPUP, {0, 0}, screen);
    UIImage(ctx, root, "Backdrop", "", {0, 0}, screen, {0, 0, 0, 0.6f}, true);

    const Vec2 size = kPanelSize;
    GameObject* window = UI(ctx, root, "Window", {0, 0}, size);
    UIImage(ctx, window, "Panel", "popup_panel", {0, 0}, {size.x + 30, size.y + 30}, {1, 1, 1, 1}, true);
    Title(ctx, window, TextCode::NOTICE_TITLE);
    // Inside the panel's light well, under its top edge.
    Label(ctx, window, CDefine::DESCRIPTION_TEXT, TextCode::NOTICE_BODY, {0, 50}, {292, 150}, kBodySize, kBodyColor);

    // The whole row takes the tap: the box and its label.
    GameObject* box = UI(ctx, window, CDefine::CHECK_BOX, {0, -76}, {312, 56});
    auto* hit = box->AddComponent<Image>();
    hit->color = {1, 1, 1, 0};
    hit->raycastTarget = true;
    auto* boxButton = box->AddComponent<Button>();
    Image* tick = Picture(ctx, box, "Check Image", "checkbox_off", {-128, 0}, {44, 44});
    Text* agree = Label(ctx, box, "Agree Text", TextCode::NOTICE_AGREE, {26, 0}, {252, 48}, 21, kBodyColor, true);
    agree->align = 0;

    GameObject* confirm = RowButton(ctx, window, CDefine::CONFIRM_BUTTON, TextCode::NOTICE_START, 0, 1, kYesColor);
    auto* notice = root->AddComponent<NoticePopupManager>();
    notice->checkImage = Handle<Image>(tick);
    notice->confirmButton = Handle<Button>(confirm->GetComponent<Button>());
    boxButton->AddListener([notice] { notice->CheckBoxButton(); });
    root->SetActive(false);
    return root;
}

// Where a logo scene puts its picture and its two labels, in canvas pixels
// (y up from the centre): the picture above, the name under it, the line
// under the name. The boxes never meet, and each label fits its box in
// every language, so nothing overlaps at any window size.
struct LogoLayout {
    const char* sprite;
    bool bricks;  // columns of the game's bricks stand in front of the picture
    Vec2 pictureAt, pictureSize;
    int title, subtitle;
    float titleY, titleHeight, titleSize;
    float subtitleY, subtitleHeight, subtitleSize;
    Color bg, fg;
};

constexpr LogoLayout kCompanyLogo{"logo_company", false, {0, 180}, {640, 440},
                                  TextCode::STUDIO_NAME, TextCode::STUDIO_PRESENTS,
                                  -190, 220, 80, -390, 90, 46,
                                  {0.07f, 0.08f, 0.12f, 1}, {1, 1, 1, 1}};
constexpr LogoLayout kGameLogo{"logo_game", true, {0, 230}, {900, 620},
                               TextCode::GAME_TITLE, TextCode::GAME_TAGLINE,
                               -190, 160, 110, -370, 130, 44,
                               {0.98f, 0.83f, 0.36f, 1}, {0.2f, 0.13f, 0.08f, 1}};

// The game's logo: columns of its numbered bricks (the sprites of the city
// the game opens on) standing on the skyline's ground line, the tallest in
// the middle.
void BuildBrickCity(Context& ctx, GameObject* canvas, const LogoLayout& l) {
    const std::string prefix = StageDataManager::ReturnPrefix(ctx, StageDataManager::Data(ctx).i_currentStageDataNumber);
    const std::vector<std::vector<int>> columns = {{2, 4}, {8, 16, 4}, {32, 64, 8, 2}, {16, 8, 4}, {4, 2}};
    constexpr float kBrick = 104, kGap = 8, kStep = 98, kGround = 60;  // kGround: above the picture's bottom
    const float left = -(5 * kBrick + 4 * kGap) / 2 + kBrick / 2;
    const float bottom = l.pictureAt.y - l.pictureSize.y / 2 + kGround + kBrick / 2;
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < columns[c].size(); ++r)
            UIImage(ctx, canvas, "Logo Brick", prefix + std::to_string(columns[c][r]),
                    {left + static_cast<float>(c) * (kBrick + kGap), bottom + static_cast<float>(r) * kStep}, {kBrick, kBrick});
}

void BuildLogo(Context& ctx, const LogoLayout& l) {
    GameObject* canvas = ctx.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    UIImage(ctx, canvas, "Background", "", {0, 0}, {1080, 1920}, l.bg, true);
    ctx.surround.fill = l.bg;
    UIImage(ctx, canvas, "Logo", l.sprite, l.pictureAt, l.pictureSize);
    if (l.bricks) BuildBrickCity(ctx, canvas, l);
    LanguageCode::Attach(UIText(ctx, canvas, "Title", "", {0, l.titleY}, {980, l.titleHeight}, l.titleSize, l.fg), l.title);
    LanguageCode::Attach(UIText(ctx, canvas, "Subtitle", "", {0, l.subtitleY}, {960, l.subtitleHeight}, l.subtitleSize,
                                {l.fg.r, l.fg.g, l.fg.b, 0.75f}, false),
                         l.subtitle);
}

// The scene's timing and its fade, over everything but the notice.
void BuildSceneChange(Context& ctx, const char* next) {
    GameObject* canvas = ctx.CreateObject("FadeCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* fade = UIImage(ctx, canvas, "Fader", "", {0, 0}, {1080, 1920}, {0, 0, 0, 1})->gameObject();
    GameObject* mgr = ctx.CreateObject("LevelChangeManager");
    auto* m = mgr->AddComponent<LevelChangeManager>();
    m->nextScene = next;
    m->fader = Handle<GameObject>(fade);
}

}  // namespace

void BuildCompanyLogoScene(Context& ctx) {
    BuildSurvivors(ctx);
    // The controller first: it chooses the language before any label is filled.
    auto* controller = ctx.CreateObject("CompanySceneController")->AddComponent<CompanySceneController>();
    BuildLogo(ctx, kCompanyLogo);
    BuildSceneChange(ctx, CDefine::GameLogoSceneName);
    controller->noticePopup = Handle<GameObject>(BuildNotice(ctx));
}

void BuildGameLogoScene(Context& ctx) {
    ctx.CreateObject("CompanySceneController")->AddComponent<CompanySceneController>();
    BuildLogo(ctx, kGameLogo);
    BuildSceneChange(ctx, CDefine::InGameSceneName);
}

void RegisterScenes(Context& ctx) {
    ctx.RegisterScene(CDefine::CompanyLogoSceneName, BuildCompanyLogoScene);
    ctx.RegisterScene(CDefine::GameLogoSceneName, BuildGameLogoScene);
    ctx.RegisterScene(CDefine::InGameSceneName, [](Context& c) {
        c.Get<SceneFlags>().inGameStarted = false;
        BuildSurvivors(c);  // a scene opened directly (tests) still has its survivors
        BuildInGameScene(c);
    });
}

}  // namespace cb
