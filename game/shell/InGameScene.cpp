// The in-game scene: which objects it has, where they stand and what they carry.
#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/templates/PopupParts.h"
#include "game/menu/ZeppelinManager.h"
#include "game/merge/BrickManager.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/merge/ComboEfffectManager.h"
#include "game/merge/InGameEffectManager.h"
#include "game/merge/MergeEffectManager.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TouchPadManager.h"
#include "game/play/UIManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/BonusHint.h"
#include "game/services/CrashReportManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/SaveWarningLabel.h"
#include "game/shell/SceneBuilder.h"
#include "game/shell/Scenes.h"
#include "game/shell/TextCodes.h"
#include "game/tutorial/TutorialManager.h"

namespace cb {

namespace {

// Board geometry in world units (192 design pixels a unit): row 0, the launch
// row, stands at kLaunchY; each row below is one unit lower.
constexpr float kLaunchY = 2.2917f;
constexpr float kBrickSize = 0.94f;
float ColumnX(int c) { return static_cast<float>(c - 2); }
float RowY(int r) { return kLaunchY - static_cast<float>(r); }
constexpr float kBoardCentreY = kLaunchY - 2.5f;

// ------------------------------------------------------------ pooled kinds

GameObject* BuildBrick(Context& ctx, GameObject* parent) {
    GameObject* o = ctx.CreateObject(CDefine::NEW_BRICK, parent);
    o->tag = CDefine::TAG_BRICK_OBJ;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->size = {kBrickSize, kBrickSize};
    sr->layer = SortingLayer::Bricks;
    auto* col = o->AddComponent<BoxCollider2D>();
    col->size = {kBrickSize, kBrickSize};
    col->enabled = false;
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.12f;
    trail->width = 0.7f;
    trail->color = {1, 1, 1, 0.35f};
    trail->enabled = false;
    auto* bm = o->AddComponent<BrickManager>();
    bm->brickSpriteImage = sr;
    // The value is painted on the brick's picture; this text holds it.
    GameObject* value = ctx.CreateObject("BrickText", o);
    bm->brickText = value->AddComponent<TextRenderer>();
    bm->brickText->enabled = false;
    GameObject* badge = Sprite(ctx, o, "LevelBackGround", "button_round", {0.33f, 0.33f}, {0.22f, 0.22f},
                               SortingLayer::Bricks, 1, {0.16f, 0.16f, 0.28f, 0.85f});
    bm->brickLevelBackGround = badge->GetComponent<SpriteRenderer>();
    GameObject* level = ctx.CreateObject("LevelText", badge);
    auto* lt = level->AddComponent<TextRenderer>();
    lt->fontSize = 0.15f;
    lt->layer = SortingLayer::Bricks;
    lt->sortingOrder = 2;
    bm->brickLevelTmp = lt;
    return o;
}

GameObject* BuildElectric(Context& ctx, GameObject* parent) {
    GameObject* o = Sprite(ctx, parent, CDefine::EFFECT_NAME, "spark", {}, {1.15f, 1.15f}, SortingLayer::Effects, 10,
                           {0.75f, 0.95f, 1, 0.9f});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = BrickManager::kElectricDuration;
    ps->startLifetime = 0.25f;
    ps->minLifetime = 0.1f;
    ps->burst = 6;
    ps->rate = 40;
    ps->startSpeedMin = 0.6f;
    ps->startSpeedMax = 1.6f;
    ps->startSize = 0.16f;
    ps->startColor = {0.7f, 0.95f, 1, 1};
    ps->endColor = {0.4f, 0.7f, 1, 0};
    ps->shapeRadius = 0.35f;
    ps->sprite = "particle";
    o->AddComponent<InGameEffectManager>();
    return o;
}

GameObject* BuildMergeParticle(Context& ctx, GameObject* parent) {
    GameObject* o = ctx.CreateObject(CDefine::MERGE_PARTICLE, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.3f;
    ps->startLifetime = 0.45f;
    ps->minLifetime = 0.25f;
    ps->burst = 22;
    ps->startSpeedMin = 1.5f;
    ps->startSpeedMax = 3.2f;
    ps->startSize = 0.2f;
    ps->endSize = 0.04f;
    ps->startColor = {1, 0.95f, 0.7f, 1};
    ps->endColor = {1, 0.7f, 0.3f, 0};
    ps->gravity = 3;
    ps->sprite = "star";
    ps->sortingOrder = 20;
    o->AddComponent<MergeEffectManager>();
    return o;
}

GameObject* BuildRing(Context& ctx, GameObject* parent) {
    return Sprite(ctx, parent, CDefine::BRICK_EFFECT, "ring", {}, {1.2f, 1.2f}, SortingLayer::Effects, 5,
                  CDefine::colorAlphaZero);
}

GameObject* BuildCombo(Context& ctx, GameObject* parent) {
    GameObject* o = ctx.CreateObject(CDefine::COMBO_EFFECT, parent);
    auto* t = o->AddComponent<TextRenderer>();
    t->fontSize = 0.36f;
    t->boxWidth = 2.4f;  // "Combo x16" on one line in every language
    t->bold = true;
    t->layer = SortingLayer::Front;
    t->sortingOrder = 10;
    t->outline = {0.35f, 0.1f, 0.3f, 1};
    t->color = {1, 1, 1, 0};
    o->AddComponent<ComboEfffectManager>();
    return o;
}

GameObject* BuildItemEffect(Context& ctx, GameObject* parent, const char* name, Color color) {
    GameObject* o = ctx.CreateObject(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.4f;
    ps->startLifetime = 0.6f;
    ps->burst = 30;
    ps->startColor = color;
    ps->endColor = {color.r, color.g, color.b, 0};
    ps->sprite = "star";
    return o;
}

GameObject* BuildZeppelin(Context& ctx, GameObject* parent) {
    GameObject* z = Sprite(ctx, parent, CDefine::TAG_ZEPPELIN, "airship", {0, 0}, {1.9f, 0.95f}, SortingLayer::Sky, 0);
    z->tag = CDefine::TAG_ZEPPELIN;
    z->AddComponent<BoxCollider2D>()->size = {1.9f, 0.95f};
    z->AddComponent<ZeppelinManager>();
    return z;
}

GameObject* BuildPool(Context& ctx, GameObject* parent) {
    GameObject* o = ctx.CreateObject("ObjectPool", parent);
    auto* pool = o->AddComponent<CObjectPoolingManager>();
    pool->poolingTargetObejcts = {
        {CDefine::NEW_BRICK, BuildBrick},
        {CDefine::EFFECT_NAME, BuildElectric},
        {CDefine::MERGE_PARTICLE, BuildMergeParticle},
        {CDefine::BRICK_EFFECT, BuildRing},
        {CDefine::COMBO_EFFECT, BuildCombo},
        {CDefine::MAGIC_EFFECT, [](Context& c, GameObject* p) { return BuildItemEffect(c, p, CDefine::MAGIC_EFFECT, {0.8f, 0.6f, 1, 1}); }},
        {CDefine::BROOM_EFFECT, [](Context& c, GameObject* p) { return BuildItemEffect(c, p, CDefine::BROOM_EFFECT, {1, 0.9f, 0.6f, 1}); }},
    };
    // The 25 cells of the stack and the brick in hand, and the effects of several merges at once.
    pool->poolMaxSize = {26, 15, 6, 12, 4, 1, 1};
    return o;
}

// ------------------------------------------------------------ interface groups

// The groups that slide (the playing interface at the end of a game, the
// guide panel and the city map, the game-over, result and rating panels) are
// placed in panel units of five design pixels: each hangs from an anchor
// scaled up by kPanelUnit and is itself scaled back down, so its own
// position is in panel units and its contents in design pixels.
constexpr float kPanelUnit = 5;

GameObject* PanelGroup(Context& ctx, GameObject* canvas, const std::string& name, Vec2 anchorAt, Vec2 localUnits) {
    GameObject* anchor = ctx.CreateObject(name + "Anchor", canvas);
    anchor->transform.localPosition = {anchorAt.x, anchorAt.y, 0};
    anchor->transform.localScale = {kPanelUnit, kPanelUnit, 1};
    GameObject* g = ctx.CreateObject(name, anchor);
    g->transform.localPosition = {localUnits.x, localUnits.y, 0};
    g->transform.localScale = {1 / kPanelUnit, 1 / kPanelUnit, 1};
    return g;
}

// Moves the named children of the canvas into a group, where they stay put.
void Gather(GameObject* canvas, GameObject* group, std::initializer_list<const char*> names) {
    for (const char* n : names)
        for (auto& ch : canvas->children())
            if (ch->name == n) {
                ch->SetParent(group);
                break;
            }
}

// A fixed label: its text comes from the language table.
Text* Label(Context& ctx, GameObject* parent, const std::string& name, int code, Vec2 pos, Vec2 size, float fontSize,
            Color color, bool bold = true, int align = 1) {
    return LanguageCode::Attach(UIText(ctx, parent, name, "", pos, size, fontSize, color, bold, align), code);
}

// A wide button with a label.
// A wide button, green, or grey for the quiet choice beside a green one.
Button* WideButton(Context& ctx, GameObject* parent, const std::string& name, int code, Vec2 pos, Vec2 size,
                   bool grey = false) {
    Image* img = UIImage(ctx, parent, name, grey ? "button_wide_grey" : "button_wide", pos, size, {1, 1, 1, 1}, true);
    auto* b = img->gameObject()->AddComponent<Button>();
    Label(ctx, img->gameObject(), "Text", code, {0, 0}, {size.x - 30, size.y - 20}, size.y * 0.38f, {1, 1, 1, 1});
    return b;
}

// The fireworks over the result panel. Items are drawn inside the design
// screen only, whatever the window's shape, so every spark must stay in it.
// A spark rising straight up is still climbing when it dies, so a burst
// reaches at most speed * life - gravity * life^2 / 2 + size / 2 above its
// spot and speed * life + size / 2 to either side; the spots stand that far
// inside the top (y = 5) and the sides (x = +-2.81). Below, the sparks fall
// behind the panel.
GameObject* BuildFireworks(Context& ctx) {
    constexpr float kSpeedMin = 0.8f, kSpeedMax = 1.3f, kLifeMax = 1.1f, kGravity = 0.9f, kStartSize = 0.3f;
    static_assert(kSpeedMax / kGravity > kLifeMax);
    // That is 1.04 up and 1.58 aside: the spots keep y <= 3.9 and |x| <= 1.15.
    const Vec2 spots[] = {{-1.15f, 3.35f}, {0.15f, 3.85f}, {1.15f, 3.45f}, {-0.55f, 2.95f}, {0.7f, 2.85f}};
    const Color colors[] = {{1, 0.45f, 0.4f, 1}, {1, 0.9f, 0.4f, 1}, {0.5f, 0.85f, 1, 1}, {0.7f, 1, 0.55f, 1},
                            {1, 0.6f, 0.95f, 1}};
    GameObject* fw = ctx.CreateObject("Fireworks");
    for (int k = 0; k < 5; ++k) {
        GameObject* o = ctx.CreateObject("Burst" + std::to_string(k), fw);
        o->transform.localPosition = {spots[k].x, spots[k].y, 0};
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->duration = 1.1f + 0.23f * static_cast<float>(k);
        ps->burst = 60;
        ps->startLifetime = kLifeMax;
        ps->minLifetime = 0.6f;
        ps->startSpeedMin = kSpeedMin;
        ps->startSpeedMax = kSpeedMax;
        ps->startSize = kStartSize;
        ps->endSize = 0.08f;
        ps->gravity = kGravity;
        ps->startColor = colors[k];
        ps->endColor = {colors[k].r, colors[k].g, colors[k].b, 0};
        ps->sprite = "star";
        ps->layer = SortingLayer::Front;
        ps->sortingOrder = 30;
    }
    fw->SetActive(false);
    return fw;
}

void BuildPlayInterface(Context& ctx, GameObject* canvas, InGameManager* game, UIManager* ui, MenuController* menu,
                        GameObject* background) {
    // The playing interface in four groups.
    GameObject* top = PanelGroup(ctx, canvas, "TopUIBackgroud", {0, 0}, {0, 0});
    Gather(canvas, top, {"TopBar", "CityTitle", "CountryTitle", "ScoreLabel", "CurrentScore", "BestIcon", "BestScore"});
    GameObject* mid = PanelGroup(ctx, canvas, "MidUIGroup", {0, 0}, {0, 0});
    // The preview countdown and the next-bonus hint stand beside the coming
    // bricks and go with them when the game ends.
    Gather(canvas, mid, {"NextLabel", "PreviewFrame0", "PreviewFrame1", "PreviewFrame2", "PreviewFrame3", "PreviewButton",
                         "AdRemainedTimerText", "BonusHint"});
    GameObject* bottom = PanelGroup(ctx, canvas, "BottomUIGroup", {0, 0}, {0, 0});
    Gather(canvas, bottom,
           {"ItemBar", "UndoButton", "RemoveButton", "UpgradeButton", "SkipButton", "SettingsButton", "RetryButton"});

    // The city map and, beside it off screen, the item guide panel.
    GameObject* mapRow = ctx.CreateObject("MapRow", canvas);
    mapRow->transform.localScale = {kPanelUnit, kPanelUnit, 1};
    GameObject* map = nullptr;
    for (auto& ch : canvas->children())
        if (ch->name == "CityMap") map = ch.get();
    if (map) {
        Vec3 at = map->transform.localPosition;
        mapRow->transform.localPosition = {at.x, at.y, 0};
        map->SetParent(mapRow);
        map->transform.localPosition = {0, 0, 0};
        map->transform.localScale = {1 / kPanelUnit, 1 / kPanelUnit, 1};
    }
    GameObject* guide = ctx.CreateObject("SelectedItemGuideObj", mapRow);
    guide->transform.localPosition = {ui->f_distanceforX, 0, 0};
    guide->transform.localScale = {1 / kPanelUnit, 1 / kPanelUnit, 1};
    Image* panel = UIImage(ctx, guide, "Panel", "", {0, 0}, {1000, 124}, {1, 1, 1, 1}, true);
    panel->cornerRadius = 30;
    Image* icon = UIImage(ctx, guide, "Icon", "icon_upgrade", {-430, 0}, {84, 84}, {0, 0, 0, 1});
    Text* title = UIText(ctx, guide, "Title", "", {0, 24}, {700, 46}, 36, {0, 0, 0, 1}, true, 0);
    Text* desc = UIText(ctx, guide, "Description", "", {0, -24}, {700, 40}, 26, {0, 0, 0, 1}, false, 0);
    Image* cancelImg = UIImage(ctx, guide, "CancelButton", "icon_close", {430, 0}, {76, 76}, {0.25f, 0.25f, 0.3f, 1}, true);
    auto* cancel = cancelImg->gameObject()->AddComponent<Button>();
    ui->SelectedItemGuideObj = Handle<GameObject>(guide);
    ui->panelImage = Handle<Image>(panel);
    ui->iconImage = Handle<Image>(icon);
    ui->itemTitleText = Handle<Text>(title);
    ui->itemDescriptionText = Handle<Text>(desc);
    ui->cancelButton = Handle<Button>(cancel);
    ui->MapUIGroup = Handle<GameObject>(map);
    ui->TopUIBackgroud = Handle<GameObject>(top);
    ui->MidUIGroup = Handle<GameObject>(mid);
    ui->BottomUIGroup = Handle<GameObject>(bottom);

    // The item buttons: each presses its item, and remove and upgrade have a
    // sparkle that plays while their selection is on.
    Handle<MenuController> menuH(menu);
    const char* names[] = {"UndoButton", "RemoveButton", "UpgradeButton", "SkipButton"};
    Handle<Button>* slots[] = {&game->btn_undoBrickButton, &game->btn_removeBrickButton, &game->btn_upgradeBrickButton,
                               &game->btn_skipNextBrickButton};
    for (int k = 0; k < 4; ++k) {
        GameObject* b = bottom->FindChild(names[k]);
        if (!b) continue;
        auto* button = b->GetComponent<Button>();
        const int item = k + 1;
        button->AddListener([menuH, item] {
            if (MenuController* m = menuH.get()) m->UseIngameItem(item);
        });
        *slots[k] = Handle<Button>(button);
        ui->allButtons.push_back(Handle<Button>(button));
        if (item == 2 || item == 3) {
            Vec2 world = ctx.DesignToWorld(Context::CanvasToDesign(b->position().xy()));
            GameObject* sparkle = ctx.CreateObject(std::string(names[k]) + "Sparkle");
            sparkle->transform.localPosition = {world.x, world.y, 0};
            auto* ps = sparkle->AddComponent<ParticleSystem>();
            ps->looping = true;
            ps->duration = 0.5f;
            ps->burst = 4;
            ps->rate = 14;
            ps->startLifetime = 0.7f;
            ps->startSpeedMin = 0.2f;
            ps->startSpeedMax = 0.6f;
            ps->shapeRadius = 0.35f;
            ps->startSize = 0.12f;
            ps->startColor = item == 2 ? Color{1, 0.9f, 0.6f, 1} : Color{0.85f, 0.7f, 1, 1};
            ps->endColor = {1, 1, 1, 0};
            ps->sprite = "star";
            ps->layer = SortingLayer::Front;
            (item == 2 ? game->removeButtonParticle : game->upgradeButtonParticle) = Handle<ParticleSystem>(ps);
            Image* glow = UIImage(ctx, b, "Glow", "ring", {0, 0}, {176, 176}, {1, 0.85f, 0.3f, 1});
            glow->gameObject()->SetActive(false);
            (item == 2 ? game->removeButtonGlow : game->upgradeButtonGlow) = Handle<GameObject>(glow->gameObject());
        }
    }

    // The game-over panel, away above the screen.
    GameObject* over = PanelGroup(ctx, canvas, "GameOverUIGroup", {0, 0}, {0, ui->GameOverUIGroupOriginPos});
    GameObject* overCard = UIImage(ctx, over, "Card", "popup_panel", {0, 400}, {880, 520}, {1, 1, 1, 1}, true)->gameObject();
    // As on every panel, the title on the header band and the rest on the card below it.
    Label(ctx, overCard, "Title", TextCode::GAME_OVER, {0, 212}, {780, 72}, 46, {1, 1, 1, 1});
    Label(ctx, overCard, "Description", TextCode::GAME_OVER_DESC, {0, 50}, {700, 80}, 36, {0.35f, 0.32f, 0.42f, 1}, false);
    Button* resultButton = WideButton(ctx, overCard, "ResultButton", TextCode::SEE_RESULT, {0, -90}, {520, 124});
    Handle<UIManager> uiH(ui);
    resultButton->AddListener([uiH] {
        if (UIManager* u = uiH.get()) u->GameResultMove();
    });
    ui->GameOverUIGroup = Handle<GameObject>(over);
    ui->allButtons.push_back(Handle<Button>(resultButton));

    // The result panel, away above the screen until asked for.
    GameObject* result = PanelGroup(ctx, canvas, "ResultUIGroup", {0, 0}, {0, ui->f_distanceforY});
    GameObject* card = UIImage(ctx, result, "Card", "popup_panel", {0, 360}, {960, 900}, {1, 1, 1, 1}, true)->gameObject();
    Label(ctx, card, "Title", TextCode::RESULT_TITLE, {0, 378}, {860, 90}, 56, {1, 1, 1, 1});
    Text* score = UIText(ctx, card, "ResultScore", "0", {0, 180}, {880, 180}, 150, {0.98f, 0.5f, 0.25f, 1});
    Label(ctx, card, "BestLabel", TextCode::HUD_BEST, {0, 30}, {600, 60}, 40, {0.35f, 0.32f, 0.42f, 1});
    Text* best = UIText(ctx, card, "ResultBest", "", {0, -40}, {600, 80}, 60, {0.2f, 0.16f, 0.3f, 1});
    Image* rankImg = UIImage(ctx, card, "RankButton", "icon_leaderboard", {-300, -270}, {150, 150}, {1, 1, 1, 1}, true);
    auto* rank = rankImg->gameObject()->AddComponent<Button>();
    rank->AddListener([uiH, menuH] {
        if (UIManager* u = uiH.get()) u->ButtonClickSoundPlay();
        if (MenuController* m = menuH.get()) m->ShowLeaderboard();
    });
    Button* retry = WideButton(ctx, card, "RetryButton", TextCode::PLAY_AGAIN, {90, -270}, {520, 130});
    retry->AddListener([uiH] {
        if (UIManager* u = uiH.get()) u->RetryFromResult();
    });
    ui->resultUIGroup = Handle<GameObject>(result);
    ui->resultScore = Handle<Text>(score);
    ui->resultBest = Handle<Text>(best);
    ui->RankButton = Handle<Button>(rank);
    ui->allButtons.push_back(Handle<Button>(rank));
    ui->allButtons.push_back(Handle<Button>(retry));

    // The rating prompt, under the result panel.
    GameObject* review = PanelGroup(ctx, canvas, "ReviewUIGroup", {0, 0}, {0, -148});
    GameObject* rcard = UIImage(ctx, review, "Card", "popup_panel", {0, 0}, {900, 330}, {1, 1, 1, 1}, true)->gameObject();
    Label(ctx, rcard, "Ask", TextCode::REVIEW_ASK, {0, 30}, {840, 96}, 34, {0.2f, 0.16f, 0.3f, 1});
    // The two buttons stand on the card's inner well, clear of its rim.
    Button* rate = WideButton(ctx, rcard, "ReviewButton", TextCode::REVIEW_RATE, {-190, -78}, {380, 90});
    rate->AddListener([uiH] {
        if (UIManager* u = uiH.get()) {
            u->ButtonClickSoundPlay();
            u->MoveToLeaveAReview();
        }
    });
    Button* later = WideButton(ctx, rcard, "ReviewCloseButton", TextCode::REVIEW_LATER, {190, -78}, {380, 90}, true);
    later->AddListener([uiH] {
        if (UIManager* u = uiH.get()) {
            u->ButtonClickSoundPlay();
            u->CloseReviewObj();
        }
    });
    ui->ReviewUIGroup = Handle<GameObject>(review);
    ui->allButtons.push_back(Handle<Button>(rate));
    ui->allButtons.push_back(Handle<Button>(later));

    ui->fireworkObj = Handle<GameObject>(BuildFireworks(ctx));
    if (background) ui->backgroundImage = Handle<SpriteRenderer>(background->GetComponent<SpriteRenderer>());
    ui->gameManager = Handle<InGameManager>(game);
    ui->menuController = menuH;
    ui->scoreManager = Handle<ScoreManager>(game->gameObject()->GetComponent<ScoreManager>());
}

}  // namespace

void BuildInGameScene(Context& ctx) {
    StageData& stage = StageDataManager::Data(ctx);
    const int city = stage.i_currentStageDataNumber;
    const std::string prefix = StageDataManager::ReturnPrefix(ctx, city);
    ctx.clearColor = StageDataManager::ReturnBackgroundColor(ctx);
    // Windows of another shape than the phone's show more of the city around it.
    ctx.surround = {prefix + "bg_side", prefix + "bg_top", prefix + "bg_bottom", {0, 0, 0, 0}};

    // ---- world: background, board, anchors, pads
    GameObject* cityBackground =
        Sprite(ctx, nullptr, "CityBackground", prefix + "bg", {0, 0}, {5.625f, 10}, SortingLayer::Background, 0);
    GameObject* boardBack = Sprite(ctx, nullptr, "BoardBackground", prefix + "board", {0, kBoardCentreY},
                                   {5.0f, 6.0f}, SortingLayer::Board, 0);

    // ---- the popups and their controller, made before the board so that
    // what the board asks for as it starts finds them. The popup canvas
    // counts in popup units; the backdrop behind open popups covers the screen.
    GameObject* popupCanvas = ctx.CreateObject("PopupCanvas");
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 10;
    popupCanvas->transform.localScale = {popup::kUnit, popup::kUnit, 1};
    GameObject* black = UI(ctx, popupCanvas, "PopupBlackBG", {0, 0},
                           {DrawList::kDesignWidth / popup::kUnit, DrawList::kDesignHeight / popup::kUnit});
    auto* bi = black->AddComponent<Image>();
    bi->color = {0, 0, 0, 0.6f};
    bi->raycastTarget = true;
    black->SetActive(false);
    GameObject* menu = ctx.CreateObject("MenuController");
    menu->tag = CDefine::TAG_MENU_CONTROLLER;
    auto* menuController = menu->AddComponent<MenuController>();
    menuController->popupCanvas = Handle<GameObject>(popupCanvas);
    menuController->popupBlackBG = Handle<GameObject>(black);

    GameObject* board = ctx.CreateObject("Board");
    auto* game = board->AddComponent<InGameManager>();
    auto* score = board->AddComponent<ScoreManager>();

    // Anchors and pads hang from the board's centre, so the tall-screen scale
    // shrinks them together with the board picture.
    GameObject* anchors = ctx.CreateObject("BrickPosition");
    anchors->transform.localPosition = {0, kBoardCentreY, 0};
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i) {
        GameObject* a = ctx.CreateObject(std::to_string(i), anchors);
        a->tag = CDefine::TAG_BRICK_POSITION;
        a->transform.localPosition = {ColumnX(i % 5), RowY(i / 5) - kBoardCentreY, 0};
    }
    game->t_brickPosition = anchors;

    GameObject* pads = ctx.CreateObject("TouchPads");
    pads->transform.localPosition = {0, kBoardCentreY, 0};
    for (int c = 0; c < 5; ++c) {
        GameObject* column = Sprite(ctx, pads, "Column" + std::to_string(c), "pad_column", {ColumnX(c), 0},
                                    {0.98f, 6.0f}, SortingLayer::Board, 1, CDefine::ReturnAlphaColor(0.4f));
        Sprite(ctx, column, CDefine::PAD_FACE, "pad_face", {0, -3.55f}, {0.95f, 0.6f}, SortingLayer::Board, 2);
        GameObject* pad = Sprite(ctx, column, std::to_string(c), "pad", {0, -3.55f}, {0.95f, 0.6f},
                                 SortingLayer::Board, 3, CDefine::ReturnAlphaColor(0));
        pad->tag = CDefine::TAG_TOUCH_PAD;
        auto* col = pad->AddComponent<BoxCollider2D>();
        // The whole column takes the finger, from the launch row down to the pad.
        col->size = {1.0f, 7.3f};
        col->offset = {0, 3.35f};
        auto* tp = pad->AddComponent<TouchPadManager>();
        for (int k = 0; k < 3; ++k)
            tp->arrows.push_back(Sprite(ctx, column, "Arrow" + std::to_string(k), "arrow", {0, -2.95f + 0.22f * static_cast<float>(2 - k) - 0.44f},
                                        {0.3f, 0.3f}, SortingLayer::Board, 4, CDefine::ReturnAlphaColor(0)));
        game->BrickTouchPannel.push_back(pad);
    }

    // ---- the airship's start point, right of the screen above the board;
    // the play controller makes the airship itself from its template.
    GameObject* zStart = ctx.CreateObject(CDefine::TAG_ZEPPELIN_START);
    zStart->tag = CDefine::TAG_ZEPPELIN_START;
    zStart->transform.localPosition = {4, 3.2f, 0};
    game->zeppelinPrefab = BuildZeppelin;

    // ---- the notice that the last session ended unexpectedly
    ctx.CreateObject("CrashReportManager")->AddComponent<CrashReportManager>();

    // ---- the tutorial's finger
    GameObject* tutorial = ctx.CreateObject("Tutorial");
    tutorial->AddComponent<TutorialManager>();
    GameObject* finger = Sprite(ctx, tutorial, "Finger", "finger", {0, -2.6f}, {0.75f, 0.95f}, SortingLayer::Front, 5,
                                CDefine::ReturnAlphaColor(0));
    game->tutorialObj = tutorial;
    game->tutorialFinger = finger;

    // ---- interface
    GameObject* canvas = ctx.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // The top bar ends above the map row, badges included, so nothing of
    // the row hides under it.
    UIImage(ctx, canvas, "TopBar", "panel_top", {0, 880}, {1080, 160});
    // "City, Country" in the player's language (the menu controller fills it).
    UIText(ctx, canvas, "CityTitle", "", {-300, 880}, {440, 90}, 46, {1, 1, 1, 1}, true, 0);
    LanguageCode::Attach(UIText(ctx, canvas, "ScoreLabel", "", {40, 915}, {300, 40}, 28, {1, 1, 1, 0.7f}),
                         TextCode::HUD_SCORE);
    Text* current = UIText(ctx, canvas, "CurrentScore", "", {40, 860}, {420, 80}, 64, {1, 1, 1, 1});
    UIImage(ctx, canvas, "BestIcon", "icon_trophy", {340, 915}, {44, 44}, {1, 0.85f, 0.35f, 1});
    // The best score stands centred under its trophy.
    Text* best = UIText(ctx, canvas, "BestScore", "", {340, 860}, {300, 60}, 40, {1, 0.9f, 0.55f, 1}, true, 1);
    score->txt_CurrentScore = Handle<Text>(current);
    score->txt_BestScore = Handle<Text>(best);
    // A banner along the top edge while progress is not being saved.
    GameObject* saveWarning = UI(ctx, canvas, "SaveWarning", {0, 942}, {1080, 36});
    auto* warning = saveWarning->AddComponent<SaveWarningLabel>();
    Image* banner = UIImage(ctx, saveWarning, "SaveWarningBanner", "", {0, 0}, {1080, 36}, {0.72f, 0.1f, 0.14f, 0.92f});
    warning->banner = Handle<GameObject>(banner->gameObject());
    warning->label = Handle<Text>(UIText(ctx, banner->gameObject(), "SaveWarningText", "", {0, 0}, {1040, 36}, 24,
                                         {1, 1, 1, 1}));

    // The city map group: the map button (the city list, with the new-city
    // marks), the progress towards the city's target building, and the
    // building list button with its badge of buildings not yet looked at.
    GameObject* map = UI(ctx, canvas, "CityMap", {0, 740}, {1000, 100});
    Image* mapButton = UIImage(ctx, map, CDefine::MAP_BUTTON_OBJ, "icon_map", {-440, 0}, {84, 84}, {1, 1, 1, 1}, true);
    // The bar's own buttons are locked with the items while the guided first
    // game runs: the guide alone says what may be touched.
    std::vector<Button*> guidedLocks;
    guidedLocks.push_back(mapButton->gameObject()->AddComponent<Button>());
    UIImage(ctx, mapButton->gameObject(), CDefine::CITY_NEW_MARK1_OBJ, "badge_new", {34, 34}, {40, 40},
            {1, 1, 1, 0});
    UIImage(ctx, mapButton->gameObject(), CDefine::CITY_NEW_MARK2_OBJ, "star", {-36, 36}, {34, 34}, {1, 1, 1, 0});
    GameObject* bar = UI(ctx, map, CDefine::PROGRESS_BAR_OBJ, {0, 10}, {720, 40});
    bar->AddComponent<Slider>();
    UIImage(ctx, bar, "ProgressBack", "progress_bar_bg", {0, 0}, {720, 40});
    UIImage(ctx, bar, CDefine::PROGRESS_FILL_OBJ, "progress_bar_fill", {0, 0}, {720, 40})->fillAmount = 0;
    // White with a dark rim: readable over the green fill and the dark track alike.
    UIText(ctx, bar, CDefine::PROGRESS_TEXT_OBJ, "", {0, 0}, {720, 40}, 28, {1, 1, 1, 1})->outline = {0.07f, 0.1f, 0.2f, 1};
    Image* listButton =
        UIImage(ctx, map, CDefine::BUILDING_LIST_BUTTON_OBJ,
                prefix + std::to_string(CDefine::ReturnLevelValue(StageDataManager::ReturnTargetLevel(ctx))), {430, 0}, {92, 92}, {1, 1, 1, 1}, true);
    guidedLocks.push_back(listButton->gameObject()->AddComponent<Button>());
    UIImage(ctx, listButton->gameObject(), CDefine::NEW_BUILDING_NOTI_BG_OBJ, "", {38, 38}, {44, 44},
            {0.9f, 0.16f, 0.2f, 0})->cornerRadius = 22;
    UIText(ctx, listButton->gameObject(), CDefine::NEW_BUILDING_NOTI_TEXT_OBJ, "", {38, 38}, {44, 44}, 28,
           {1, 1, 1, 1});

    // The preview slots: the value's picture on the parent, its number on the slot.
    LanguageCode::Attach(UIText(ctx, canvas, "NextLabel", "", {-440, 650}, {140, 50}, 32, {1, 1, 1, 0.9f}),
                         TextCode::HUD_NEXT);
    for (int k = 0; k < 4; ++k) {
        float size = k == 0 ? 128.0f : 100.0f;
        float x = k == 0 ? -290.0f : -150.0f + 130.0f * static_cast<float>(k - 1);
        GameObject* frame = UI(ctx, canvas, "PreviewFrame" + std::to_string(k), {x, 630}, {size + 20, size + 20});
        auto* fi = frame->AddComponent<Image>();
        fi->sprite = "preview_slot";
        fi->raycastTarget = false;
        Image* pic = UIImage(ctx, frame, "Preview" + std::to_string(k), "", {0, 0}, {size, size});
        // The number is painted on the picture; the slot's text holds it for
        // the game and stays clear.
        GameObject* slot = UI(ctx, pic->gameObject(), "Slot" + std::to_string(k), {0, 0}, {size, size});
        auto* st = slot->AddComponent<Text>();
        st->fontSize = 26;
        st->color = {1, 1, 1, 0};
        game->t_BrickPreviews.push_back(slot);
    }
    // The reveal button lies over the coming brick's picture (its parent):
    // while the reveal is offered the picture is clear and the label invites;
    // during the reveal the picture shows and the countdown runs beside it.
    GameObject* coming = game->t_BrickPreviews.front()->parent();
    GameObject* previewButton = UI(ctx, coming, "PreviewButton", {0, 0}, {128, 128});
    auto* pbi = previewButton->AddComponent<Image>();
    pbi->color = {1, 1, 1, 0};
    pbi->raycastTarget = true;
    auto* pb = previewButton->AddComponent<Button>();
    pb->interactable = false;
    game->previewButton = Handle<Button>(pb);
    Text* peek = LanguageCode::Attach(UIText(ctx, previewButton, "NextText", "", {0, 0}, {124, 60}, 30, {1, 1, 1, 1}, true),
                                      TextCode::PREVIEW_PEEK);
    Text* countdown = UIText(ctx, canvas, "AdRemainedTimerText", "", {-440, 585}, {150, 44}, 30, {1, 0.9f, 0.55f, 1}, true);
    menuController->showNextBrickBtn = Handle<Button>(pb);
    menuController->nextText = Handle<Text>(peek);
    menuController->adRemainedTimerText = Handle<Text>(countdown);
    BonusHint::Build(ctx, canvas, menuController);
    GameObject* hint = ctx.CreateObject("PreviewParticle");
    hint->transform.localPosition = {-1.51f, 3.28f, 0};
    auto* hps = hint->AddComponent<ParticleSystem>();
    hps->looping = true;
    hps->duration = 0.6f;
    hps->burst = 6;
    hps->sprite = "star";
    game->previewParticle = Handle<ParticleSystem>(hps);

    // The item bar.
    // Opaque, and low enough to leave the pads above it in full sight.
    UIImage(ctx, canvas, "ItemBar", "item_bar", {0, -875}, {1080, 170});
    const char* icons[] = {"icon_undo", "icon_remove", "icon_upgrade", "icon_skip"};
    const char* names[] = {"UndoButton", "RemoveButton", "UpgradeButton", "SkipButton"};
    for (int k = 0; k < 4; ++k) {
        float x = -330.0f + 220.0f * static_cast<float>(k);
        GameObject* b = UI(ctx, canvas, names[k], {x, -872}, {150, 150});
        auto* bi = b->AddComponent<Image>();
        bi->sprite = "button_round";
        bi->raycastTarget = true;
        b->AddComponent<Button>()->interactable = false;
        UIImage(ctx, b, "Icon", icons[k], {0, 6}, {92, 92});
        UIImage(ctx, b, "CountBack", "", {48, -48}, {56, 56}, {0.9f, 0.25f, 0.3f, 1})->cornerRadius = 28;
        UIText(ctx, b, "Count", "0", {48, -48}, {56, 56}, 30, {1, 1, 1, 1});
    }

    // The trophy and the best score under it open the city's leaderboard.
    {
        GameObject* b = UI(ctx, canvas, "LeaderboardButton", {340, 877}, {300, 110});
        auto* img = b->AddComponent<Image>();
        img->color = {1, 1, 1, 0};
        img->raycastTarget = true;
        Handle<MenuController> m(menuController);
        Button* leaderboard = b->AddComponent<Button>();
        guidedLocks.push_back(leaderboard);
        leaderboard->AddListener([m] {
            if (MenuController* mc = m.get()) mc->ShowLeaderboard();
        });
    }

    // Settings and starting over, at the two ends of the item bar.
    const struct {
        const char* name;
        const char* icon;
        float x;
        const char* popup;
    } corners[] = {{"SettingsButton", "icon_settings", -478, CDefine::SETTINGS_POPUP},
                   {"RetryButton", "icon_retry", 478, CDefine::RETRY_POPUP}};
    for (const auto& k : corners) {
        GameObject* b = UI(ctx, canvas, k.name, {k.x, -872}, {100, 100});
        auto* img = b->AddComponent<Image>();
        img->sprite = "button_round";
        img->raycastTarget = true;
        UIImage(ctx, b, "Icon", k.icon, {0, 4}, {58, 58});
        Handle<MenuController> m(menuController);
        std::string popup = k.popup;
        Button* corner = b->AddComponent<Button>();
        guidedLocks.push_back(corner);
        corner->AddListener([m, popup] {
            if (MenuController* mc = m.get()) mc->ShowPopup(popup);
        });
    }

    // ---- controllers
    game->popupBlackBG = menuController->popupBlackBG;
    GameObject* ui = ctx.CreateObject("UIManager");
    ui->tag = CDefine::TAG_UI_MANAGER;
    auto* uiManager = ui->AddComponent<UIManager>();
    for (Button* b : guidedLocks) uiManager->allButtons.push_back(Handle<Button>(b));
    BuildPlayInterface(ctx, canvas, game, uiManager, menu->GetComponent<MenuController>(), cityBackground);

    game->BrickObjPoolPrefab = BuildPool;
    game->OBJArrayForResize = {boardBack, anchors, pads};
}

}  // namespace cb
