/*
 * Plays sound through SDL_mixer, brought up in two stages: the SDL audio subsystem, then the mixer
 * device. open_ is set once both are up, and without it the playing methods return early. One-shot
 * clips are loaded into clips_ and shared by the channels, while music has a single stream that is
 * freed when another is loaded. Pause and mute are kept in flags even without a device, so music
 * started later obeys them.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace cb {
namespace {

// Why a sound file could not be loaded.
std::string Reason(const std::string& path) {
    // Mix_GetError holds the latest failure, so this has to run right after the load that failed.
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? std::string(Mix_GetError()) : "no such file";
}

}  // namespace

SdlAudio::SdlAudio(std::string soundDir, Log& log) : dir_(std::move(soundDir)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warn(std::string("no audio, playing silently (SDL: ") + SDL_GetError() + ")");
        return;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Warn(std::string("no audio device, playing silently (SDL_mixer: ") + Mix_GetError() + ")");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    // Playback stops before the clips and music are freed, and they are freed before the mixer
    // closes. subsystem_ is tracked apart from open_ because the device can fail after the
    // subsystem has started.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, chunk] : clips_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (music_) Mix_FreeMusic(music_);
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::PathOf(const std::string& clip) const {
    std::string path = dir_;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + clip + ".wav";
}

Mix_Chunk* SdlAudio::Clip(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end()) return it->second;
    const std::string path = PathOf(clip);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log_.Warn("sound \"" + clip + "\" cannot be played (" + Reason(path) + "): " + path);
    clips_.emplace(clip, chunk);
    return chunk;
}

void SdlAudio::PlayOnce(const std::string& clip, float volume) {
    // Written as !(volume > 0) so that a NaN is turned away as well.
    if (!open_ || paused_ || clip.empty() || !(volume > 0)) return;
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    // A free channel, else the one playing longest. Its volume is set while
    // it is silent, so the clip starts at the right level.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c) {
        if (!Mix_Playing(c)) channel = c;
    }
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // Scales 0 to 1 onto SDL_mixer's 0 to 128: 0.5 gives 64, and 1.7 is clamped to 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
    if (!open_ || clip.empty()) return;
    // Music that has ended or failed to load does not count as on, so asking for it again reloads
    // it.
    if (clip == musicClip_ && music_ && Mix_PlayingMusic()) return;  // already on
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicClip_ = clip;
    const std::string path = PathOf(clip);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log_.Warn("music \"" + clip + "\" cannot be played (" + Reason(path) + "): " + path);
        return;
    }
    Mix_VolumeMusic(musicMuted_ ? 0 : MIX_MAX_VOLUME);
    // -1 repeats without end; 1 plays the music once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
    if (paused_) Mix_PauseMusic();
}

void SdlAudio::StopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    // music_ stays loaded here; the next PlayMusic that loads a clip, or the destructor, frees it.
    musicClip_.clear();
}

void SdlAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void SdlAudio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    if (open_) Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace cb
