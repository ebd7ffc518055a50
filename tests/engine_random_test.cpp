// The game's seeded random source.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Random.h"

namespace cb {
namespace {

TEST(Random, AFloatRangeIncludesBothEndsAndNothingBeyond) {
    // Each end comes out about once in 2^24 draws: draw until both have.
    // (-1.7, 2.9) and (0.3, 0.1) round a step past an end when unclamped.
    struct Case {
        float a, b;
    };
    const std::vector<Case> cases = {{0, 1}, {-1.7f, 2.9f}, {0.3f, 0.1f}, {-10, -9.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        Random r(2);  // any seed does; this one meets both ends within 6M draws
        bool sawA = false, sawB = false;
        long outside = 0;
        for (long i = 0; i < (1L << 27) && !(sawA && sawB); ++i) {
            float v = r.Range(c.a, c.b);
            if (v < lo || v > hi) ++outside;
            sawA |= v == c.a;
            sawB |= v == c.b;
        }
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(sawA);
        EXPECT_TRUE(sawB);
    }
}

TEST(Random, AnIntRangeIncludesItsStartAndExcludesItsEnd) {
    struct Case {
        int a, b;
        int lo, hi;  // what comes out
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 0}, {0, 2, 0, 1}, {-3, 3, -3, 2}, {5, 12, 5, 11}, {4, 4, 4, 4}, {9, 2, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        Random r(11);
        int lo = c.b + 100, hi = c.a - 100;
        for (int i = 0; i < 20000; ++i) {
            int v = r.Range(c.a, c.b);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    auto draws = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) out.push_back(i % 2 ? r.Range(0, 1000) : r.Range(0.0f, 1.0f));
        return out;
    };
    Random a(42), b(42), c(43);
    EXPECT_EQ(draws(a), draws(b));
    EXPECT_NE(draws(a), draws(c));
    a.Seed(42);
    b.Seed(42);
    EXPECT_EQ(draws(a), draws(b));
}

TEST(Random, TwoGamesSideBySideDoNotShareTheirChance) {
    PlatformServices p;
    p.seed = 5;
    Context one(p), two(p);
    std::vector<int> fromOne, fromTwo;
    for (int i = 0; i < 20; ++i) {
        fromOne.push_back(one.random.Range(0, 1 << 30));
        two.fxRandom.Range(0.0f, 1.0f);  // looks draw from their own source
        fromTwo.push_back(two.random.Range(0, 1 << 30));
        two.random.Range(0, 1);  // the second game draws twice as often
    }
    Random fresh(5);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(fresh.Range(0, 1 << 30));
    EXPECT_EQ(fromOne, expected);
    EXPECT_NE(fromTwo, expected);
    EXPECT_EQ(fromTwo[0], expected[0]);
}

}  // namespace
}  // namespace cb
