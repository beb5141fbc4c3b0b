/*
 * Checks the vector types through known geometric results: axis directions, angles, projections,
 * turning, damped motion, and grid cells as hash keys. The damping test uses the scalar Mathf
 * version as its reference, so the two must change together. Several cases feed in zero or
 * opposite vectors, which have no direction of their own to work with.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Each pair follows the cycle right, up, forward. Swapping the arguments of a cross product flips
// its sign, so the order matters.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3{0, 0, -3}), 180.0f, 1e-3f);
    // A zero vector has no direction, so the angle is defined as 0 and not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // The sign is taken about the given axis: seen with up as the axis, right is +90 from forward
    // and left is -90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);

    const Vector3 v{3, 4, 5};
    // The target need not be unit length: the dot product 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0).
    ExpectNear(Vector3::Project(v, Vector3{0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3::up()), {3, 0, 5});
    // The dot product with the normal is -1, so twice the normal is added and y flips from -1 to
    // 1.
    ExpectNear(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up()), {1, 1, 0});
    ExpectNear(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2.0f), {0, 0, 2});
    EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized().x, 0.0f); // too short to have a direction
    EXPECT_NEAR(v.normalized().magnitude(), 1.0f, 1e-6f);
}

TEST(Vector3, SlerpAndRotateTowardsTurnInDegrees) {
    // Halfway between forward and right*3 points diagonally with the averaged length.
    const Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.0f, 1e-3f);
    // t is clamped, so 2 stops at the end vector.
    ExpectNear(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right());
    // Opposite directions still turn through a perpendicular plane instead of collapsing to zero.
    EXPECT_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f).magnitude(), 1.0f, 1e-4f);

    // The two limits act separately: the turn stops at 30 of 90 degrees, and the length grows from
    // 1 by 0.5 although the target length is 2.
    const Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, 30.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), turned), 30.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-4f);
    // Both limits exceed what is needed, so the result is the target and not a turn past it.
    ExpectNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 200.0f, 1.0f), Vector3::right());

    ExpectNear(Vector3::MoveTowards(Vector3::zero(), Vector3{0, 0, 10}, 3.0f), {0, 0, 3});
    ExpectNear(Vector3::MoveTowards(Vector3::zero(), Vector3{0, 0, 10}, 30.0f), {0, 0, 10});
}

TEST(Vector3, SmoothDampMatchesScalarAndArrives) {
    Vector3 velocity;
    float scalarVelocity = 0;
    // A move along y alone must match the scalar version in both position and velocity.
    const Vector3 got = Vector3::SmoothDamp(Vector3::zero(), Vector3{0, 10, 0}, velocity, 1.0f, 0.1f);
    const float expected = Mathf::SmoothDamp(0.0f, 10.0f, scalarVelocity, 1.0f, 0.1f);
    ExpectNear(got, {0, expected, 0}, 1e-6f);
    EXPECT_NEAR(velocity.y, scalarVelocity, 1e-5f);

    Vector3 current{5, 0, -5};
    velocity = Vector3::zero();
    // Velocity carries over between steps. 600 steps of 1/60 s are 10 seconds, or 100 smooth
    // times, so the motion has long settled.
    for (int i = 0; i < 600; ++i) current = Vector3::SmoothDamp(current, Vector3::one(), velocity, 0.1f, 1.0f / 60.0f);
    EXPECT_EQ(current, Vector3::one());

    // Rushing past the target stops on it.
    velocity = {0, 0, 100};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), Vector3::forward(), velocity, 1.0f, 0.1f), Vector3::forward());
    // Stopping must also clear the velocity, or the next step would leave the target again.
    EXPECT_EQ(velocity.sqrMagnitude(), 0.0f);
}

TEST(Vector2, AnglesAndHelpers) {
    // Positive is the turn from right towards up, so swapping the arguments flips the sign.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
    EXPECT_EQ(Vector2::Scale({2, 3}, {4, 5}), (Vector2{8, 15}));
    // (3, 4) has length 5, so limiting it to 1 divides both parts by 5.
    EXPECT_EQ(Vector2::ClampMagnitude({3, 4}, 1.0f), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ((Vector2{1, 2}), (Vector2{1 + 1e-6f, 2})); // equality tolerates rounding
    EXPECT_NE((Vector2{1, 2}), (Vector2{1.001f, 2}));
    // Going down to two components drops z; going back up fills it with 0.
    EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(ToVector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
}

TEST(Vector3Int, HashesAsAGridKey) {
    // The 5 * 5 * 5 cells are all distinct, so the size must be 125 even if some hashes collide,
    // because equality decides membership.
    std::unordered_set<Vector3Int> cells;
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y)
            for (int z = -2; z <= 2; ++z) cells.insert({x, y, z});
    EXPECT_EQ(cells.size(), 125u);
    // Looks up a freshly built key, which works only if equal cells hash equally, negative
    // coordinates included.
    EXPECT_TRUE(cells.count({-2, 1, 0}));
    EXPECT_EQ((Vector3Int{1, 2, 3} + Vector3Int{1, 1, 1}), (Vector3Int{2, 3, 4}));
    EXPECT_EQ((Vector3Int{1, 2, 3})[2], 3);
    EXPECT_EQ((Vector3Int{1, -2, 3}).ToVector3(), (Vector3{1, -2, 3}));
    // Flooring goes downwards, so -0.5 falls in cell -1; a plain cast would give 0 and merge the
    // cells on both sides of the origin.
    EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 1.5f, 2.0f}), (Vector3Int{-1, 1, 2}));
}

} // namespace
} // namespace engine
