// What the in-game scene opens with, as the front ends read it to load
// pictures while the logos run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/CDefine.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

TEST(Preload, TheOpeningCitysSpritesAndTheSharedOnesAreWanted) {
    struct Case {
        const char* stored;  // the current city as stored; null: none stored
        std::vector<std::string> wanted, notWanted;
    };
    const Case cases[] = {
        {nullptr, {"theme_01_bg", "theme_01_board", "theme_01_2048", "pad", "popup_panel"}, {"theme_02_bg", "theme_08_2"}},
        {"2", {"theme_03_bg", "theme_03_16384", "airship"}, {"theme_01_bg", "theme_02_board"}},
        {"banana", {"theme_01_bg"}, {"theme_03_bg"}},  // no city: the game opens on the first
        {"99", {"theme_01_bg"}, {"theme_08_bg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none stored");
        Game g;
        if (c.stored) g.StoreString(CDefine::CURRENT_STAGE_KEY, c.stored);
        g.Boot();
        for (const std::string& name : c.wanted) EXPECT_TRUE(g.sim.app()->SpriteWanted(name)) << name;
        for (const std::string& name : c.notWanted) EXPECT_FALSE(g.sim.app()->SpriteWanted(name)) << name;
    }
}

}  // namespace
}  // namespace cb::test
