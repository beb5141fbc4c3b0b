/*
 * Drives a Movement component step by step and checks where the player ends up, how fast it goes
 * and which state it reports. SetUp builds the player from a controller, a stick that supplies the
 * input and a head; a test then places it, sets the stick and steps the world. Ground shapes run
 * from a table of cases, while speed, jumping, falling, crouching and bad set-up values have tests
 * of their own. Most checks first let the player settle, because it is placed a little above the
 * ground.
 */
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Log.h"
#include "kits/rig/Movement.h"
#include "kits/rig/tests/RigBodyFixture.h"

#include <algorithm>

namespace kits::rig::testing {
namespace {
using engine::Quaternion;
using engine::Vector3;

// A player 1.8 m tall and 0.8 m wide who climbs steps up to 0.35 m and slopes up to 45 degrees.
class MovementTest : public RigWorldTest {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Player");
        cc = go->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->stepOffset = 0.35f;
        cc->slopeLimit = 45;
        stick = go->AddComponent<StickCharacter>();
        head = engine::GameObject::Create("Head", go->transform());
        // The head sits 0.15 m below the top of the 1.8 m body, a gap the crouch test expects to
        // stay the same.
        head->transform()->SetLocalPosition({0, 1.65f, 0});
        movement = go->AddComponent<Movement>();
        movement->head = head->transform();
        movement->Awake(); // again, now that the head is set
    }
    void Place(Vector3 feet, float yaw) {
        cc->transform()->SetPositionAndRotation(feet, Quaternion::Euler(0, yaw, 0));
        // Hands the new pose to physics at once, so that the next queries do not work with the old
        // position.
        engine::Physics::SyncTransforms();
    }
    Vector3 Feet() const { return cc->transform()->position(); }
    // A plank whose top surface starts at the floor at x = 2 and rises towards +x.
    engine::GameObject* Ramp(float degrees) {
        const Quaternion tilt = Quaternion::Euler(0, 0, degrees);
        // The box is placed by its centre. (-5, 0.1, 0) is the middle of the plank's lower top
        // edge in its own space; turning that offset and subtracting it keeps the edge at (2, 0,
        // 0) whatever the angle. At 0 degrees the centre would be (7, -0.1, 0).
        engine::GameObject* ramp = Box("Ramp", Vector3{2, 0, 0} - tilt * Vector3{-5, 0.1f, 0}, {10, 0.2f, 6});
        ramp->transform()->SetRotation(tilt);
        return ramp;
    }
    // Steps the given time, counting the steps in which it was not on the ground.
    int Walk(float seconds) {
        int airborne = 0;
        // Adding 0.5 rounds to the nearest count; the division can land just below a whole number,
        // and the cast alone would then lose a step.
        for (int i = 0; i < static_cast<int>(seconds / engine::Time::fixedDeltaTime() + 0.5f); ++i) {
            Steps(1);
            airborne += !movement->IsGrounded();
        }
        return airborne;
    }

