/*
 * Reads and writes the sound switch through MusicController, with true as off both ways.
 */
#include "game/shell/ToggleSoundImage.h"

#include "game/shell/MusicController.h"

namespace cb {

bool ToggleSoundImage::Stored() { return MusicController::GetSoundEnableValue(ctx()); }

void ToggleSoundImage::Apply(bool off) {
    MusicController::SetSoundMuteOnOff(ctx(), off);
}

}  // namespace cb
