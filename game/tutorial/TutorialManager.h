#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace cb {

class MenuController;
class GameObject;
class Image;
class Text;

// The guided first game: a blinking finger points at the one control the
// player may touch next, every other pad stays locked, and a line of text
// says what to do.
class TutorialManager : public Behaviour {
public:
    void Awake() override;
    void Start() override;

    void ShowFingerGuide(int i_Step);
    void HideFingerGuide();
    void ShowFinalGuide(float delayTime);
    // Locks every column pad but the one the drop counter allows.
    void UpdateTouchProcess();
    void FinishTutorial();
    void ShowTutorialCompletePopup();

    // The pad that guide counter k allows, or -1 for none.
    static int AllowedPad(int counter);
    // Where the finger points at guide step k (world units).
    Vec2 AnchorOf(int i_Step) const;

    Handle<MenuController> menuController;
    std::array<std::string, 2> fingerSprites{"finger", "finger_press"};
    bool isFirstSprite = true;
    int shownStep = -1;  // the guide step on screen, -1 while hidden

private:
    void RepeatSprites(float delayTime);
    void SetFinger(float alpha);
    // The finger drawn over the interface, its tip on `target` (canvas units).
    static void PlaceFinger(GameObject* finger, Vec2 target);
    void ShowText(int i_Step);
    void SetPads(bool on);
    bool FirstPlay() const;

    RoutineHandle tutorialCoroutine{};
    Handle<GameObject> finger_;
    Handle<Image> previewBtnImage;
    Handle<Text> text_;
    Handle<Image> fingerOnTop_;  // the finger drawn above the interface
};

}  // namespace cb
