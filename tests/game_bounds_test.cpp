// Numbers at the edges of their range: a stored count at the top of an int,
// and building levels outside the table's range.
#include <gtest/gtest.h>

#include <climits>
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
    };
    const Case cases[] = {
        {0, 1, "City_Target"},
        {41, 42, "Ads_256_Building"},
        {INT_MAX - 1, INT_MAX, "Ads_256_Building"},
        {INT_MAX, INT_MAX, "Ads_256_Building"},
        {-7, 1, "City_Target"},
        {INT_MIN, 1, "City_Target"},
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

}  // namespace
}  // namespace cb::test
