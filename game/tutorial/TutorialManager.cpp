#include "game/tutorial/TutorialManager.h"

#include "engine/Components.h"
#include "engine/Context.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/menu/MenuController.h"
#include "game/menu/ZeppelinManager.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/play/UIManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/SceneBuilder.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
// The six guided drops allow column 2, 2, 3, 2, 3, 2; once the 64 is in hand
// the items take over and no column is open.
constexpr int kPadOfCounter[] = {2, 2, 3, 2, 3, 2};
constexpr int kLastGuideStep = 11;
// The course ends at the undo (counter 8); a counter past it means the guide
// has lost its way.
constexpr int kLastCounter = 8;

InGameManager* Game(Context& c) { return c.Get<BoardState>().manager.get(); }

// A point of the interface canvas (design pixels, centre origin) in world units.
Vec2 CanvasToWorld(Context& c, Vec2 p) {
    const float ppu = c.camera.PixelsPerUnit();
    return {c.camera.position.x + p.x / ppu, c.camera.position.y + p.y / ppu};
}

Vec2 CanvasPointOf(const char* name, Context& c) {
    GameObject* o = c.FindByName(name, true);
    if (!o) return {0, 0};
    Vec3 p = o->position();
    return CanvasToWorld(c, {p.x, p.y});
}

void SetInteractable(Handle<Button>& h, bool on) {
    if (Button* b = h.get()) b->interactable = on;
}

// How the item buttons the guide has not reached yet are drawn: faded over
// the item bar, so that the one it points at stands out.
constexpr float kLockedItemAlpha = 0.35f;

void SetItemLockedLook(InGameManager* g, float alpha) {
    if (!g) return;
    for (Handle<Button>* h : {&g->btn_undoBrickButton, &g->btn_removeBrickButton, &g->btn_upgradeBrickButton,
                              &g->btn_skipNextBrickButton})
        if (Button* b = h->get()) b->lockedAlpha = alpha;
}
}  // namespace

int TutorialManager::AllowedPad(int counter) {
    if (counter < 0 || counter >= static_cast<int>(std::size(kPadOfCounter))) return -1;
    return kPadOfCounter[counter];
}

bool TutorialManager::FirstPlay() const {
    const MenuController* m = menuController.get();
    return m && m->isThisFirstPlay;
}

void TutorialManager::Awake() {
    Context& c = ctx();
    if (!menuController)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    finger_ = Handle<GameObject>(gameObject()->FindChild("Finger"));
    // The finger's tip sits on the tutorial object's point.
    if (finger_) finger_->transform.localPosition = {0, 0, 0};
}

void TutorialManager::Start() {
    Context& c = ctx();
    InGameManager* g = Game(c);
    // The preview-reveal button takes no touch until the last guide step.
    if (g && g->previewButton) {
        Button* pb = g->previewButton.get();
        if (Image* img = pb->gameObject()->GetComponent<Image>()) {
            previewBtnImage = Handle<Image>(img);
            img->raycastTarget = false;
        }
        // The button reaches the tutorial's end through the offer's name.
        if (pb->onClick.empty()) {
            Handle<MenuController> m = menuController;
            pb->AddListener([m] {
                if (MenuController* mc = m.get()) mc->ShowPopup(CDefine::PREVIEWAD_POPUP);
            });
        }
    }
    if (!FirstPlay()) {
        if (Image* img = previewBtnImage.get()) img->raycastTarget = true;
        gameObject()->SetActive(false);
        return;
    }
    // Until the guide reaches an item, its button looks as locked as it is.
    SetItemLockedLook(g, kLockedItemAlpha);
    // The line that says what to do, above the board.
    if (GameObject* canvas = c.FindByName("Canvas", true)) {
        // Over the upper board rows, which the guided drops never reach.
        GameObject* band = UI(c, canvas, "TutorialBand", {0, 200}, {1000, 110});
        auto* bi = band->AddComponent<Image>();
        bi->cornerRadius = 30;
        bi->color = {0.08f, 0.1f, 0.2f, 0.82f};
        bi->raycastTarget = false;
        Text* t = UIText(c, band, "TutorialText", "", {0, 0}, {960, 96}, 36, {1, 1, 1, 1}, true, 0);
        text_ = Handle<Text>(t);
        band->SetActive(false);
    }
    // The finger is drawn with the interface, so that it shows over the item bar.
    if (GameObject* canvas = c.FindByName("Canvas", true)) {
        Image* f = UIImage(c, canvas, "TutorialFinger", fingerSprites[0], {0, 0}, {140, 180}, {1, 1, 1, 0});
        f->raycastTarget = false;
        fingerOnTop_ = Handle<Image>(f);
        if (finger_)
            if (auto* sr = finger_->GetComponent<SpriteRenderer>()) sr->enabled = false;
    }
        // The first step may have been shown before the line existed.
    if (shownStep >= 0) {
        ShowText(shownStep);
        if (finger_)
            if (auto* sr = finger_->GetComponent<SpriteRenderer>()) SetFinger(sr->color.a);
    }
}

