#pragma once
#include "engine/Behaviour.h"

namespace cb {

class InGameManager;

// The in-game interface: item buttons, the result screen.
class UIManager : public Behaviour {
public:
    void GameIsOvered();
    bool gameOverShown = false;
    void TurnOffAllButtons() {}
    void RefreshItemButtons(InGameManager& m) { (void)m; }
    void SetUpgradeButtonInteractable(bool on) { (void)on; }
    void ApplyItemToBrick(GameObject* brick) { (void)brick; }
};

}  // namespace cb
