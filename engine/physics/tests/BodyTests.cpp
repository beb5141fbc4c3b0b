/*
 * Tests how rigid bodies move, collide, rest and survive being switched off, moved or destroyed.
 * Most tests build a small scene with the fixture's helpers, run a number of fixed steps of 0.02 s
 * and compare the result with a value worked out by hand. Cases that differ only in settings share
 * one parameterised body. The determinism and world lifetime tests create their own HeadlessWorld
 * and PhysicsWorld instead, because they need control over when the simulation begins and ends.
 */
#include "engine/physics/tests/PhysicsFixture.h"

#include <cmath>

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

// One run of the bullet test. stopped is the expected outcome, and it also selects which group of
// checks applies.
struct BulletCase {
    const char* label;
    CollisionDetectionMode mode;
    bool wallIgnored;
    bool stopped;
};

class BulletTest : public PhysicsTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletTest, FastSmallSphereAgainstAThinWall) {
    GameObject* wall = Box("Wall", {0, 0, 10}, {4, 4, 0.1f});
    GameObject* bullet = Ball("Bullet", {0, 0, 0}, 0.01f, 0.01f);
    auto* rb = bullet->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = GetParam().mode;
    // At 400 per second the ball covers 8 units in a step, from z = 0 to 8 to 16, so a discrete
    // check at those positions does not find the 0.1 thick wall at 10.
    rb->SetVelocity({0, 0, 400});
    auto* log = bullet->AddComponent<ContactLog>();
    if (GetParam().wallIgnored)
        Physics::IgnoreCollision(bullet->GetComponent<Collider>(), wall->GetComponent<Collider>());
    Seconds(0.5f);
    const float z = bullet->transform()->position().z;
    if (GetParam().stopped) {
        // 9.95 is the wall's near face: its centre at 10 less half of its 0.1 thickness.
        EXPECT_LT(z, 9.95f);
        EXPECT_GT(z, 9.0f);
        EXPECT_LT(rb->velocity().magnitude(), 10.0f);
        ASSERT_EQ(log->Count("CollisionEnter"), 1);
        const auto* enter = log->First("CollisionEnter");
        EXPECT_EQ(enter->other, "Wall");
        ASSERT_FALSE(enter->contacts.empty());
        // The normal points from the wall back towards the bullet, against its flight along +z.
        EXPECT_LT(enter->contacts[0].normal.z, -0.99f);
        EXPECT_NEAR(enter->contacts[0].point.z, 9.95f, 0.02f);
    } else {
        // Unhindered it would cover about 200 in half a second, so passing 100 shows that the wall
        // did not hold it up.
        EXPECT_GT(z, 100.0f);
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
}

// The last case uses a continuous mode on an ignored pair: the fast-motion check must respect the
// ignore as ordinary contacts do.
INSTANTIATE_TEST_SUITE_P(
    Modes, BulletTest,
    ::testing::Values(BulletCase{"discretePassesThrough", CollisionDetectionMode::Discrete, false, false},
                      BulletCase{"continuous", CollisionDetectionMode::Continuous, false, true},
                      BulletCase{"continuousDynamic", CollisionDetectionMode::ContinuousDynamic, false, true},
                      BulletCase{"continuousSpeculative", CollisionDetectionMode::ContinuousSpeculative, false, true},
                      BulletCase{"continuousThroughAnIgnoredWall", CollisionDetectionMode::Continuous, true, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BodyTest, ThrownBoxBouncesAndComesToRest) {
    PhysicMaterial bouncy;
    bouncy.bounciness = 0.5f;
    Floor()->GetComponent<Collider>()->sharedMaterial = &bouncy;
    GameObject* box = Box("Crate", {0, 1.5f, 0}, {1, 1, 1});
    box->GetComponent<Collider>()->sharedMaterial = &bouncy;
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetVelocity({3, 2, 0});
    rb->SetAngularVelocity({1, 0, 2});
    auto* log = box->AddComponent<ContactLog>();

    bool bounced = false;
    // Ends as soon as the body sleeps, and after 500 steps (10 s) at the latest, so a body that
    // stays awake fails the check below instead of hanging the test.
    for (int i = 0; i < 500 && !rb->IsSleeping(); ++i) {
        Steps(1);
        // The throw itself already goes upwards at 2, so rising only counts as a bounce after a
        // first contact.
        if (log->Count("CollisionEnter") > 0 && rb->velocity().y > 0.5f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_GT(box->transform()->position().x, 1.0f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // Lying on a face: one of its axes points straight up.
    const Quaternion q = box->transform()->rotation();
    // Takes the largest vertical part among the three turned axes. It is 1 for a box flat on a
    // face and about 0.71 for one balanced on an edge, so it does not matter which face it landed
    // on.
    const float upright = std::max(
        {std::fabs((q * Vector3::right()).y), std::fabs((q * Vector3::up()).y), std::fabs((q * Vector3::forward()).y)});
    EXPECT_GT(upright, 0.999f);
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    bool kinematic;
    float speed; // after one step, for 10 along x on a 2 kg body
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ModesScaleByMassAndTime) {
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f, 2.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = GetParam().kinematic;
    // The force has to be kept until the step although the body has not been simulated yet.
    rb->AddForce({10, 0, 0}, GetParam().mode); // before the body's first step, like in Awake
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().speed, 1e-4f);
    Steps(1); // applied once only
    EXPECT_NEAR(rb->velocity().x, GetParam().speed, 1e-4f);
}

// Force gives 10 / 2 * 0.02 = 0.1 and acceleration 10 * 0.02 = 0.2, since mass plays no part
// there. Impulse gives 10 / 2 = 5, and a velocity change the full 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, false, 0.1f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, false, 0.2f},
                                           ForceCase{"impulse", ForceMode::Impulse, false, 5.0f},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, false, 10.0f},
                                           ForceCase{"kinematicIgnoresIt", ForceMode::Impulse, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f);
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // its right is the world's back
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    // The local x axis points along world -z after the turn, so 2 about it must appear as -2 about
    // world z. VelocityChange leaves inertia out of the result.
    rb->AddRelativeTorque({2, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    const Vector3 w = rb->angularVelocity();
    EXPECT_NEAR(w.z, -2.0f, 1e-3f);
    EXPECT_NEAR(w.x, 0.0f, 1e-3f);
    rb->AddRelativeTorque({1000, 0, 0}, ForceMode::Impulse); // capped by maxAngularVelocity
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), rb->maxAngularVelocity, 1e-3f);
}

TEST_F(BodyTest, DragSlowsMotion) {
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 5;
    rb->SetVelocity({10, 0, 0});
    Steps(1);
    // Drag takes the share drag * step off the speed: 10 * (1 - 0.1) = 9. An exponential decay
    // would give about 9.05 and fail the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 5 * 0.02f), 1e-3f);
}

TEST_F(BodyTest, KinematicCanBeSwitchedAtRunTime) {
    GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    Seconds(0.5f);
    const float y = go->transform()->position().y;
    // Half a second of free fall is roughly 1.2 units, so the ball is well below 9 by now.
    EXPECT_LT(y, 9.0f);
    rb->isKinematic = true;
    Seconds(0.5f);
    // Compared exactly on purpose: a kinematic body must not drift at all, not even by rounding.
    EXPECT_EQ(go->transform()->position().y, y);
    go->transform()->SetPosition({0, 20, 0}); // moved by code
    Steps(1);
    EXPECT_EQ(go->transform()->position().y, 20.0f);
    rb->isKinematic = false;
    Steps(1);
    // One step of gravity is -0.196. Speed kept from the first fall, or derived from the jump to
    // 20, would show up here.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f); // starts falling from rest
    Seconds(0.5f);
    EXPECT_LT(go->transform()->position().y, 19.0f);
}

TEST_F(BodyTest, CentreOfMassComesFromTheColliders) {
    GameObject* body = GameObject::Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* small = GameObject::Create("Small", body->transform());
    small->transform()->SetLocalPosition({-1, 0, 0});
    small->AddComponent<BoxCollider>();
    GameObject* big = GameObject::Create("Big", body->transform());
    big->transform()->SetLocalPosition({1, 0, 0});
    big->AddComponent<BoxCollider>()->size = {2, 2, 2}; // eight times the volume
    // With equal density the boxes weigh 1 and 8, so the centre is (-1 * 1 + 1 * 8) / 9 = 7/9. It
    // is read before any step, so the value must not depend on one having run.
    EXPECT_NEAR(rb->centerOfMass().x, 7.0f / 9.0f, 1e-4f);
    // An explicit centre replaces the computed one until ResetCenterOfMass brings that back.
    rb->SetCenterOfMass({0, 0, 0});
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-6f);
    Steps(1);
    rb->ResetCenterOfMass();
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().x, 7.0f / 9.0f, 1e-4f);
    // The body still stands at the origin unrotated, so the local and world centres are the same.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 7.0f / 9.0f, 1e-4f);
    // Pushed through its centre of mass it does not turn.
    rb->AddForce({0, 100, 0});
    // A force through the centre has no lever arm; had the simulation kept a different centre, the
    // body would start to spin.
    Steps(10);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-4f);
    EXPECT_GT(rb->velocity().y, 0.5f);
}