Vec2 TutorialManager::AnchorOf(int i_Step) const {
    Context& c = const_cast<TutorialManager*>(this)->ctx();
    InGameManager* g = Game(c);
    auto padPoint = [&](int col) -> Vec2 {
        if (!g || col < 0 || col >= static_cast<int>(g->BrickTouchPannel.size())) return {0, 0};
        Vec3 p = g->BrickTouchPannel[static_cast<size_t>(col)]->position();
        return {p.x, p.y};
    };
    // A brick for the item to act on: the lowest one of the guided columns.
    auto brickPoint = [&]() -> Vec2 {
        const BoardState& b = c.Get<BoardState>();
        constexpr int kColumns = 5;
        for (int row = CDefine::i_sizeOfDefaultList / kColumns - 1; row >= 1; --row)
            for (int col : {2, 3}) {
                const size_t i = static_cast<size_t>(row * kColumns + col);
                if (i < b.g_BrickMatrixList.size())
                    if (GameObject* o = b.g_BrickMatrixList[i].get()) {
                        Vec3 p = o->position();
                        return {p.x, p.y};
                    }
            }
        return padPoint(2);
    };
    switch (i_Step) {
        case 6: return CanvasPointOf("UpgradeButton", c);
        case 7:
        case 9: return brickPoint();
        case 8: return CanvasPointOf("RemoveButton", c);
        case 10: return CanvasPointOf("UndoButton", c);
        case 11: return CanvasPointOf("PreviewButton", c);
        default: return padPoint(AllowedPad(i_Step));
    }
}

