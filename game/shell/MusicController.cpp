/*
 * Keeps the sound, music and vibration switches in step between the stored preferences and the
 * SoundSwitches shared through the context, and plays the track of a city. Awake reads the stored
 * values into the shared switches and writes them back. The music mute is also applied to the
 * context's music, both when the switch changes and when a track starts.
 */
#include "game/shell/MusicController.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/progression/StageDataManager.h"

namespace cb {

namespace {
// A key never stored reads as 0, so its switch starts out on. A stored 2 counts as off, and Awake
// then writes it back as 1.
bool StoredOff(Context& ctx, const char* key) { return ctx.prefs().GetInt(key, 0) != 0; }
}  // namespace

void MusicController::Awake() {
    Context& c = ctx();
    c.DontDestroyOnLoad(gameObject());
    SoundSwitches& s = Switches(c);
    s.instance = Handle<MusicController>(this);
    InitMusicManager();
    s.isSoundMute = GetSoundEnableValue(c);
    s.isMusicMute = GetMusicEnableValue(c);
    s.isVibrationMute = GetVibrationEnableValue(c);
    // Written back as 0 or 1, so after the first start all three keys exist
    // and hold a value every reader agrees on.
    SetSoundMuteOnOff(c, s.isSoundMute);
    SetMusicMuteOnOff(c, s.isMusicMute);
    SetVibrationOnOff(c, s.isVibrationMute);
    s.myOriginVolume = 1;
}

bool MusicController::GetSoundEnableValue(Context& ctx) { return StoredOff(ctx, CDefine::SOUND_STATUS_KEY); }
bool MusicController::GetMusicEnableValue(Context& ctx) { return StoredOff(ctx, CDefine::MUSIC_STATUS_KEY); }
bool MusicController::GetVibrationEnableValue(Context& ctx) { return StoredOff(ctx, CDefine::VIBRATION_STATUS_KEY); }

void MusicController::SetSoundMuteOnOff(Context& ctx, bool enableValue) {
    Switches(ctx).isSoundMute = enableValue;
    ctx.prefs().SetInt(CDefine::SOUND_STATUS_KEY, enableValue ? 1 : 0);
}

void MusicController::SetMusicMuteOnOff(Context& ctx, bool enableValue) {
    SetMusicMute(ctx, enableValue);
    ctx.prefs().SetInt(CDefine::MUSIC_STATUS_KEY, enableValue ? 1 : 0);
}

void MusicController::SetVibrationOnOff(Context& ctx, bool enableValue) {
    Switches(ctx).isVibrationMute = enableValue;
    ctx.prefs().SetInt(CDefine::VIBRATION_STATUS_KEY, enableValue ? 1 : 0);
}

void MusicController::SetMusicMute(Context& ctx, bool value) {
    // The mute does not depend on a controller: with none registered, only this call is skipped.
    if (MusicController* m = Switches(ctx).instance.get()) m->InitMusicManager();
    if (ctx.music().muted != value) ctx.SetMusicMuted(value);
}

void MusicController::ToggleMusic(Context& ctx) {
    SoundSwitches& s = Switches(ctx);
    // The shared flag has to be flipped here, since SetMusicMuteOnOff only mutes and stores. With
    // a stale flag, the next UpdatePlayMusic would put the old mute state back.
    s.isMusicMute = !s.isMusicMute;
    SetMusicMuteOnOff(ctx, s.isMusicMute);
}

void MusicController::InitMusicManager() { hasSource_ = true; }

std::string MusicController::TrackFor(int n) const {
    // The range is checked while n is still signed; a negative number cast to size_t would become
    // a huge index.
    if (n < 0 || n >= static_cast<int>(musicList.size())) return "";
    return musicList[static_cast<size_t>(n)];
}

void MusicController::UpdatePlayMusic(int n) {
    Context& c = ctx();
    // Two limits apply, the city count here and the track list in TrackFor. With the eight default
    // tracks, 8 yields an empty name and the current music plays on, however many cities there
    // are.
    if (n < 0 || n >= StageDataManager::StageCount(c)) return;
    const std::string track = TrackFor(n);
    if (track.empty()) return;
    // From its beginning, also when the same track was playing.
    c.PlayMusic(track, true);
    if (c.music().muted != Switches(c).isMusicMute) c.SetMusicMuted(Switches(c).isMusicMute);
}

void MusicController::StopPlayingMusic() { ctx().StopMusic(); }

MusicController* MusicController::Find(Context& ctx) {
    // Before a controller's Awake has registered it, the handle is empty and the search by type
    // takes over.
    if (MusicController* m = Switches(ctx).instance.get()) return m;
    return ctx.FindObjectOfType<MusicController>();
}

}  // namespace cb
