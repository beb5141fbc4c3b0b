/*
 * Checks rotations mainly by what they do to vectors, since different quaternions and different
 * Euler triples can describe the same turn. SameRotation compares two quaternions regardless of
 * sign, and ExpectNear compares the rotated vectors. Exact equality is kept for the degenerate
 * inputs, where a fixed result such as the identity is required.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// q and -q are the same rotation.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f; }

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The first three rows fix the sign of each axis: a positive Y turn takes forward to right, a
    // positive X turn tips forward down, and a positive Z turn lifts right to up. The others
    // combine two turns whose order changes the result.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // Orders: X before Y leaves down alone; Y first would give right.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        // Z before Y: right -> up, which Y keeps. Y first would give back.
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // Z before X: right -> up -> forward.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
        // Builds the same rotation from three single-axis turns. The innermost product acts first,
        // so this reads Z, then X, then Y.
        ExpectNear(Quaternion::Euler(c.euler) * c.input,
                   Quaternion::Euler(0, c.euler.y, 0) *
                       (Quaternion::Euler(c.euler.x, 0, 0) * (Quaternion::Euler(0, 0, c.euler.z) * c.input)));
    }
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, EulerAnglesRoundTripAndStayInRange) {
    // The tiny negative yaw is there because 360 - 0.00001 rounds to 360 in float, which would
    // break the upper bound. At a pitch of 90 or -90 the Y and Z turns share an axis, so many
    // triples give the same rotation.
    const Vector3 cases[] = {
        {30, 45, 60}, {-10, 0, 0},   {10, 200, 350}, {0, -0.00001f, 0}, {89.9f, 10, 20},
        {90, 30, 20}, {-90, 45, 10}, {270, 0, 0},    {0, 0, 0},         {179, 359, 1},
    };
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not angles, because a pitch such as 179 may come back as a
        // different but equal triple.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q));
    }
    // Away from those cases the angles themselves return, with -10 reported as 350.
    ExpectNear(Quaternion::Euler(30, 45, 60).eulerAngles(), {30, 45, 60}, 1e-3f);
    ExpectNear(Quaternion::Euler(-10, 0, 0).eulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Quaternion, LookRotationAimsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward vectors need not be unit length, and the requested up need not be perpendicular to
    // them.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()},
        {{1, 2, -3}, Vector3::up()},         {{0, 0, -1}, Vector3::up()},
        {Vector3::forward(), {1, 1, 0}},     {Vector3::up(), Vector3::up()}, // up parallel to forward
        {{0, -5, 0}, Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0.0f, 1e-4f);
        // The cross product vanishes when up is parallel to forward, as with (0, -5, 0). The
        // requested up then gives no direction to lean towards, so only the checks above apply.
        if (Vector3::Cross(c.up, c.forward).sqrMagnitude() > 1e-6f) {
            // The new up leans towards the requested up, within the plane of forward and up.
            EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
            // The cross product is the normal of the plane holding forward and the requested up; a
            // zero dot product means no sideways roll.
            EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward)), 0.0f, 1e-4f);
        }
    }
    // A zero forward has no direction, so the result falls back to the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    ExpectNear(Quaternion::LookRotation(Vector3::right()).eulerAngles(), {0, 90, 0}, 1e-3f);
}

// Opposite vectors leave the axis undetermined, since any perpendicular one will do. The test
// therefore checks only where the first vector ends up. Lengths are ignored: both sides are
// normalised before comparing.
TEST(Quaternion, FromToRotationIncludingOpposites) {
    const Vector3 pairs[][2] = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0, 1}},        {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},    {Vector3::up(), Vector3::up()},
    };
    for (const auto& p : pairs)
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized());
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b)); // t is clamped
    // Without the clamp, t = 2 carries the 90 degree turn on to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The negated target is the same rotation: still the short 45 degrees.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Halfway, a straight blend points the same way as the arc by symmetry, so Lerp must also give
    // 45 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, negB), 90.0f, 1e-3f);
    // The step is a limit in degrees: 30 of the 90 are used here, while 500 stops at b and does
    // not go past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.0f), b));
}

TEST(Quaternion, InverseAngleAxisAndNormalize) {
    const Quaternion q = Quaternion::Euler(20, -70, 135);
    const Vector3 v{1, 2, 3};
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));

    float angle = 0;
    Vector3 axis;
    // The axis is given with length 2 and must come back as a unit vector.
    Quaternion::AngleAxis(70, Vector3{0, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::up());
    // A zero turn has no axis of its own, but callers still receive one of unit length.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);

    // Neither a zero quaternion nor a zero axis can be normalised; both yield the identity instead
    // of NaN.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
    EXPECT_EQ((Quaternion{0, 2, 0, 0}).normalized(), (Quaternion{0, 1, 0, 0}));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

} // namespace
} // namespace engine
