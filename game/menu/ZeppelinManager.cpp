#include "game/menu/ZeppelinManager.h"

#include "engine/Context.h"

namespace cb {

// The airship waits at its start point, off the left edge of the screen.
void ZeppelinManager::InitialZeppelinPos() { gameObject()->SetPosition({-4.5f, 3.2f, 0}); }

}  // namespace cb
