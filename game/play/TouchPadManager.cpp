/*
 * Drives one column pad: the arrow that runs while a finger holds it, its look at rest, and the
 * grey face it wears when the guide locks it. TouchPadTouching is meant to be called on every held
 * frame and starts a short routine that moves the light one sprite on; TouchPadTouchUp stops that
 * routine and tells the tutorial. isCoroutineExecuting is the shared gate that keeps a single step
 * waiting at a time, so whatever stops the routine must also clear it, or the arrow would never
 * step again.
 */
#include "game/play/TouchPadManager.h"

#include "engine/Components.h"
#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/tutorial/TutorialManager.h"

namespace cb {

void TouchPadManager::Start() {
    Context& c = ctx();
    // References already set are kept; only empty ones are looked up in the scene.
    if (!menuController)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    if (!tutorialManager) tutorialManager = Handle<TutorialManager>(c.FindObjectOfType<TutorialManager>());
    s_touchPadIndex = gameObject()->name;
    if (GameObject* column = gameObject()->parent()) face_ = Handle<GameObject>(column->FindChild(CDefine::PAD_FACE));
    InitChildren();
    // Comes last, once the pad's name, face and arrows are set up.
    if (TutorialManager* t = tutorialManager.get()) t->UpdateTouchProcess();
}

void TouchPadManager::Update() {
    Context& c = ctx();
    // Once the game is over no touch reaches the pads again, so a pad the
    // finger left lit in the last moments would stay lit under the result.
    if (InGameManager::Board(c).isGameOvered) {
        // Darkens the pad once per ended game instead of on every frame; the flag clears again
        // while a game is running.
        if (!darkAtOver_) {
            darkAtOver_ = true;
            ShowResting();
        }
    } else {
        darkAtOver_ = false;
    }
    const MenuController* m = menuController.get();
    const auto* col = gameObject()->GetComponent<BoxCollider2D>();
    // Locked means the first guided game is on and the pad's collider is missing or switched off,
    // so the face follows the collider and needs no call from whoever switches it.
    const bool locked = m && m->isThisFirstPlay && !(col && col->enabled);
    // The colour is written only when the state changes. As the flag starts false, a pad that is
    // never locked keeps the face colour it came with.
    if (locked != faceLocked_) {
        faceLocked_ = locked;
        SetFace(locked ? kLockedFace : Color{1, 1, 1, 1});
    }
}

void TouchPadManager::SetFace(const Color& c) {
    if (face_)
        if (auto* sr = face_->GetComponent<SpriteRenderer>()) sr->color = c;
}

void TouchPadManager::ShowResting() {
    // The handle is passed on only if a step was started at some time; before that it refers to no
    // routine.
    if (isCoroutineExecuting || everStarted_) StopRoutine(arrowCoroutine);
    isCoroutineExecuting = false;
    for (size_t k = 0; k < arrows.size(); ++k) SetArrowAlpha(k, 0);
    // The look the play controller gives a pad no finger is on.
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(0);
    if (GameObject* column = gameObject()->parent())
        if (auto* sr = column->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(0.4f);
}

void TouchPadManager::SetArrowAlpha(size_t k, float a) {
    if (k >= arrows.size() || !arrows[k]) return;
    if (auto* sr = arrows[k]->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(a);
}

void TouchPadManager::InitChildren() {
    if (isCoroutineExecuting) {
        StopRoutine(arrowCoroutine);
        isCoroutineExecuting = false;
    }
    for (size_t k = 0; k < arrows.size(); ++k) SetArrowAlpha(k, 0);
}

void TouchPadManager::TouchPadTouching() {
    if (arrows.empty()) return;
    // Brings an index outside the list back to the first sprite, since the list and the index are
    // both public and may have changed.
    if (i_arrowIndex < 0 || i_arrowIndex >= static_cast<int>(arrows.size())) i_arrowIndex = 0;
    for (size_t k = 0; k < arrows.size(); ++k) SetArrowAlpha(k, static_cast<int>(k) == i_arrowIndex ? 0.6f : 0.0f);
    // A step is already waiting, so this frame only refreshes the light. Without this, each held
    // frame would add another routine and the arrow would race.
    if (isCoroutineExecuting) return;
    everStarted_ = true;
    arrowCoroutine = StartRoutine(Routine()
                                      .Then([this] { isCoroutineExecuting = true; })
                                      .Wait(CDefine::SPEED_OF_ARROW)
                                      .Then([this] {
                                          SetArrowAlpha(static_cast<size_t>(i_arrowIndex), 0);
                                          // Wraps from the last sprite to the first: with four
                                          // sprites, index 3 goes to 0. The empty list was refused
                                          // before the routine began, so the remainder never
                                          // divides by zero.
                                          i_arrowIndex = (i_arrowIndex + 1) % static_cast<int>(arrows.size());
                                          SetArrowAlpha(static_cast<size_t>(i_arrowIndex), 0.6f);
                                          isCoroutineExecuting = false;
                                      }),
                                  "ArrowStep");
}

void TouchPadManager::TouchPadTouchUp() {
    if (MenuController* m = menuController.get(); m && m->isThisFirstPlay) {
        // The guide's step is counted before the tutorial update at the end of this method, so
        // that update runs with the new step.
        ++m->i_FirstPlayStep;
        if (TutorialManager* t = tutorialManager.get()) t->HideFingerGuide();
    }
    // The arrow index is left as it is, so the next hold goes on from the sprite where this one
    // stopped.
    if (everStarted_) {
        StopRoutine(arrowCoroutine);
        isCoroutineExecuting = false;
        InitChildren();
    }
    if (TutorialManager* t = tutorialManager.get()) t->UpdateTouchProcess();
}

}  // namespace cb
