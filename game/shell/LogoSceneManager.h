#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace cb {

// A logo screen: fades in, holds, and after its time moves on to the next scene.
class LogoSceneManager : public Behaviour {
public:
    std::string nextScene;
    double holdSeconds = 1.5;
    Handle<GameObject> fader;  // a full-screen image faded out at the start and in at the end
    void Start() override;
};

}  // namespace cb
