#include "game/play/TouchPadManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/tutorial/TutorialManager.h"

namespace cb {

void TouchPadManager::Start() {
    Context& c = ctx();
    if (!menuController)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    if (!tutorialManager) tutorialManager = Handle<TutorialManager>(c.FindObjectOfType<TutorialManager>());
    s_touchPadIndex = gameObject()->name;
    InitChildren();
    if (TutorialManager* t = tutorialManager.get()) t->UpdateTouchProcess();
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
    if (i_arrowIndex < 0 || i_arrowIndex >= static_cast<int>(arrows.size())) i_arrowIndex = 0;
    for (size_t k = 0; k < arrows.size(); ++k) SetArrowAlpha(k, static_cast<int>(k) == i_arrowIndex ? 0.6f : 0.0f);
    if (isCoroutineExecuting) return;
    everStarted_ = true;
    arrowCoroutine = StartRoutine(Routine()
                                      .Then([this] { isCoroutineExecuting = true; })
                                      .Wait(CDefine::SPEED_OF_ARROW)
                                      .Then([this] {
                                          SetArrowAlpha(static_cast<size_t>(i_arrowIndex), 0);
                                          i_arrowIndex = (i_arrowIndex + 1) % static_cast<int>(arrows.size());
                                          SetArrowAlpha(static_cast<size_t>(i_arrowIndex), 0.6f);
                                          isCoroutineExecuting = false;
                                      }),
                                  "ArrowStep");
}

void TouchPadManager::TouchPadTouchUp() {
    if (MenuController* m = menuController.get(); m && m->isThisFirstPlay) {
        ++m->i_FirstPlayStep;
        if (TutorialManager* t = tutorialManager.get()) t->HideFingerGuide();
    }
    if (everStarted_) {
        StopRoutine(arrowCoroutine);
        isCoroutineExecuting = false;
        InitChildren();
    }
    if (TutorialManager* t = tutorialManager.get()) t->UpdateTouchProcess();
}

}  // namespace cb