void TutorialManager::SetFinger(float alpha) {
    if (finger_)
        if (auto* sr = finger_->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(alpha);
    if (Image* f = fingerOnTop_.get()) {
        f->color = CDefine::ReturnAlphaColor(alpha);
        if (finger_) {
            // The tutorial object stands off the point it means by the
            // guide's offset; the tip of the finger goes on that point itself.
            Context& c = ctx();
            const Vec3 p = gameObject()->position();
            const Vec2 target = Context::DesignToCanvas(c.WorldToDesign({p.x - 0.2f, p.y + 0.4f}));
            PlaceFinger(f->gameObject(), target);
            if (auto* sr = finger_->GetComponent<SpriteRenderer>()) f->sprite = sr->sprite;
        }
    }
}

void TutorialManager::PlaceFinger(GameObject* finger, Vec2 target) {
    // The tip in the finger's picture, from the picture's centre (canvas
    // units, y up), and the picture's half height: upright, the hand hangs
    // below the tip.
    constexpr Vec2 kTip{-11, 82};
    constexpr float kHalfHeight = 90;
    // Near the foot of the screen (the item bar) the hand would hang off
    // it, so there the finger comes down from above, turned over.
    const bool fromAbove = target.y - kTip.y - kHalfHeight < -DrawList::kDesignHeight / 2;
    const Vec2 tip = fromAbove ? Vec2{-kTip.x, -kTip.y} : kTip;
    finger->transform.localPosition = {target.x - tip.x, target.y - tip.y, 0};
    finger->transform.localRotation = fromAbove ? 180.0f : 0.0f;
}

void TutorialManager::SetPads(bool on) {
    if (InGameManager* g = Game(ctx()))
        for (GameObject* pad : g->BrickTouchPannel)
            if (auto* col = pad->GetComponent<BoxCollider2D>()) col->enabled = on;
}

void TutorialManager::ShowText(int i_Step) {
    Text* t = text_.get();
    if (!t) return;
    GameObject* band = t->gameObject()->parent();
    if (i_Step < 0) {
        if (band) band->SetActive(false);
        return;
    }
    Context& c = ctx();
    t->text = CLanguageControl::GetText(c, TextCode::TUTORIAL_STEP_0 + i_Step);
    LanguageCode::ApplyFont(c, t);
    if (band) band->SetActive(true);
}

void TutorialManager::ShowFingerGuide(int i_Step) {
    if (i_Step < 0 || i_Step > kLastGuideStep) return;
    Context& c = ctx();
    if (tutorialCoroutine) StopRoutine(tutorialCoroutine);
    tutorialCoroutine = {};
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    CAnalyticsManager::Log(c, "MenuController", "Tutorial", i_Step);
    // The locks of the item steps.
    InGameManager* g = Game(c);
    switch (i_Step) {
        case 8:
            SetPads(false);
            if (g) SetInteractable(g->btn_removeBrickButton, true);
            break;
        case 9:
            SetPads(false);
            if (g) SetInteractable(g->btn_removeBrickButton, false);
            break;
        case 10:
            SetPads(false);
            if (g) SetInteractable(g->btn_undoBrickButton, true);
            break;
        case 11:
            if (Image* img = previewBtnImage.get()) img->raycastTarget = true;
            if (g) {
                SetInteractable(g->previewButton, true);
                SetInteractable(g->btn_undoBrickButton, false);
            }
            break;
        default: break;
    }
    const Vec2 a = AnchorOf(i_Step);
    gameObject()->SetPosition({a.x + 0.2f, a.y - 0.4f, 0});
    isFirstSprite = true;
    if (finger_)
        if (auto* sr = finger_->GetComponent<SpriteRenderer>()) sr->sprite = fingerSprites[0];
    SetFinger(1);
    shownStep = i_Step;
    ShowText(i_Step);
    RepeatSprites(0.75f);
}

void TutorialManager::RepeatSprites(float delayTime) {
    // Real time: the finger keeps blinking while a popup holds the game.
    tutorialCoroutine = StartRoutine(Routine().WaitRealtime(delayTime).Then([this, delayTime] {
        if (finger_)
            if (auto* sr = finger_->GetComponent<SpriteRenderer>()) sr->sprite = fingerSprites[isFirstSprite ? 1 : 0];
        if (Image* f = fingerOnTop_.get()) f->sprite = fingerSprites[isFirstSprite ? 1 : 0];
        isFirstSprite = !isFirstSprite;
        RepeatSprites(delayTime);
    }),
                                     "RepeatSprites");
}

void TutorialManager::HideFingerGuide() {
    SetFinger(0);
    if (tutorialCoroutine) StopRoutine(tutorialCoroutine);
    tutorialCoroutine = {};
    shownStep = -1;
    ShowText(-1);
}

void TutorialManager::ShowFinalGuide(float delayTime) {
    SetFinger(0);
    if (tutorialCoroutine) StopRoutine(tutorialCoroutine);
    tutorialCoroutine = {};
    shownStep = -1;
    ShowText(-1);
    StartRoutine(Routine().WaitRealtime(delayTime).Then([this] {
        if (FirstPlay()) ShowFingerGuide(kLastGuideStep);
    }),
                 "ShowFinalGuide");
}

void TutorialManager::UpdateTouchProcess() {
    if (!FirstPlay()) return;
    MenuController* m = menuController.get();
    const int counter = m->i_FirstPlayStep;
    if (counter > kLastCounter) {
        // Off the guided course: never leave the player with no pad to touch.
        ctx().log.Warn("guided game left its course at counter " + std::to_string(counter) + ": ended");
        FinishTutorial();
        return;
    }
    SetPads(false);
    const int pad = AllowedPad(counter);
    InGameManager* g = Game(ctx());
    if (g && pad >= 0 && pad < static_cast<int>(g->BrickTouchPannel.size()))
        if (auto* col = g->BrickTouchPannel[static_cast<size_t>(pad)]->GetComponent<BoxCollider2D>())
            col->enabled = true;
}

void TutorialManager::FinishTutorial() {
    Context& c = ctx();
    SetPads(true);
    SetFinger(0);
    ShowText(-1);
    shownStep = -1;
    if (MenuController* m = menuController.get()) m->isThisFirstPlay = false;
    if (tutorialCoroutine) StopRoutine(tutorialCoroutine);
    tutorialCoroutine = {};
    StopRoutines("ShowFinalGuide");
    if (InGameManager* g = Game(c)) {
        if (UIManager* ui = g->uIManager.get()) {
            ui->TurnOnAllButtons();
            // The last item's "done" panel (the undo's, as the guide ends on
            // it) leaves now rather than at its timer, so it is not still
            // over the map when the closing popup opens.
            if (ui->b_returnAction) ui->ReturnOriginPosition();
        }
        g->SetItemValueOnButtons();
        SetItemLockedLook(g, 1);
    }
    if (Image* img = previewBtnImage.get()) img->raycastTarget = true;
    // The airship kept off the screen while the guide ran.
    if (GameObject* z = c.FindWithTag(CDefine::TAG_ZEPPELIN))
        if (auto* zm = z->GetComponent<ZeppelinManager>()) zm->GuideEnded();
    Invoke("ShowTutorialCompletePopup", 0.25, [this] { ShowTutorialCompletePopup(); });
}

void TutorialManager::ShowTutorialCompletePopup() {
    Context& c = ctx();
    MenuController::AddLaunchCount(c);
    if (MenuController* m = menuController.get()) {
        m->ShowPopup(CDefine::TUTORIAL_DONE);
        // What the game held back during the guide follows once this closes.
        m->ReleaseHeldNotices();
    }
    CAnalyticsManager::Log(c, "MenuController", "Tutorial", "Complete");
}

}  // namespace cb