    engine::CharacterController* cc = nullptr;
    StickCharacter* stick = nullptr;
    Movement* movement = nullptr;
    engine::GameObject* head = nullptr;
};

enum class Ground { Flat, RampUp, RampDown, StepUp, StepDown };
struct TerrainCase {
    const char* label;
    Ground ground;
    float size; // degrees of a ramp, metres of a step
    bool passes;
};

class MovementTerrainTest : public MovementTest, public ::testing::WithParamInterface<TerrainCase> {};

TEST_P(MovementTerrainTest, WalksWhereAPlayerExpectsAndNoFurther) {
    const TerrainCase& c = GetParam();
    Floor();
    float yaw = 90; // facing +x
    Vector3 start{0, 0.1f, 0};
    switch (c.ground) {
    case Ground::Flat: break;
    case Ground::RampUp: Ramp(c.size); break;
    case Ground::RampDown: {
        engine::GameObject* ramp = Ramp(c.size);
        // In the plank's own space this is 8.5 m up from the foot and 0.05 m above the surface. At
        // 30 degrees that is a start about 4.3 m high, with enough slope below for the whole walk.
        start = ramp->transform()->TransformPoint({3.5f, 0.15f, 0});
        yaw = -90;
        break;
    }
    // The centre is at half the height, so the box stands on the floor with its front face at x =
    // 2.
    case Ground::StepUp: Box("Step", {4, c.size * 0.5f, 0}, {4, c.size, 6}); break;
    case Ground::StepDown:
        Box("Platform", {-3, c.size * 0.5f, 0}, {10, c.size, 6}); // its edge at x = 2
        start = {0, c.size + 0.1f, 0};
        break;
    }
    Place(start, yaw);
    // Lets the player drop onto the ground, so that the landing is not counted as airborne and the
    // walk is measured from rest.
    Steps(10);
    ASSERT_TRUE(movement->IsGrounded());
    const Vector3 from = Feet();
    stick->move = {0, 1};
    const int airborne = Walk(1.5f);
    const Vector3 to = Feet();
    const float along = std::fabs(to.x - from.x);
    switch (c.ground) {
    // 4 m/s for 1.5 s is 6 m; 0.2 m is allowed for the start from rest, which leaves 5.8 m.
    case Ground::Flat: EXPECT_NEAR(along, 4 * 1.5f - 0.2f, 0.15f); break;
    case Ground::RampUp:
        if (c.passes) {
            // About 2 m of the walk is floor. On the 20 degree ramp the remaining 3.8 m or so
            // climb roughly 1.3 m, so even the gentler ramp clears this bound.
            EXPECT_GT(to.y, 1.0f);
        } else {
            EXPECT_LT(to.x, 2.0f);
            EXPECT_LT(to.y, 0.2f);
        }
        break;
    case Ground::RampDown: EXPECT_LT(to.y, from.y - 1.0f); break;
    case Ground::StepUp:
        if (c.passes) {
            EXPECT_GT(to.x, 3.0f);
            // The controller rests its skin width above the surface it stands on, so the feet are
            // not exactly at the step's height.
            EXPECT_NEAR(to.y, c.size + cc->skinWidth, 0.02f);
        } else {
            EXPECT_LT(to.x, 2.0f);
            EXPECT_LT(to.y, 0.1f);
        }
        break;
    case Ground::StepDown:
        EXPECT_GT(to.x, 3.0f);
        EXPECT_NEAR(to.y, cc->skinWidth, 0.02f);
        break;
    }
    // Walkable ground is followed, not hopped over: up and down slopes and steps it stays grounded.
    EXPECT_EQ(airborne, 0);
    EXPECT_FALSE(movement->IsJumping());
}

INSTANTIATE_TEST_SUITE_P(Cases, MovementTerrainTest,
                         ::testing::Values(TerrainCase{"flat", Ground::Flat, 0, true},
                                           TerrainCase{"ramp20", Ground::RampUp, 20, true},
                                           TerrainCase{"ramp40", Ground::RampUp, 40, true},
                                           TerrainCase{"ramp60TooSteep", Ground::RampUp, 60, false},
                                           TerrainCase{"downRamp30", Ground::RampDown, 30, true},
                                           TerrainCase{"step30cm", Ground::StepUp, 0.3f, true},
                                           TerrainCase{"step50cmTooHigh", Ground::StepUp, 0.5f, false},
                                           TerrainCase{"downStep30cm", Ground::StepDown, 0.3f, true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct SpeedCase {
    const char* label;
    engine::Vector2 stick;
    bool running, crouching;
    Vector3 velocity; // expected, world space, facing +z
};

TEST_F(MovementTest, SpeedFollowsStanceAndDirectionMultipliers) {
    Floor();
    movement->speedWalking = 4;
    movement->speedRunning = 7;
    movement->speedCrouching = 2;
    movement->multiplierForward = 1;
    movement->multiplierSideways = 0.5f;
    movement->multiplierBackwards = 0.25f;
    // A row's speed is the stance's speed times the direction's multiplier: backwards is 4 * 0.25
    // = 1, sideways 4 * 0.5 = 2. Crouching wins over running, and a stick pushed to 3 counts as 1.
    const SpeedCase cases[] = {
        {"forward", {0, 1}, false, false, {0, 0, 4}},
        {"backwards", {0, -1}, false, false, {0, 0, -1}},
        {"right", {1, 0}, false, false, {2, 0, 0}},
        {"left", {-1, 0}, false, false, {-2, 0, 0}},
        {"run", {0, 1}, true, false, {0, 0, 7}},
        {"crouch", {0, 1}, false, true, {0, 0, 2}},
        {"crouchedRunIsACrouch", {0, 1}, true, true, {0, 0, 2}},
        {"stickPastOne", {0, 3}, false, false, {0, 0, 4}},
        {"idle", {0, 0}, false, false, {0, 0, 0}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.label);
        Place({0, 0.1f, 0}, 0);
        stick->move = c.stick;
        stick->running = c.running;
        movement->Crouch(c.crouching);
        // Long enough for the speed left from the row before to give way to the new one; the
        // steady speed is what is compared.
        Steps(30);
        EXPECT_EQ(movement->IsCrouching(), c.crouching);
        const Vector3 v = movement->GetVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(v.z, c.velocity.z, 0.05f);
        EXPECT_NEAR(v.y, 0, 1e-4f);
    }
    EXPECT_FLOAT_EQ(movement->GetMultiplierForward(), 1);
    EXPECT_FLOAT_EQ(movement->GetMultiplierSideways(), 0.5f);
    EXPECT_FLOAT_EQ(movement->GetMultiplierBackwards(), 0.25f);
}

// The stick is relative to the body and the velocity is in world space: at a yaw of 90 degrees,
// forward on the stick must come out along +x.
TEST_F(MovementTest, WalksWhereTheBodyFaces) {
    Floor();
    Place({0, 0.1f, 0}, 90);
    stick->move = {0, 1};
    Steps(30);
    EXPECT_NEAR(movement->GetVelocity().x, 4, 0.05f);
    EXPECT_NEAR(movement->GetVelocity().z, 0, 0.05f);
}

TEST_F(MovementTest, JumpsFromTheGroundOnlyAndLands) {
    Floor();
    Place({0, 0.1f, 0}, 0);
    Steps(10);
    ASSERT_TRUE(movement->IsGrounded());
    const float ground = Feet().y;
    movement->jumpHeight = 1.2f;
    movement->Jump();
    const float jumpedAt = engine::Time::time();
    Steps(1);
    EXPECT_FALSE(movement->IsGrounded());
    EXPECT_TRUE(movement->IsJumping());
    // One step of tolerance lets the time be stamped at the call or in the step that carries the
    // jump out.
    EXPECT_NEAR(movement->GetLastJumpTime(), jumpedAt, engine::Time::fixedDeltaTime() + 1e-4f);
    const float lastJump = movement->GetLastJumpTime();
    float peak = 0;
    // A second push would lift the peak above 1.2 m and change the last jump time; both are
    // checked below.
    for (int i = 0; i < 20; ++i) {
        movement->Jump(); // in the air: no second push
        Steps(1);
        peak = std::max(peak, Feet().y - ground);
    }
    EXPECT_FLOAT_EQ(movement->GetLastJumpTime(), lastJump);
    Steps(60);
    EXPECT_NEAR(peak, 1.2f, 0.1f);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_FALSE(movement->IsJumping());
    EXPECT_NEAR(Feet().y, ground, 0.01f);
}

TEST_F(MovementTest, FallingOffALedgeIsNotAJump) {
    Floor();
    Box("Ledge", {0, 1, 0}, {2, 2, 2}); // its top at 2 m, its edge at x = 1
    Place({0, 2.1f, 0}, 90);
    Steps(10);
    ASSERT_TRUE(movement->IsGrounded());
    stick->move = {0, 1};
    // Catches the player in mid-fall: enough steps to cross the 1 m to the edge and start
    // dropping, too few to reach the floor 2 m below.
    Steps(35);
    EXPECT_LT(Feet().y, 1.8f);
    EXPECT_FALSE(movement->IsGrounded());
    EXPECT_FALSE(movement->IsJumping());
    Steps(60);
    EXPECT_TRUE(movement->IsGrounded());
}

TEST_F(MovementTest, CrouchesUnderACeilingAndStandsOnlyWhereThereIsRoom) {
    Floor();
    Box("Low roof", {6, 2, 0}, {4, 1, 6}); // underside at 1.5 m from x = 4 to x = 8
    Place({0, 0.1f, 0}, 90);
    Steps(10);
    EXPECT_NEAR(cc->height, 1.8f, 1e-4f);

    // Standing, the roof stops it.
    stick->move = {0, 1};
    Walk(1);
    EXPECT_LT(Feet().x, 4.0f);

    movement->Crouch(true);
    Steps(20);
    EXPECT_TRUE(movement->IsCrouching());
    EXPECT_NEAR(cc->height, 1.2f, 1e-4f);
    // The centre is half the height, which keeps the feet in place while the body shrinks. The
    // head follows the top: 1.2 - 0.15 = 1.05, as 1.8 - 0.15 = 1.65 when standing.
    EXPECT_NEAR(cc->center.y, 0.6f, 1e-4f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.05f, 1e-4f);
    Walk(0.8f);
    // Both bounds lie well inside the roof's span of 4 to 8, so the whole body is covered when it
    // is asked to stand.
    ASSERT_GT(Feet().x, 5.0f);
    ASSERT_LT(Feet().x, 7.0f);

    // Under the roof it cannot stand up, however long the player asks.
    stick->move = {};
    movement->Crouch(false);
    Steps(50);
    EXPECT_TRUE(movement->IsCrouching());
    EXPECT_NEAR(cc->height, 1.2f, 1e-4f);
    EXPECT_FALSE(movement->HasRoomToStand());
    EXPECT_TRUE(movement->IsGrounded());

    // Out in the open it stands by itself.
    stick->move = {0, 1};
    // Crouch(false) is not called again: the request made under the roof must still hold when the
    // player comes out.
    Walk(2);
    // Past 8.4 the whole 0.4 m radius is clear of the roof, which ends at x = 8.
    EXPECT_GT(Feet().x, 8.5f);
    Steps(20);
    EXPECT_FALSE(movement->IsCrouching());
    EXPECT_NEAR(cc->height, 1.8f, 1e-4f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.65f, 1e-4f);
}

TEST_F(MovementTest, WithoutACharacterItStandsStill) {
    Floor();
    stick->SetEnabled(false);
    engine::Destroy(stick);
    Place({0, 0.1f, 0}, 0);
    Steps(30);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_NEAR(Feet().x, 0, 1e-4f);
    EXPECT_NEAR(Feet().z, 0, 1e-4f);
}

TEST_F(MovementTest, BadAuthoredValuesAreReported) {
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Broken");
    auto* m = go->AddComponent<Movement>(); // no controller beside it
    // Three steps but a single report: the missing controller must not fill the log step after
    // step.
    Steps(3);
    EXPECT_TRUE(log.Contains("no CharacterController")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("no CharacterController") != std::string::npos; }),
              1);
    log.Clear();
    // Above the standing height, so the check in Awake names the field and cuts it down to
    // heightStanding.
    m->heightCrouching = 3;
    m->Awake();
    EXPECT_TRUE(log.Contains("heightCrouching"));
    EXPECT_FLOAT_EQ(m->heightCrouching, m->heightStanding);
}

} // namespace
} // namespace kits::rig::testing
