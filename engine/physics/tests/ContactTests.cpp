/*
 * Moves bodies and controllers through triggers and onto a floor, and checks which callbacks reach
 * which objects, how often and in what order. Each test builds its scene with the fixture's
 * helpers, attaches ContactLog components, advances time with Steps or Seconds and then reads the
 * logs. A log has to be attached before the steps it is meant to record. Small helper components
 * act from inside a callback, to show what happens when the receiver or the other object goes away
 * halfway through delivery. Two parameterised suites run one test body over a table: ways of
 * crossing a trigger, and ways of ignoring a collision.
 */
#include "engine/physics/tests/PhysicsFixture.h"

#include <functional>

namespace engine::testing {
namespace {

using ContactTest = PhysicsTest;

// Ways of carrying an object named "Mover" (tagged "Player") through a trigger at the origin.
enum class Carrier { DynamicBody, KinematicBody, Controller, ChildOfBody };

// One row of the table below. The label becomes the last part of the test's name, so it has to be
// unique and made of characters GoogleTest accepts there.
struct PassCase {
    const char* label;
    Carrier carrier;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// The zone spans z = -1 to 1 and the mover's radius is 0.25, so they touch from about z = -1.25 to
// 1.25. At 0.08 m a step the enter falls near step 35 and the exit near step 66.
TEST_P(TriggerPassTest, EnterAndExitOncePerPass) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();

