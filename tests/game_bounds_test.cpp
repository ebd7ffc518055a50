// Numbers at the edges of their range: a stored count at the top of an int,
// and building levels outside the table's range.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/shell/ReadModel.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

// A new game counts itself in the city's games counter; a counter at the top
// of the int range stays there instead of wrapping to a negative one, and a
// negative one (damaged) counts as no games before.
TEST(GamesCounter, ANewGameCountsItselfWithoutWrappingAround) {
    struct Case {
        int stored;
        int after;
        const char* popup;  // the first new game of a city shows its target
        bool warned;        // a damaged count is logged
    };
    const Case cases[] = {
        {0, 1, "City_Target", false},
        {41, 42, "Ads_256_Building", false},
        {INT_MAX - 1, INT_MAX, "Ads_256_Building", false},
        {INT_MAX, INT_MAX, "Ads_256_Building", false},
        {-7, 1, "City_Target", true},
        {INT_MIN, 1, "City_Target", true},
    };
    const std::string key = "0_" + std::string(CDefine::STAGE_LAUNCH_COUNTER_KEY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Game g;
        g.StoreString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "5");  // the first game is behind us
        g.StoreInt(key, c.stored);
        g.Boot();
        MenuController* m = g.manager().menuController.get();
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < 120 && m->AnyWaiting(); ++k) g.Frames(1);
        g.Frames(1);
        EXPECT_EQ(g.StoredInt(key, -99), c.after);
        EXPECT_EQ(ReadModel(g.ctx()).OpenPopups(), std::vector<std::string>{c.popup});
        int warned = 0;
        for (const std::string& w : g.ctx().log.Warnings()) warned += w.find(key) != std::string::npos;
        EXPECT_EQ(warned, c.warned ? 1 : 0);
    }
}

TEST(LevelValue, ALevelOutsideTheBuildingsIsTakenAsTheNearestEnd) {
    struct Case {
        int level, value;
    };
    const Case cases[] = {
        {INT_MIN, 2}, {-1, 2}, {0, 2}, {1, 2}, {7, 128}, {14, 16384}, {15, 16384}, {31, 16384}, {INT_MAX, 16384},
    };
    for (const Case& c : cases) EXPECT_EQ(CDefine::ReturnLevelValue(c.level), c.value) << c.level;
}

// A city table whose sprite prefix would reach outside the sprite folder:
// refused with a warning, the city's sprites then named without it.
TEST(CityTable, ASpritePrefixThatLeavesTheSpriteFolderIsRefused) {
    struct Case {
        const char* prefix;
        bool refused;
    };
    const Case cases[] = {
        {"theme_01_", false}, {"../theme_01_", true}, {"/tmp/theme_01_", true}, {"sub/theme_01_", true},
    };
    char pattern[] = "/tmp/cb_tables_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::filesystem::copy(CB_TEST_TABLE_DIR, dir, std::filesystem::copy_options::overwrite_existing |
                                                          std::filesystem::copy_options::recursive);
        std::ifstream in(dir / "City_Data.csv");
        std::string table((std::istreambuf_iterator<char>(in)), {});
        const size_t at = table.find(",theme_01_,");
        ASSERT_NE(at, std::string::npos);
        table.replace(at + 1, 9, c.prefix);
        std::ofstream(dir / "City_Data.csv", std::ios::trunc) << table;

        Sim::Options o = Game::MakeOptions(1, "");
        o.tableDir = dir.string();
        Sim sim(o);
        sim.Boot();
        ASSERT_NE(sim.app(), nullptr);
        Context& ctx = sim.app()->ctx();
        EXPECT_EQ(StageDataManager::ReturnSpriteImage(ctx, 0, 2), c.refused ? "2" : "theme_01_2");
        int warned = 0;
        for (const std::string& w : ctx.log.Warnings()) warned += w.find(c.prefix) != std::string::npos;
        EXPECT_EQ(warned, c.refused ? 1 : 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace cb::test
