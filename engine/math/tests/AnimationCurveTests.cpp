#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <new>

#include "engine/math/AnimationCurve.h"

// Counts allocations on this thread so a test can prove Evaluate allocates nothing.
namespace {
thread_local long g_allocations = 0;
}

// Kept out of line so the compiler does not pair an inlined new with the free below.
__attribute__((noinline)) void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesCubicHermiteWithSegmentScaledTangents) {
    AnimationCurve curve;
    curve.AddKey({0, 0, 0, 2});
    curve.AddKey({2, 1, -1, 0});
    curve.AddKey({3, 1, 0, 0});
    struct Case {
        float t, expected;
    };
    const Case cases[] = {
        // s = 0.5 on the 2-second segment: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1).
        {1.0f, 1.25f},
        // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
        {0.5f, 0.140625f * 2 * 2 + 0.15625f - 0.046875f * 2 * -1},
        {0.0f, 0.0f},
        {2.0f, 1.0f},
        {2.5f, 1.0f},
        // Outside the keys: the end values.
        {-5.0f, 0.0f},
        {99.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;

    const long before = g_allocations;
    float sum = 0;
    for (float t = -1; t < 4; t += 0.01f) sum += curve.Evaluate(t);
    EXPECT_EQ(g_allocations, before);
    EXPECT_GT(sum, 0.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f); // no keys
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.Evaluate(-3.0f), 20.0f); // a single key everywhere
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1); // that time is taken
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    curve.RemoveKey(0);
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 1.0f);

    const AnimationCurve unsorted{{3, 30}, {1, 10}, {2, 20}};
    EXPECT_EQ(unsorted.keys()[0].time, 1.0f);
    EXPECT_EQ(unsorted.keys()[2].time, 3.0f);
}

TEST(AnimationCurve, Presets) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 30);
    for (float t : {1.0f, 1.3f, 2.0f, 2.9f}) EXPECT_NEAR(linear.Evaluate(t), 10.0f * t, 1e-4f);
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).length(), 1);

    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 4);
    EXPECT_EQ(flat.Evaluate(0.37f), 4.0f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f); // 3s^2 - 2s^3: slow start
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);

    // An infinite tangent holds the value until the next key.
    const AnimationCurve step{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

} // namespace
} // namespace engine