    GameObject* mover = GameObject::Create("Mover");
    mover->SetTag("Player");
    mover->transform()->SetPosition({0, 0, -4});
    ContactLog* moverLog = mover->AddComponent<ContactLog>();
    // Stays null except in the ChildOfBody case, which is how the checks at the end know whether
    // there is a second object to ask.
    ContactLog* bodyLog = nullptr;
    std::function<void(float)> advance; // moves it by a distance along +z, once per step
    switch (GetParam().carrier) {
    case Carrier::DynamicBody: {
        mover->AddComponent<SphereCollider>()->radius = 0.25f;
        auto* rb = mover->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({0, 0, 4});
        // The velocity does the moving here. The function must still be set, because calling an
        // empty std::function throws.
        advance = [](float) {};
        break;
    }
    case Carrier::KinematicBody: {
        mover->AddComponent<SphereCollider>()->radius = 0.25f;
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        // Moves the transform before the step runs, so each step sees the new position.
        advance = [mover](float d) { mover->transform()->Translate({0, 0, d}, Space::World); };
        break;
    }
    case Carrier::Controller: {
        auto* cc = mover->AddComponent<CharacterController>();
        cc->radius = 0.25f;
        cc->height = 1;
        advance = [cc](float d) { cc->Move({0, 0, d}); };
        break;
    }
    case Carrier::ChildOfBody: {
        // The collider sits on a child of the body: both objects hear about it.
        GameObject* body = GameObject::Create("Carrier");
        // The body starts where the mover would, so the timing matches the other cases.
        body->transform()->SetPosition({0, 0, -4});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({0, 0, 4});
        bodyLog = body->AddComponent<ContactLog>();
        mover->transform()->SetParent(body->transform());
        // Puts the mover exactly on the body, however SetParent treated its earlier position.
        mover->transform()->SetLocalPosition({0, 0, 0});
        mover->AddComponent<SphereCollider>()->radius = 0.25f;
        advance = [](float) {};
        break;
    }
    }
    for (int i = 0; i < 100; ++i) { // 2 s at 4 m/s: from z = -4 to z = 4
        advance(4 * Time::fixedDeltaTime());
        Steps(1);
        // After 41 steps the mover is near z = -4 + 41 * 0.08 = -0.72, well inside the zone:
        // entered, not yet left.
        if (i == 40) {
            EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
            EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
        }
    }
    // The full way ends near z = 4. Getting past 3 shows that the trigger did not hold the mover
    // back, whichever way it was carried.
    EXPECT_GT(mover->transform()->position().z, 3.0f);
    // Exactly two entries rules out repeated enters and other recorded events. It is an ASSERT
    // because the lines after it index into the vector.
    ASSERT_EQ(zoneLog->entries.size(), 2u);
    EXPECT_EQ(zoneLog->entries[0].what, "TriggerEnter");
    EXPECT_EQ(zoneLog->entries[0].other, "Mover");
    EXPECT_EQ(zoneLog->entries[1].what, "TriggerExit");
    ASSERT_EQ(moverLog->entries.size(), 2u);
    EXPECT_EQ(moverLog->entries[0].what, "TriggerEnter");
    EXPECT_EQ(moverLog->entries[0].other, "Zone");
    EXPECT_EQ(moverLog->entries[1].what, "TriggerExit");
    if (bodyLog) {
        EXPECT_EQ(bodyLog->Count("TriggerEnter"), 1);
        EXPECT_EQ(bodyLog->Count("TriggerExit"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, TriggerPassTest,
                         ::testing::Values(PassCase{"dynamicBody", Carrier::DynamicBody},
                                           PassCase{"kinematicBody", Carrier::KinematicBody},
                                           PassCase{"controller", Carrier::Controller},
                                           PassCase{"childOfBody", Carrier::ChildOfBody}),
                         [](const auto& info) { return std::string(info.param.label); });

// Nothing here is given a Rigidbody or moved. The crate lies wholly inside the zone and the other
// zone spans x = 0.5 to 1.5, so both a solid and a trigger overlap it from the start.
TEST_F(ContactTest, StaticCollidersInsideATriggerRaiseNothing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Box("Crate", {0, 0, 0}, {1, 1, 1});
    Box("Other zone", {1, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(10);
    EXPECT_TRUE(zoneLog->entries.empty());
}

TEST_F(ContactTest, CollisionEnterCarriesContactPointAndNormal) {
    auto* floorLog = Floor()->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Seconds(3); // falls 1.5 m, then rests

    ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
    const auto* enter = ballLog->First("CollisionEnter");
    EXPECT_EQ(enter->other, "Floor");
    // Null because the floor has no body; the floor's own log names the ball's body further down.
    EXPECT_EQ(enter->rigidbody, nullptr);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(enter->contacts.empty());
    for (const ContactPoint& cp : enter->contacts) {
        EXPECT_NEAR(cp.point.y, 0.0f, 0.02f);
        EXPECT_GT(cp.normal.y, 0.99f); // away from the floor, towards the ball
        EXPECT_EQ(cp.thisCollider, ball->GetComponent<Collider>());
        EXPECT_EQ(cp.otherCollider->gameObject()->name(), "Floor");
    }
    // sqrt(2 * 9.81 * 1.5) is about 5.42 m/s. The tolerance of 0.4 is about two steps of gravity,
    // 0.196 m/s each, since the fall advances in steps.
    EXPECT_NEAR(enter->relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.4f); // the floor rises to meet it

    ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
    const auto* floorEnter = floorLog->First("CollisionEnter");
    EXPECT_EQ(floorEnter->rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_EQ(floorEnter->gameObject, ball);
    ASSERT_FALSE(floorEnter->contacts.empty());
    // The same contact seen from the floor has its normal turned round, pointing down and away
    // from the ball.
    EXPECT_LT(floorEnter->contacts[0].normal.y, -0.99f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);

    ball->transform()->SetPosition({0, 5, 0}); // lifted away by code
    // Two steps are enough to report the exit but far too few for the ball to fall back, so the
    // enter count stays at one.
    Steps(2);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit"), 1);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
}

// Counts trigger entries into a counter that outlives it.
class Heard : public Component {
public:
    // Must be set before a trigger can fire, as the callback dereferences it unchecked.
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
};

// Destroys the Heard of its object (added after it) as soon as a trigger is entered.
class Spoiler : public Component {
public:
    void OnTriggerEnter(Collider&) override { Destroy(gameObject()->GetComponent<Heard>()); }
};

// Switches the object that enters its trigger off, like a pick-up being taken.
class Taker : public Component {
public:
    int taken = 0;
    void OnTriggerEnter(Collider& other) override {
        ++taken;
        other.gameObject()->SetActive(false);
    }
};

TEST_F(ContactTest, CallbacksReachDisabledComponentsButNotDestroyedOnes) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* disabled = zone->AddComponent<ContactLog>();
    disabled->SetEnabled(false);
    // Has to be added before Heard: the test needs the destruction to happen while the same enter
    // event still has Heard left to tell.
    zone->AddComponent<Spoiler>();
    int heard = 0;
    zone->AddComponent<Heard>()->count = &heard;
    // Starts inside the zone and, without gravity, stays there, so the enter comes from an overlap
    // that exists at the first step.
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Steps(3);
    EXPECT_EQ(disabled->Count("TriggerEnter"), 1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(zone->GetComponent<Heard>(), nullptr);
}

TEST_F(ContactTest, SwitchedOffInsideATriggerMeansNoExitAndANewEnterLater) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    // Added before the log, yet the log still counts both enters: switching the other object off
    // does not cut short the zone's own callbacks.
    auto* taker = zone->AddComponent<Taker>();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(taker->taken, 1);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 0); // switched off before its side was told
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
    // The earlier overlap is forgotten, so the ball counts as entering again where it stands, and
    // Taker switches it off a second time.
    ball->SetActive(true);
    Steps(3);
    EXPECT_EQ(taker->taken, 2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
}

enum class Block { None, Pair, Layers, PairRestored, PairAcrossReactivation };

// passesThrough is the expected outcome: true when the ball should fall through the floor.
struct BlockCase {
    const char* label;
    Block block;
    bool passesThrough;
};

class IgnoreTest : public PhysicsTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(IgnoreTest, IgnoredPairsAndLayersPassThrough) {
    GameObject* floor = Floor();
    floor->SetLayer(9);
    GameObject* ball = Ball("Ball", {0, 1, 0}, 0.5f);
    ball->SetLayer(8);
    auto* a = ball->GetComponent<Collider>();
    auto* b = floor->GetComponent<Collider>();
    switch (GetParam().block) {
    case Block::None: break;
    case Block::Pair: Physics::IgnoreCollision(a, b); break;
    // Set as (9, 8) but queried below as (8, 9), which checks that the order of the layers does
    // not matter.
    case Block::Layers: Physics::IgnoreLayerCollision(9, 8); break;
    case Block::PairRestored:
        Physics::IgnoreCollision(a, b);
        Physics::IgnoreCollision(a, b, false);
        break;
    case Block::PairAcrossReactivation:
        Physics::IgnoreCollision(a, b);
        // Takes the collider out for a step and brings it back; the ignored pair has to survive
        // that.
        ball->SetActive(false);
        Steps(1);
        ball->SetActive(true);
        break;
    }
    const Block block = GetParam().block;
    // The two settings are kept apart: ignoring a pair does not show up as an ignored layer, nor
    // the other way round.
    EXPECT_EQ(Physics::GetIgnoreCollision(a, b), block == Block::Pair || block == Block::PairAcrossReactivation);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), block == Block::Layers);
    // Free fall for 1.5 s covers about 11 m, far past -3. A ball that is stopped drops only 0.5 m
    // and rests at its radius.
    Seconds(1.5f);
    if (GetParam().passesThrough) EXPECT_LT(ball->transform()->position().y, -3.0f);
    else EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // Queries see through neither.
    RaycastHit hit;
    // When the ball has fallen through, only the floor is left for the ray to hit from above.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoreTest,
                         ::testing::Values(BlockCase{"none", Block::None, false}, BlockCase{"pair", Block::Pair, true},
                                           BlockCase{"layers", Block::Layers, true},
                                           BlockCase{"pairRestored", Block::PairRestored, false},
                                           BlockCase{"pairAcrossReactivation", Block::PairAcrossReactivation, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContactTest, IgnoringAPairInContactEndsItWithoutCallbacks) {
    auto* floorLog = Floor()->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Steps(5);
    ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
    // Gives the ball an ignored pair with an unrelated collider first, so the next call adds to
    // existing pairs while the floor contact is live.
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), GameObject::Create("Probe")->AddComponent<BoxCollider>());
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), floorLog->GetComponent<Collider>());
    // A second of free fall is about 4.9 m, so the ball ends well below -1 if the contact really
    // ended.
    Seconds(1);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(floorLog->Count("CollisionExit"), 0);
}

} // namespace
} // namespace engine::testing
