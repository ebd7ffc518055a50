#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"

namespace cb {

class MusicController;

// The three switches as the whole run sees them (true = that switch is off),
// and the music controller created last.
struct SoundSwitches {
    bool isSoundMute = false;
    bool isMusicMute = false;
    bool isVibrationMute = false;
    float myOriginVolume = 1;
    Handle<MusicController> instance;
};

// One looping track per city, on an object that survives scene loads; keeps
// the sound, music and vibration switches, stored as 0 (on) or 1 (off).
class MusicController : public Behaviour {
public:
    // One track per city, in city-table order.
    std::vector<std::string> musicList = {"music_seoul",     "music_tokyo", "music_paris",    "music_newyork",
                                          "music_dodgecity", "music_cairo", "music_hongkong", "music_newcity"};

    void Awake() override;

    static SoundSwitches& Switches(Context& ctx) { return ctx.Get<SoundSwitches>(); }

    // Whether the stored switch is off: any stored value but 0.
    static bool GetSoundEnableValue(Context& ctx);
    static bool GetMusicEnableValue(Context& ctx);
    static bool GetVibrationEnableValue(Context& ctx);
    static void SetSoundMuteOnOff(Context& ctx, bool enableValue);
    // Mutes or unmutes the music and stores it; the flag is the caller's to set.
    static void SetMusicMuteOnOff(Context& ctx, bool enableValue);
    static void SetVibrationOnOff(Context& ctx, bool enableValue);
    static void SetMusicMute(Context& ctx, bool value);
    // The music switch flipped from outside the settings (a key).
    static void ToggleMusic(Context& ctx);

    void InitMusicManager();
    // Starts the city's track from its beginning, looping; a number outside
    // the cities or the tracks changes nothing.
    void UpdatePlayMusic(int stageNumber);
    void StopPlayingMusic();

    static MusicController* Find(Context& ctx);
    // The track of a city, or "" for a number outside the tracks.
    std::string TrackFor(int stageNumber) const;

private:
    bool hasSource_ = false;
};

}  // namespace cb
