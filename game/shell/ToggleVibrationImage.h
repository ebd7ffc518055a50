#pragma once
#include "game/shell/ToggleImage.h"

namespace cb {

// The vibration switch of the settings popup.
class ToggleVibrationImage : public ToggleImage {
public:
    void SetVibrationOnOff() { Toggle(); }

protected:
    bool Stored() override;
    void Apply(bool off) override;
};

}  // namespace cb
