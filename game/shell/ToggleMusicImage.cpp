/*
 * Ties the music switch to MusicController, passing true for off.
 */
#include "game/shell/ToggleMusicImage.h"

#include "game/shell/MusicController.h"

namespace cb {

// True is taken as off, whatever the getter's name suggests.
bool ToggleMusicImage::Stored() { return MusicController::GetMusicEnableValue(ctx()); }

void ToggleMusicImage::Apply(bool off) {
    MusicController::Switches(ctx()).isMusicMute = off;
    MusicController::SetMusicMuteOnOff(ctx(), off);
}

}  // namespace cb
