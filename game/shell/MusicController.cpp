#include "game/shell/MusicController.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"

namespace cb {

std::string MusicController::TrackFor(int n) {
    static constexpr const char* kTracks[] = {"music_seoul",     "music_tokyo",  "music_paris",    "music_newyork",
                                              "music_dodgecity", "music_cairo",  "music_hongkong", "music_newcity"};
    if (n < 0) n = 0;
    return kTracks[n % 8];
}

void MusicController::UpdatePlayMusic(int n) {
    Context& c = ctx();
    std::string track = TrackFor(n);
    if (track != playing_) {
        playing_ = track;
        c.PlayMusic(track, true);
    }
    // "MusicStatus" 1 means off.
    c.SetMusicMuted(c.prefs().GetInt(CDefine::MUSIC_STATUS_KEY, 0) == 1);
}

void MusicController::StopPlayingMusic() {
    ctx().StopMusic();
    // The next city or game starts its track afresh.
    playing_.clear();
}

MusicController* MusicController::Find(Context& ctx) { return ctx.FindObjectOfType<MusicController>(); }

}  // namespace cb
