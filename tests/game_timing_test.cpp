// When things happen, in game time at 60 frames a second: the drop, the
// sparks before a merge, the moment the survivor shows its new value, the
// completion, and the loading of the next brick once the moving entries are
// retired.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_fixture.h"

namespace cb::test {
namespace {

// The merge sequence is 0.457 s long and eased out-cubic as a whole: its
// playhead reaches nominal time `at` after L * (1 - cbrt(1 - at / L)) seconds.
constexpr double kMergeLength = 0.457;
double RealTimeOfMergeStep(double at) { return kMergeLength * (1 - std::cbrt(1 - at / kMergeLength)); }

struct TimingCase {
    const char* name;
    const char* board;
    int column;
    int landing;   // where the dropped 4 lands
    int survivor;  // the cell that holds the merged value
    int merged;
};

class MergeTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(MergeTiming, DropPauseValueChangeCompletionAndNextBrickComeOnTime) {
    const TimingCase& tc = GetParam();
    Game g;
    SavedGame s;
    s.cells = ParseCells(tc.board);
    s.hand = "4";
    s.slots = {"64", "32", "64", "32"};
    s.lastColumn = tc.column;
    ASSERT_TRUE(g.Open(s));

    InGameManager& m = g.manager();
    const float dy = std::fabs(m.CellPosition(tc.landing).y - m.newBrick->position().y);
    g.Drop(tc.column);
    const double released = g.Now();
    ASSERT_FALSE(m.b_isMovable) << "the drop has started";

    double landed = -1, shown = -1, completed = -1, loaded = -1;
    GameObject* survivor = nullptr;
    for (int k = 0; k < 60 * 5 && loaded < 0; ++k) {
        g.Frames(1);
        const double now = g.Now();
        if (landed < 0 && g.Values()[static_cast<size_t>(tc.landing)] != 0) {
            landed = now;
            survivor = g.board().g_BrickMatrixList[static_cast<size_t>(tc.survivor)].get();
            ASSERT_NE(survivor, nullptr);
        }
        if (survivor && shown < 0 && survivor->GetComponent<BrickManager>()->brickText->text == std::to_string(tc.merged))
            shown = now;
        if (completed < 0 && g.Values()[static_cast<size_t>(tc.survivor)] == tc.merged) completed = now;
        if (completed >= 0 && m.b_loadedNewBrick) loaded = now;
    }
    ASSERT_GE(landed, 0);
    ASSERT_GE(shown, 0);
    ASSERT_GE(completed, 0);
    ASSERT_GE(loaded, 0);

