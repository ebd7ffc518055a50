/*
 * Carries the vibration switch to and from MusicController, with true standing for off.
 */
#include "game/shell/ToggleVibrationImage.h"

#include "game/shell/MusicController.h"

namespace cb {

bool ToggleVibrationImage::Stored() { return MusicController::GetVibrationEnableValue(ctx()); }

void ToggleVibrationImage::Apply(bool off) {
    MusicController::SetVibrationOnOff(ctx(), off);
}

}  // namespace cb
