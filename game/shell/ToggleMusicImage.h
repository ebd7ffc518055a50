#pragma once
#include "game/shell/ToggleImage.h"

namespace cb {

// The music switch of the settings popup.
class ToggleMusicImage : public ToggleImage {
public:
    void SetMusicOnOff() { Toggle(); }

protected:
    bool Stored() override;
    void Apply(bool off) override;
};

}  // namespace cb
