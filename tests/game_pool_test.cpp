// The pool of the play field's objects: it lends free copies first in list
// order, grows by one copy only when every copy of a kind is in use, and
// scales what it lends for the screen's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace cb::test {
namespace {

class Pool : public ::testing::Test {
protected:
    void SetUp() override {
        g.Boot();
        ASSERT_TRUE(g.Settle());
    }
    // Takes every free copy of a kind.
    std::vector<GameObject*> TakeAll(const std::string& kind) {
        std::vector<GameObject*> taken;
        while (g.pool().InUse(kind) < g.pool().ReturnObjectCounterByName(kind))
            taken.push_back(g.pool().UseAPooledObject(kind, {1, 2, 0}, 0));
        return taken;
    }
    Game g;
};

TEST_F(Pool, AKindGrowsByOneCopyPerRequestWhileAllItsCopiesAreInUse) {
    CObjectPoolingManager& pool = g.pool();
    const std::string kind = CDefine::BRICK_EFFECT;
    std::vector<GameObject*> taken = TakeAll(kind);
    const int copies = pool.ReturnObjectCounterByName(kind);
    ASSERT_GT(copies, 1);
    // The first copy is half faded; a copy made now looks like it, but stands where it is asked.
    taken[0]->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
    taken[0]->transform.localScale = {3, 3, 0};
    GameObject* grown = pool.UseAPooledObject(kind, {0.5f, -1.5f, 0}, 0);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool.ReturnObjectCounterByName(kind), copies + 1);
    EXPECT_EQ(pool.poolingObjectsList.back(), grown) << "appended at the end";
    EXPECT_TRUE(grown->activeSelf());
    EXPECT_EQ(grown->name, kind);
    EXPECT_EQ(grown->parent(), pool.gameObject());
    EXPECT_EQ(grown->GetComponent<SpriteRenderer>()->color.a, 0.5f);
    EXPECT_EQ(grown->position(), Vec3(0.5f, -1.5f, 0));
    EXPECT_EQ(grown->transform.localScale, Vec3(1, 1, 0));
    GameObject* another = pool.UseAPooledObject(kind, {0, 0, 0}, 0);
    EXPECT_NE(another, grown);
    EXPECT_EQ(pool.ReturnObjectCounterByName(kind), copies + 2);
    // Given back, the first copy is the next one lent, though later copies are free too.
    pool.InactivateAGameObjectInPool(grown);
    pool.InactivateAGameObjectInPool(taken[0]);
    EXPECT_FALSE(taken[0]->activeSelf());
    EXPECT_EQ(taken[0]->position(), Vec3(CObjectPoolingManager::kParkX, CObjectPoolingManager::kParkY, 0));
    EXPECT_EQ(pool.UseAPooledObject(kind, {0, 0, 0}, 0), taken[0]);
    EXPECT_EQ(pool.ReturnObjectCounterByName(kind), copies + 2) << "no growth while a copy is free";
    EXPECT_EQ(pool.poolCounter, 0);
}

TEST_F(Pool, UnknownKindsAndStrangersAreRefusedQuietly) {
    CObjectPoolingManager& pool = g.pool();
    const size_t size = pool.poolingObjectsList.size();
    EXPECT_EQ(pool.UseAPooledObject("NoSuchKind", {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(pool.UseAPooledObject("a_brick", {0, 0, 0}, 0), nullptr) << "names compare exactly";
    GameObject* stranger = g.ctx().CreateObject("A_brick");
    pool.InactivateAGameObjectInPool(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(pool.poolingObjectsList.size(), size);
    EXPECT_EQ(pool.poolCounter, 0);
}

struct ScreenCase {
    int w, h;
    float scale;
};

TEST_F(Pool, LentObjectsAreScaledForTallScreens) {
    const ScreenCase cases[] = {{1080, 2400, 0.92f}, {1080, 1920, 1.0f}, {1000, 1900, 1.0f}, {1000, 1901, 0.92f}};
    for (const ScreenCase& c : cases) {
        g.ctx().SetScreenSize(c.w, c.h);
        GameObject* o = g.pool().UseAPooledObject(CDefine::COMBO_EFFECT, {0, 0, 0}, 0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform.localScale, Vec3(c.scale, c.scale, 0)) << c.w << "x" << c.h;
        g.pool().InactivateAGameObjectInPool(o);
    }
}

}  // namespace
}  // namespace cb::test
