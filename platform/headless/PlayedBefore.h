// A device played on before, for the game's tests and benchmarks that run the
// driver: the stored keys that keep the daily bonus and the maker's other game
// from opening over the game, and the answer to a popup that keeps the player
// where they are.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "game/play/CDefine.h"

namespace cb {

// Today's daily bonus claimed and the maker's other game downloaded.
inline std::vector<PrefChange> PlayedBeforeKeys(const LocalDateTime& today) {
    return {{CDefine::LAUNCH_TIME, false, PrefValue::String(FormatDateTime(today))},
            {CDefine::WENDLOP_DOWNLOAD_KEY, false, PrefValue::Int(1)}};
}

// The button of an open popup that keeps the player where they are: confirm,
// no, stay (a city's target reached) or close; null when it has none.
inline GameObject* KeepPlayingButton(const GameObject* popup) {
    if (!popup) return nullptr;
    for (const char* name : {CDefine::CONFIRM_BUTTON, CDefine::NO_BUTTON, CDefine::STAY_BUTTON, CDefine::CLOSE_BUTTON})
        if (GameObject* b = popup->FindChild(name)) return b;
    return nullptr;
}

}  // namespace cb