// Two cases move the object while it is switched off, and the Teleported and StaticMoved ones
// while it stays active.
enum class Thing { RestingBody, StaticCollider, Teleported, StaticMoved };

struct MoveCase {
    const char* label;
    Thing thing;
};

class MoveWhileOffTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveWhileOffTest, LeavesItAtTheNewPose) {
    Floor();
    GameObject* go = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    // The two static cases keep only the collider, so the same checks cover objects without a
    // Rigidbody.
    if (GetParam().thing != Thing::StaticCollider && GetParam().thing != Thing::StaticMoved)
        go->AddComponent<Rigidbody>();
    Seconds(1);
    const Vector3 there{20, 0.5f, 5};
    if (GetParam().thing == Thing::Teleported || GetParam().thing == Thing::StaticMoved) {
        go->transform()->SetPosition(there);
        Physics::SyncTransforms(); // queries see moves made by code from the next step on, or now
    } else {
        go->SetActive(false);
        Steps(1);
        // The ray ends at y = 0.5: it can reach the crate's top at 1 but not the floor at 0, so
        // any hit would be the crate left behind.
        EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));
        go->transform()->SetPosition(there);
        go->SetActive(true);
    }
    // No step runs between the move and this ray, so the new pose must already be visible to
    // queries.
    EXPECT_TRUE(Physics::Raycast({20, 5, 5}, {0, -1, 0}, 4.5f));
    Seconds(1);
    EXPECT_NEAR((go->transform()->position() - there).magnitude(), 0.0f, 0.02f);
    // The old place must be empty as well, or a stale shape would still stand there.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));
    if (auto* rb = go->GetComponent<Rigidbody>()) {
        EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Things, MoveWhileOffTest,
                         ::testing::Values(MoveCase{"restingBody", Thing::RestingBody},
                                           MoveCase{"staticCollider", Thing::StaticCollider},
                                           MoveCase{"teleportedWhileOn", Thing::Teleported},
                                           MoveCase{"staticMovedWhileOn", Thing::StaticMoved}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BodyTest, ReactivatedBodyStartsAtRest) {
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 10});
    Steps(2);
    go->SetActive(false);
    go->SetActive(true);
    Steps(2);
    // With gravity off nothing else adds speed, so whatever is left would be part of the 10 it had
    // before.
    EXPECT_LT(rb->velocity().magnitude(), 1e-6f);
}

