#include "engine/physics/tests/PhysicsFixture.h"

#include <cmath>

namespace engine::testing {
namespace {

// A controller 2 m tall and 0.5 m wide, standing on a floor at y = 0 unless placed elsewhere.
class ControllerTest : public PhysicsTest {
protected:
    CharacterController* Character(Vector3 feet) {
        GameObject* go = GameObject::Create("Player");
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        cc->radius = 0.5f;
        cc->height = 2;
        return cc;
    }
    // Walks with a little gravity each step, the way a mover does.
    CollisionFlags Walk(CharacterController* cc, Vector3 perStep, int steps) {
        CollisionFlags all = CollisionFlags::None;
        for (int i = 0; i < steps; ++i) {
            all |= cc->Move(perStep + Vector3{0, -0.1f, 0});
            Steps(1);
        }
        return all;
    }
    Vector3 Feet(const CharacterController* cc) { return cc->transform()->position(); }
};

TEST_F(ControllerTest, GroundedOnAFloorNotInTheAir) {
    Floor();
    CharacterController* standing = Character({0, 0.5f, 0});
    CharacterController* flying = Character({5, 10, 0});
    Walk(standing, {0, 0, 0}, 10);
    Walk(flying, {0, 0, 0}, 1);
    EXPECT_TRUE(standing->isGrounded());
    EXPECT_TRUE(HasFlags(standing->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet(standing).y, standing->skinWidth, 0.01f); // it keeps its skin off the floor
    EXPECT_FALSE(flying->isGrounded());
    EXPECT_NEAR(Feet(flying).y, 9.9f, 1e-4f);
    // Standing still (a move below minMoveDistance) still finds the ground.
    standing->Move({0, 0, 0});
    EXPECT_TRUE(standing->isGrounded());
    // Velocity is the distance covered over the frame time.
    standing->Move({0.1f, -0.01f, 0});
    EXPECT_NEAR(standing->velocity().x, 0.1f / Time::deltaTime(), 1e-3f);
    EXPECT_NEAR(standing->velocity().y, 0, 1e-3f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    Floor();
    Box("Wall", {0, 2, 2.5f}, {40, 4, 1}); // its face at z = 2
    CharacterController* cc = Character({0, 0.08f, 0});
    const CollisionFlags flags = Walk(cc, Vector3{0.1f, 0, 0.1f}, 60);
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Sides));
    const Vector3 feet = Feet(cc);
    EXPECT_LE(feet.z + cc->radius, 2.0f);
    EXPECT_GT(feet.z + cc->radius + cc->skinWidth, 1.98f);
    EXPECT_GT(feet.x, 5.5f); // the part of each move along the wall is kept
    EXPECT_TRUE(cc->isGrounded());
}

struct StepCase {
    const char* label;
    float height;
    float slopeDegrees; // 0: a step of that height; otherwise a ramp at that angle
    bool climbs;
};

class ClimbTest : public ControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ClimbTest, StepsAndSlopes) {
    const StepCase& c = GetParam();
    Floor();
    if (c.slopeDegrees == 0) {
        Box("Step", {4, c.height * 0.5f, 0}, {4, c.height, 4}); // from x = 2 to x = 6
    } else {
        // A plank whose top surface rises from the floor at x = 2.
        const Quaternion tilt = Quaternion::Euler(0, 0, c.slopeDegrees);
        GameObject* ramp = Box("Ramp", Vector3{2, 0, 0} - tilt * Vector3{-5, 0.1f, 0}, {10, 0.2f, 4});
        ramp->transform()->SetRotation(tilt);
    }
    CharacterController* cc = Character({0, 0.08f, 0});
    Walk(cc, {0.05f, 0, 0}, 100); // 5 m towards it
    const Vector3 feet = Feet(cc);
    if (c.slopeDegrees == 0 && c.climbs) {
        EXPECT_GT(feet.x, 3.0f);
        EXPECT_NEAR(feet.y, c.height + cc->skinWidth, 0.01f);
    } else if (c.climbs) {
        EXPECT_GT(feet.y, 1.0f);
    } else {
        EXPECT_LT(feet.x, 2.0f); // kept at the foot of it
        EXPECT_GT(feet.x, 1.0f);
        EXPECT_NEAR(feet.y, cc->skinWidth, 0.01f);
    }
    EXPECT_TRUE(cc->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClimbTest,
                         ::testing::Values(StepCase{"step30cm", 0.3f, 0, true}, StepCase{"step60cm", 0.6f, 0, false},
                                           StepCase{"step10cm", 0.1f, 0, true}, StepCase{"slope20degrees", 0, 20, true},
                                           StepCase{"slope60degrees", 0, 60, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ControllerTest, WalksOnAMeshFloor) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                  {0, 3, 2, 0, 2, 1});
    CharacterController* cc = Character({0, 0.5f, 0});
    Walk(cc, {0.05f, 0, 0}, 40);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).x, 2.0f, 0.01f);
    EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.01f);
}

TEST_F(ControllerTest, CeilingStopsAJump) {
    Floor();
    Box("Ceiling", {0, 3.5f, 0}, {10, 1, 10}); // its underside at y = 3
    CharacterController* cc = Character({0, 0.08f, 0});
    const CollisionFlags flags = cc->Move({0, 2, 0});
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Above));
    EXPECT_NEAR(Feet(cc).y + 2 + cc->skinWidth, 3.0f, 0.01f);
}

TEST_F(ControllerTest, WalksUnderACeilingLowerThanAStepLift) {
    Floor();
    // Its underside 0.1 m above the swept capsule's top: a step lift would press the capsule into it.
    Box("Low ceiling", {6, 2.26f + 0.5f, 0}, {8, 1, 8});
    CharacterController* cc = Character({0, 0.08f, 0});
    Walk(cc, {0.05f, 0, 0}, 100);
    EXPECT_GT(Feet(cc).x, 4.5f);
    EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, MovingAnInactiveControllerIsRefused) {
    CharacterController* cc = Character({0, 0, 0});
    cc->SetEnabled(false);
    LogCapture log;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc).x, 0.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("inactive controller")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("Player"));
}

} // namespace
} // namespace engine::testing
