#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace cb {

// One looping track per city; survives scene loads.
class MusicController : public Behaviour {
public:
    void UpdatePlayMusic(int stageDataNumber);
    void StopPlayingMusic();
    static MusicController* Find(Context& ctx);
    static std::string TrackFor(int stageDataNumber);

private:
    std::string playing_;
};

}  // namespace cb
