#pragma once
// Every clip's render function, for the name table in Synth.cpp.
#include <cstdint>
#include <vector>

namespace cb::synth {

using Samples = std::vector<int16_t>;

// Sound effects (Effects.cpp).
Samples FxDrop(int rate);
Samples FxLand(int rate);
Samples FxMerge(int rate);
Samples FxElectric(int rate);
Samples FxCombo(int rate);
Samples FxClick(int rate);
Samples FxItemTouch(int rate);
Samples FxItemBroom(int rate);
Samples FxItemMagic(int rate);
Samples FxItemUndo(int rate);
Samples FxGameOver(int rate);
Samples FxFireworks(int rate);
Samples FxApplause(int rate);
Samples FxPopupOpen(int rate);
Samples FxPopupClose(int rate);
Samples FxCoin(int rate);
Samples FxUnlock(int rate);
Samples FxBuilding(int rate);

// City music loops (Music.cpp).
Samples MusicSeoul(int rate);
Samples MusicTokyo(int rate);
Samples MusicParis(int rate);
Samples MusicNewYork(int rate);
Samples MusicDodgeCity(int rate);
Samples MusicCairo(int rate);
Samples MusicHongKong(int rate);
Samples MusicNewCity(int rate);

}  // namespace cb::synth
