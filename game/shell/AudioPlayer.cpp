/*
 * Plays clips through the context unless sound is muted, and finds the shared player.
 */
#include "game/shell/AudioPlayer.h"

#include "engine/Context.h"
#include "game/shell/MusicController.h"

namespace cb {

void AudioPlayer::PlayInstance(const std::string& clip, float volume) {
    Context& c = ctx();
    if (MusicController::Switches(c).isSoundMute) return;
    c.PlaySound(clip, volume);
}

AudioPlayer* AudioPlayer::Shared(Context& ctx) {
    AudioRegistry& reg = ctx.Get<AudioRegistry>();
    // While the handle is empty, calls search again, so a player created later is still found.
    if (!reg.player)
        if (auto* p = ctx.FindObjectOfType<AudioPlayer>()) reg.player = Handle<AudioPlayer>(p);
    return reg.player.get();
}

}  // namespace cb