// Throws a handful of boxes onto a floor and onto each other and reports where they end up.
std::vector<float> RunPile() {
    // Each call has a world of its own, so nothing carries over from one run to the next except
    // state kept outside it.
    HeadlessWorld w;
    PhysicsWorld physics(w.world());
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Crate");
        // Small offsets and tilts make the crates strike each other as they fall: crate 7 starts
        // at (0.6, 6.6, 0.6), turned by 49 and 91 degrees.
        go->transform()->SetPosition({float(i % 3) * 0.6f, 1.0f + float(i) * 0.8f, float(i / 3) * 0.3f});
        go->transform()->SetRotation(Quaternion::Euler(float(i) * 7, float(i) * 13, 0));
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetVelocity({float(i % 4) - 1.5f, 0, 1.0f - float(i % 3)});
        bodies.push_back(rb);
    }
    w.RunFor(3.0f);
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->transform()->position();
        const Quaternion q = rb->transform()->rotation();
        // Seven numbers per crate, 84 in all, always in order of creation so that two runs can be
        // compared place by place.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminismTest, SameInputsGiveTheSameWorld) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    // Exact equality is the point: a difference in the last bit of one number already breaks
    // determinism.
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

TEST(PhysicsWorldTest, TakesInWhatExistedBeforeIt) {
    // The objects are made before any PhysicsWorld exists, so its constructor has to find and
    // register them itself.
    HeadlessWorld w;
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0, 5});
    box->AddComponent<BoxCollider>();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})); // no simulation, no hits
    {
        PhysicsWorld physics(w.world());
        EXPECT_EQ(PhysicsWorld::current(), &physics);
        // Starts at z = -2, outside the ball at the origin, since a ray does not see a shape it
        // starts in.
        EXPECT_TRUE(Physics::Raycast({0, 0, -2}, {0, 0, 1}));
        // Both objects have a collider, but only the ball has a Rigidbody.
        EXPECT_EQ(physics.colliderCount(), 2u);
        EXPECT_EQ(physics.bodyCount(), 1u);
        w.RunFor(0.5f);
        EXPECT_LT(ball->transform()->position().y, -0.5f);
        // Half a second holds about 25 steps of 0.02 s; the bound leaves room for how frames and
        // steps line up.
        EXPECT_GT(physics.stepCount(), 20u);
    }
    // The inner scope has ended, so the destructor must have cleared the current world.
    EXPECT_EQ(PhysicsWorld::current(), nullptr);
    w.RunFrames(2); // the objects outlive the simulation unharmed
    // A collider must also be destroyable when no simulation is left to remove it from.
    Destroy(box);
    w.RunFrames(1);
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

