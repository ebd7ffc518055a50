#include "game/play/UIManager.h"

#include "engine/Context.h"

namespace cb {

void UIManager::GameIsOvered() { gameOverShown = true; }

}  // namespace cb
