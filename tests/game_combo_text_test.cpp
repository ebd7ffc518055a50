// The combo text of a chain: it stands where it hides no brick, and a new
// count replaces the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/merge/ComboEfffectManager.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

constexpr float kBrickHalf = 0.47f;
// Half the width of the longest count text ("Combo x16" in any language).
constexpr float kTextHalf = 0.98f;

TEST(ComboText, ItStandsOnTheSurvivorsSideAndNeverOverTheBrickInHand) {
    Game g;
    g.Boot();
    const std::vector<Vec2>& launch = g.manager().v2_brickPositionTrf;
    ASSERT_EQ(launch.size(), 5u);
    const float boardHalf = (launch[4].x - launch[0].x) / 2 + kBrickHalf;
    for (int survivor = 0; survivor < 5; ++survivor)
        for (int hand = -1; hand < 5; ++hand) {
            SCOPED_TRACE("survivor column " + std::to_string(survivor) + ", hand column " + std::to_string(hand));
            const Vec2 at = ComboEfffectManager::ReturnComboTextPosition(launch, survivor, hand);
            EXPECT_LE(std::fabs(at.x) + kTextHalf, boardHalf + 0.1f) << "inside the board";
            if (hand >= 0) {
                EXPECT_GE(std::fabs(at.x - launch[static_cast<size_t>(hand)].x), kBrickHalf + kTextHalf);
            } else if (survivor != 2) {
                EXPECT_EQ(at.x < launch[2].x, survivor < 2) << "on the survivor's side";
            }
        }
}

struct ChainCase {
    const char* name;
    const char* board;
    const char* hand;
    int column;
    std::vector<std::string> texts;  // the counts shown, in order
};

TEST(ComboText, AChainShowsOneCountAtATimeAndNoneOverABrick) {
    const ChainCase cases[] = {
        // 2 on 2 makes 4, 4|4 makes 8, 8|8 makes 16, with bricks standing
        // above the merging cells whose numbers must stay in sight.
        {"three merges in a row", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 32 0 64 0/0 4 2 8 0", "2", 2,
         {"Combo x2", "Combo x3"}},
        // Falls in two columns set off merges that overlap in time.
        {"merges overlapping in time", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/2 16 8 2 16/4 8 16 4 8/16 4 2 8 4", "2", 0,
         {"Combo x2", "Combo x3", "Combo x4", "Combo x5"}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        SavedGame s;
        s.cells = ParseCells(c.board);
        s.hand = c.hand;
        s.lastColumn = c.column;
        ASSERT_TRUE(g.Open(s));
        const float row1Top = g.manager().CellPosition(5).y + kBrickHalf;
        g.Drop(c.column);
        std::vector<std::string> seen;
        for (int k = 0; k < 60 * 8; ++k) {
            g.Frames(1);
            std::vector<GameObject*> shown;
            for (GameObject* o : g.pool().poolingObjectsList)
                if (o->name == CDefine::COMBO_EFFECT && o->activeSelf()) shown.push_back(o);
            ASSERT_LE(shown.size(), 1u) << "frame " << k << ": counts stacked on each other";
            for (GameObject* o : shown) {
                const TextRenderer* t = o->GetComponent<TextRenderer>();
                if (seen.empty() || seen.back() != t->text) seen.push_back(t->text);
                const float bottom = o->position().y - 0.7f * t->fontSize * std::fabs(o->transform.localScale.y);
                EXPECT_GT(bottom, row1Top) << "frame " << k << ": '" << t->text << "' reaches down to the bricks";
            }
        }
        EXPECT_EQ(seen, c.texts);
        EXPECT_EQ("Combo x" + std::to_string(g.StoredInt(CDefine::ACHIEVEMENT_COMBO_KEY)), c.texts.back())
            << "the last count shown is the chain's length";
    }
}

}  // namespace
}  // namespace cb::test
