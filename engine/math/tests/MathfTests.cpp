/*
 * Pins down the scalar helpers: interpolation, angle wrapping, rounding to int, and the damped
 * motion of SmoothDamp. Most expectations sit at the awkward inputs, such as empty intervals, NaN,
 * infinities and a zero time step. SmoothDamp hands its velocity back through a reference, so
 * those tests keep a local velocity and check it along with the position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Lerp and InverseLerp clamp, so t = 1.5 stops at 4, while LerpUnclamped runs on to 5.
TEST(Mathf, ClampLerpInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f); // empty interval must not divide by zero
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    // The eased fraction is 3 * 0.0625 - 2 * 0.015625 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    // Zero counts as positive; there is no zero result here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, WrappingAndAngles) {
    struct Case {
        const char* what;
        float got, expected;
    };
    // Adding 360 to -1e-9 rounds to 360 in float, which would equal the length, so Repeat has to
    // give 0 there. LerpAngle does not wrap its result: 350 plus half of the 20 degree turn is
    // 360. MoveTowardsAngle returns the target as given once it arrives, so 10 and not 370.
    const Case cases[] = {
        {"Repeat", Mathf::Repeat(7.5f, 3.0f), 1.5f},
        {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat tiny negative stays below length", Mathf::Repeat(-1e-9f, 360.0f), 0.0f},
        {"Repeat zero length", Mathf::Repeat(5.0f, 0.0f), 0.0f},
        {"PingPong up", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong down", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowardsAngle", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-4f) << c.what;
}

// Converting an out-of-range float or NaN to int is undefined in C++, so the int versions must
// settle those cases first: NaN gives 0, and the rest stick at the nearest int limit.
TEST(Mathf, RoundingHalvesToEvenAndIntConversionsSaturate) {
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(-Mathf::Infinity), std::numeric_limits<int>::min());
}

TEST(Mathf, SmoothDampMatchesTheSpringFormula) {
    // Expected values worked out by hand from the critically damped spring approximation.
    struct Case {
        float current, target, velocity, smoothTime, dt, maxSpeed;
        float expected, expectedVelocity;
    };
    // First row: the rate is 2 / 1 = 2 and the decay over 0.1 s is about 0.81895. Position is 10 -
    // 12 * 0.81895 = 0.1726 and velocity 4 * 0.81895 = 3.2758. In the third row the speed limit
    // cuts the distance from 10 to 2 * 1 = 2, so both results are a fifth of that.
    const Case cases[] = {
        {0, 10, 0, 1.0f, 0.1f, Mathf::Infinity, 0.17263406f, 3.2757886f},
        {0, 10, 0, 0.3f, 0.02f, Mathf::Infinity, 0.07957092f, 7.7807287f},
        {0, 10, 0, 1.0f, 0.1f, 2.0f, 0.03452681f, 0.65515773f}, // max speed limits the pull
        {5, -5, 3, 0.5f, 0.05f, Mathf::Infinity, 4.950208f, -4.586104f},
    };
    for (const Case& c : cases) {
        // SmoothDamp overwrites its velocity argument, so each row needs a copy it can change.
        float velocity = c.velocity;
        EXPECT_NEAR(Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.dt, c.maxSpeed), c.expected,
                    1e-5f);
        EXPECT_NEAR(velocity, c.expectedVelocity, 1e-4f);
    }

    float current = 0, velocity = 0;
    // The velocity left by one step feeds the next; resetting it inside the loop would give a
    // different path.
    for (int i = 0; i < 10; ++i) current = Mathf::SmoothDamp(current, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(current, 5.9291971f, 1e-4f);
    EXPECT_NEAR(velocity, 5.4277372f, 1e-3f);
}

TEST(Mathf, SmoothDampNeverOvershootsAndIgnoresZeroDeltaTime) {
    float current = 0, velocity = 0;
    // 600 steps of 1/60 s make 10 seconds, or 200 smooth times, long enough to settle.
    for (int i = 0; i < 600; ++i) {
        current = Mathf::SmoothDamp(current, 1.0f, velocity, 0.05f, 1.0f / 60.0f);
        ASSERT_LE(current, 1.0f);
    }
    EXPECT_NEAR(current, 1.0f, 1e-5f);

    // Rushing in fast would carry it to 8.2; it stops on the target instead.
    velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
    // The stored velocity must be cleared as well, or the next step would carry the value past the
    // target.
    EXPECT_EQ(velocity, 0.0f);
    // The same stop has to work when moving downwards.
    velocity = -100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, -1.0f, velocity, 1.0f, 0.1f), -1.0f);

    // A paused frame changes nothing and must not produce NaN velocity.
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

} // namespace
} // namespace engine
