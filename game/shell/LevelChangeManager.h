#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Tween.h"

namespace cb {

// The timing of a logo scene: halfway through its wait it asks for the
// notice, at the end of it the scene fades out, and the end of the fade
// opens the next scene. Both waits run on game time, so a notice that stops
// the time also stops the fade from coming.
class LevelChangeManager : public Behaviour {
public:
    float f_delayTIme = 1.5f;
    std::string nextScene;
    Handle<GameObject> fader;  // a full-screen black picture over the scene
    static constexpr double kFadeInSeconds = 0.3;
    static constexpr double kFadeOutSeconds = 0.25;

    void Awake() override;
    void Start() override;

    // Starts the fade-out; its end calls FadeOutComplete with the next scene.
    void LevelChangeWith();
    // Asks the scene's controller to show its notice.
    void LevelChangeWithFadeIn();
    void FadeOutComplete(const std::string& s_sceneName);

private:
    Image* FaderImage() const;
    TweenHandle fade_;
    bool fadingOut_ = false;
};

}  // namespace cb
