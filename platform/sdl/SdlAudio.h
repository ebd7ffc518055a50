#pragma once
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Platform.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cb {

// Sound through SDL_mixer: one-shot clips CLIP.wav from a folder (read on
// first use, overlapping on 16 channels) and one music stream. Without an
// audio device it stays silent.
class SdlAudio : public AudioOut {
public:
    static constexpr int kChannels = 16;

    SdlAudio(std::string soundDir, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool active() const { return open_; }

    void PlayOnce(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    // While the window is minimised or hidden nothing is heard: the music and
    // any sound still ringing hold where they are and go on from there when
    // it shows again (music the player switched off stays silent). Music
    // started meanwhile waits too; a sound asked for meanwhile is dropped.
    void SetPaused(bool paused);
    // Reads the one-shot clip `clip` ahead of its first play.
    void Preload(const std::string& clip) {
        if (open_ && !clip.empty()) Clip(clip);
    }

private:
    std::string PathOf(const std::string& clip) const;
    Mix_Chunk* Clip(const std::string& clip);

    std::string dir_;
    Log& log_;
    bool subsystem_ = false;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;  // null: missing, warned once
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    bool musicMuted_ = false;
    bool paused_ = false;
};

}  // namespace cb
