// The store of a device played on before, for the benchmarks that time a game:
// the notice of the first start agreed to, the guided first game behind the
// player, today's daily bonus claimed and the maker's other game downloaded,
// so that only the game itself runs in the timed frames.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "platform/headless/PlayedBefore.h"
#include "platform/headless/Sim.h"

namespace cb::bench {

inline std::vector<PrefChange> PlayedBefore(Sim& sim) {
    std::vector<PrefChange> c = PlayedBeforeKeys(sim.clock().Now(0));
    c.push_back({CDefine::NOTICE_POPUP_KEY, false, PrefValue::Int(1)});
    c.push_back({CDefine::STAGE_LAUNCH_COUNTER_KEY, false, PrefValue::String("5")});
    return c;
}

// Presses the confirm, no, stay or close button of each open popup, the last
// opened first, as a player who keeps on playing does; false when one has none.
inline bool AnswerPopups(Sim& sim) {
    InGameManager* game = sim.game();
    MenuController* m = game ? game->menuController.get() : nullptr;
    for (int guard = 0; m && !m->popupObjList.empty(); ++guard) {
        if (guard == 16) return false;
        GameObject* b = KeepPlayingButton(m->popupObjList.back().get());
        if (!b) return false;
        const Vec2 s = sim.app()->ctx().ObjectScreenPosition(b);
        std::ostringstream out;
        std::string error;
        for (const char* what : {"press", "release"})
            if (!sim.Line(std::string(what) + " " + std::to_string(s.x) + " " + std::to_string(s.y), out, error))
                return false;
    }
    return true;
}

}  // namespace cb::bench
