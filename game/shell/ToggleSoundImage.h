#pragma once
#include "game/shell/ToggleImage.h"

namespace cb {

// The sound switch of the settings popup.
class ToggleSoundImage : public ToggleImage {
public:
    void SetSoundOnOff() { Toggle(); }

protected:
    bool Stored() override;
    void Apply(bool off) override;
};

}  // namespace cb