class BodySwitchTest : public PhysicsTest {};

// Pooled objects are switched off and on many times a second: a body back from being off is the
// same body it was (its shape as it is now, at rest, seen by queries and contacts again), and one
// that is off is nowhere in the world.
TEST_F(BodySwitchTest, ABodySwitchedOffIsGoneAndComesBackAsItIsNow) {
    // The lambdas capture nothing, so they convert to plain function pointers and the cases can
    // sit in a constant table.
    struct Case {
        const char* name;
        void (*off)(GameObject&);
        void (*on)(GameObject&);
        float radiusOn; // the ball's radius once it is back
    };
    const Case cases[] = {
        {"the object", [](GameObject& go) { go.SetActive(false); }, [](GameObject& go) { go.SetActive(true); }, 0.5f},
        {"the body only", [](GameObject& go) { go.GetComponent<Rigidbody>()->SetEnabled(false); },
         [](GameObject& go) { go.GetComponent<Rigidbody>()->SetEnabled(true); }, 0.5f},
        {"the collider only", [](GameObject& go) { go.GetComponent<SphereCollider>()->SetEnabled(false); },
         [](GameObject& go) { go.GetComponent<SphereCollider>()->SetEnabled(true); }, 0.5f},
        {"the object, grown while off",
         [](GameObject& go) {
             // The radius changes while the object is inactive, so coming back has to build the
             // shape from the present value and not reuse the old one.
             go.SetActive(false);
             go.GetComponent<SphereCollider>()->radius = 1;
         },
         [](GameObject& go) { go.SetActive(true); }, 1},
    };
    Floor();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own spot on the floor, because the balls of earlier cases stay in the
        // world.
        x += 10;
        GameObject* ball = Ball("Ball", {x, 3, 0}, 0.5f);
        auto* log = ball->AddComponent<ContactLog>();
        Seconds(1.5f);
        auto* body = ball->GetComponent<Rigidbody>();
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "it fell and rests on the floor";

        c.off(*ball);
        Steps(1);
        EXPECT_FALSE(Physics::Raycast({x, 10, 0}, Vector3::down(), 9.0f)) << "no query sees it while off";
        // Moved and thrown while off: it comes back there, at rest.
        ball->transform()->SetPosition({x, 4, 0});
        // Cleared before switching on, so the count at the end covers the second landing only.
        log->entries.clear();
        c.on(*ball);
        Steps(1);
        // The length ends 0.01 below the ball's expected top. For radius 1 it is 5.01, so a ball
        // that came back with its old radius of 0.5, its top 5.5 away, would be missed. One step
        // of falling, about 0.004, fits in the margin.
        EXPECT_TRUE(Physics::Raycast({x, 10, 0}, Vector3::down(), 10 - 4 - c.radiusOn + 0.01f));
        // A single step of gravity gives about 0.2, so the limit leaves no room for speed kept
        // from before.
        EXPECT_LT(body->velocity().magnitude(), 0.5f);
        Seconds(1.5f);
        // A ball resting on the floor has its centre one radius up, which checks the size used by
        // contacts as well as by queries.
        EXPECT_NEAR(ball->transform()->position().y, c.radiusOn, 0.05f) << "it falls and lands again";
        EXPECT_EQ(log->Count("CollisionEnter"), 1) << "the landing is reported once";
    }
}

TEST_F(BodySwitchTest, DestroyingABodyWhileItIsOffLeavesNothingBehind) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Steps(2);
    ball->SetActive(false);
    Steps(1);
    // Destroyed while already switched off, so its clean-up must not count on the body still being
    // active in the world.
    Destroy(ball);
    Steps(2);
    // Dropped over the same spot: a leftover shape of the first ball would stop this one near y =
    // 1.5 or push it aside.
    GameObject* other = Ball("Other", {0, 3, 0}, 0.5f);
    Seconds(1.5f);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f) << "nothing of the first ball is in the way";
}

} // namespace
} // namespace engine::testing
