#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace cb {

// Plays one-shot sounds unless sound is switched off.
class AudioPlayer : public Behaviour {
public:
    void PlayInstance(const std::string& clip, float volume);
    // The one player of the run (on the camera object that survives scene loads).
    static AudioPlayer* Shared(Context& ctx);
};

struct AudioRegistry {
    Handle<AudioPlayer> player;
};

}  // namespace cb
