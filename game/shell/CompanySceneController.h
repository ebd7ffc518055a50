#pragma once
#include "engine/Behaviour.h"

namespace cb {

// What the device's screen is asked for at boot; the front ends follow it.
struct ScreenRequests {
    int targetFrameRate = 0;  // 0: the front end's own choice
    bool neverSleep = false;
};

// The start-up work of a logo scene, by the scene's name: the first logo
// scene starts the services, sets up the tweens and chooses the language;
// the second reads the achievement and leaderboard tables. While the
// scene's notice shows, game time stands still.
class CompanySceneController : public Behaviour {
public:
    Handle<GameObject> noticePopup;  // may be empty: the scene has none

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the notice unless the player agreed to it before.
    void ShowNoticePopup();
};

}  // namespace cb
