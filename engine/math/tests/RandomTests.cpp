/*
 * Checks that the generator is reproducible from its seed, keeps to its range limits, and produces
 * geometric samples of the right size. Every generator is seeded with a constant, so the
 * statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
    // Pinned outputs: a change here breaks recorded runs and cross-platform agreement.
    RandomGenerator g(42);
    EXPECT_EQ(g.NextUInt(), 0x69e85a2au);
    EXPECT_EQ(g.NextUInt(), 0xf843fad0u);
    EXPECT_EQ(g.NextUInt(), 0x0105185fu);
    EXPECT_EQ(g.NextUInt(), 0x8a1f1ea6u);
    // Seed 0 must work like any other and start a sequence of its own.
    RandomGenerator zero(0);
    EXPECT_EQ(zero.NextUInt(), 0xdec9045du);

    RandomGenerator a(7), b(7), c(8);
    // Two seeds may agree on a single draw by chance, so one difference in 100 is enough.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float va = a.value();
        EXPECT_EQ(va, b.value());
        differs |= va != c.value();
    }
    EXPECT_TRUE(differs);

    a.InitState(7);
    b.InitState(7);
    EXPECT_EQ(a.rotation(), b.rotation());
    EXPECT_EQ(a.insideUnitSphere(), b.insideUnitSphere());

    // The static functions share one generator, so reseeding it must replay the same draw.
    Random::InitState(99);
    const int first = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(Random, RangeBounds) {
    RandomGenerator g(1234);
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int v = g.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3); // max is exclusive
        ++seen[v];
    }
    // An even spread gives about 1000 of each value; 800 leaves ample room for chance.
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty or reversed int range returns its first argument.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // This width is 2^32 - 1, too large for int, so computing it in signed arithmetic would
        // overflow.
        const int wide = g.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const int negative = g.Range(-10, -5);
        EXPECT_GE(negative, -10);
        EXPECT_LT(negative, -5);
    }

    // These start crossed over, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = g.Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f); // max is included
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = g.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Each 0.001 strip is 0.5% of the range, so about 100 of the 20000 draws should land in it.
    EXPECT_LT(lo, 0.101f);
    EXPECT_GT(hi, 0.299f);
    EXPECT_EQ(g.Range(2.0f, 2.0f), 2.0f);
    // Unlike the int version, reversed float bounds still give a value between them.
    const float swapped = g.Range(3.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 3.0f);
}

TEST(Random, GeometricSamples) {
    RandomGenerator g(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(g.insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(g.insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(g.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = g.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

} // namespace
} // namespace engine