    const double drop = dy * CDefine::f_brickFirstMoveSpeed + 0.04 + 0.02 + CDefine::f_moveInterval;
    const double pause = BrickManager::kElectricDuration + 0.05;
    const double tol = kFrame + 1e-6;
    EXPECT_NEAR(landed - released, drop, tol) << "the drop";
    EXPECT_NEAR(shown - landed, pause + RealTimeOfMergeStep(CDefine::f_brickFadeOutSpeed), tol)
        << "the survivor shows its value 0.2 s into the merge sequence";
    EXPECT_NEAR(completed - landed, pause + kMergeLength, tol) << "the merge completes";
    EXPECT_NEAR(loaded - completed, CDefine::BRICK_MOVE_DELAY, tol)
        << "the next brick comes once the last moving entries are retired";
    EXPECT_LT(shown, completed);
}

INSTANTIATE_TEST_SUITE_P(
    Merges, MergeTiming,
    ::testing::Values(
        TimingCase{"Down", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 4 0 0", 2, 22, 27, 8},
        TimingCase{"LeftRight", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/4 0 4 0 0", 1, 26, 26, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallTiming, AStackFallsOneCellIn0_2sAfterA0_012sWaitEasedAsAWhole) {
    // A 4 dropped between two 4s in row 5 empties cells 25 and 27 under an 8
    // and a 32; both start to fall in the completion frame.
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/8 0 32 0 0/4 0 4 0 0");
    s.hand = "4";
    s.slots = {"2", "2", "2", "2"};
    s.lastColumn = 1;
    ASSERT_TRUE(g.Open(s));
    g.Drop(1);
    ASSERT_GT(g.RunUntil([&] { return g.Values()[26] == 16; }), 0);
    const double started = g.Now();
    ASSERT_EQ(g.StateAt(20), e_BrickMoveStatus::WillMoveDown);
    ASSERT_GT(g.RunUntil([&] { return g.Values()[25] == 8; }), 0);
    // The lowest brick of a stack has no wait after its move: 0.012 + 0.2 s.
    EXPECT_NEAR(g.Now() - started, CDefine::f_mergeInterval + CDefine::f_brickMoveMergeSpeed, kFrame + 1e-6);
    EXPECT_EQ(g.Values()[27], 32) << "both falls started in one frame and last as long";
}

TEST(EffectTiming, SparksTheBurstAndTheRingsGoBackToThePoolOnTime) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 4 0 0");
    s.hand = "4";
    ASSERT_TRUE(g.Open(s));
    g.Drop(2);
    CObjectPoolingManager& pool = g.pool();
    ASSERT_GT(g.RunUntil([&] { return g.Values()[22] != 0; }), 0);
    const double start = g.Now();  // the merge starts as the brick lands
    EXPECT_EQ(pool.InUse(CDefine::EFFECT_NAME), 2) << "one spark per brick taking part";
    EXPECT_EQ(pool.InUse(CDefine::MERGE_PARTICLE), 1);
    EXPECT_EQ(pool.InUse(CDefine::BRICK_EFFECT), 2);
    double sparks = -1, burst = -1, rings = -1;
    for (int k = 0; k < 120; ++k) {
        g.Frames(1);
        if (sparks < 0 && pool.InUse(CDefine::EFFECT_NAME) == 0) sparks = g.Now() - start;
        if (burst < 0 && pool.InUse(CDefine::MERGE_PARTICLE) == 0) burst = g.Now() - start;
        if (rings < 0 && pool.InUse(CDefine::BRICK_EFFECT) == 0) {
            rings = g.Now() - start;
            EXPECT_EQ(g.Values()[27], 8) << "the rings go back at the completion";
        }
    }
    const double pause = BrickManager::kElectricDuration + 0.05;
    const double tol = kFrame + 1e-6;
    // Sparks: the effect's duration + 0.2 s after they start playing with the pause.
    EXPECT_NEAR(sparks, BrickManager::kElectricDuration + 0.2, tol);
    // The burst: its duration plus its longest lifetime, times 1.2, after the merge sequence starts.
    const ParticleSystem* ps = pool.ReturnMyObjectType(CDefine::MERGE_PARTICLE)->GetComponent<ParticleSystem>();
    EXPECT_NEAR(burst, pause + (ps->duration + ps->startLifetime) * 1.2, tol);
    EXPECT_NEAR(rings, pause + kMergeLength, tol);
    EXPECT_EQ(pool.InUse(CDefine::COMBO_EFFECT), 0) << "a first merge shows no combo text";
}

TEST(PopupPause, AnOpenPopupHoldsAMergeInPlaceAndItFinishesAfterTheClose) {
    Game g;
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 4 0 0");
    s.hand = "4";
    ASSERT_TRUE(g.Open(s));
    g.Drop(2);
    ASSERT_GT(g.RunUntil([&] { return g.Values()[22] != 0; }), 0);
    const double landed = g.Now();
    g.Frames(30);  // into the merge sequence
    // A popup opens (the menu's list of open popups is what the game looks at).
    MenuController& menu = *g.manager().menuController;
    GameObject* popup = g.ctx().CreateObject("Exit");
    menu.popupObjList.push_back(Handle<GameObject>(popup));
    g.Frames(2);
    const double frozen = g.Now();
    const std::string board = CellsText(g.Values());
    const size_t moving = g.board().b_BrickMovingList.size();
    const float y = g.BrickAt(22)->gameObject()->position().y;
    g.Frames(180);
    EXPECT_EQ(g.Now(), frozen) << "game time stands still";
    EXPECT_EQ(CellsText(g.Values()), board);
    EXPECT_EQ(g.board().b_BrickMovingList.size(), moving);
    EXPECT_EQ(g.BrickAt(22)->gameObject()->position().y, y) << "the sliding brick holds its place";
    EXPECT_TRUE(g.manager().popupBlackBG->activeSelf()) << "the backdrop is shown";
    // Closed: the merge goes on and completes after its remaining time.
    menu.popupObjList.clear();
    ASSERT_GT(g.RunUntil([&] { return g.Values()[27] == 8; }), 0);
    EXPECT_NEAR(g.Now() - landed, BrickManager::kElectricDuration + 0.05 + kMergeLength, 2 * kFrame + 1e-6);
    EXPECT_FALSE(g.manager().popupBlackBG->activeSelf());
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(CellsText(g.Values()), CellsText(ParseCells("0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/0 0 8 0 0")));
}

}  // namespace
}  // namespace cb::test
