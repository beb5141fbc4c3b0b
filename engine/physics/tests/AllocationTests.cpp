/*
 * Checks that a busy physics world stops allocating once it has warmed up. One scene keeps
 * collisions, triggers, character controllers, forces and queries going through small components.
 * The test first runs it long enough for lists to grow, then counts allocations over a second
 * stretch, and finally compares the components' counters to show that the work really went on
 * meanwhile.
 */
#include "engine/core/testing/AllocationCounter.h"
#include "engine/physics/tests/PhysicsFixture.h"

#include <array>
#include <cmath>

namespace engine::testing {
namespace {

struct Counter : Component {
    int triggers = 0, collisions = 0;
    void OnTriggerEnter(Collider&) override { ++triggers; }
    void OnTriggerExit(Collider&) override { ++triggers; }
    // Reading the contact count makes contact data part of what is measured; an enter without
    // contacts adds nothing.
    void OnCollisionEnter(const Collision& c) override { collisions += c.contactCount() > 0 ? 1 : 0; }
    void OnCollisionExit(const Collision&) override { ++collisions; }
};

// Walks a controller round a circle with gravity.
struct Walker : Component {
    CharacterController* cc = nullptr;
    float angle = 0;
    void FixedUpdate() override {
        angle += Time::deltaTime();
        // The steady downward part keeps the controller pressed to the floor, so its ground
        // handling runs on every step.
        cc->Move({std::cos(angle) * 0.05f, -0.2f, std::sin(angle) * 0.05f});
    }
};

// Moves a kinematic body back and forth through a trigger by code, pushing it a little too.
struct Shuttle : Component {
    float t = 0;
    void FixedUpdate() override {
        t += Time::deltaTime();
        // The x position swings between -6 and 6 through the zone at 0, giving two passes, and so
        // two enters and two exits, per swing.
        transform()->SetPosition({std::sin(t * 3) * 6, 1, -10});
    }
};

struct Pusher : Component {
    Rigidbody* rb = nullptr;
    // Slightly more than gravity: a net 0.02 * 9.81, about 0.2 upwards.
    void FixedUpdate() override { rb->AddForce({0, 9.81f * 1.02f, 0}, ForceMode::Acceleration); }
};

// Casts rays and overlaps every frame into its own buffer.
struct Looker : Component {
    std::array<Collider*, 16> buffer{};
    int hits = 0;
    void Update() override {
        RaycastHit hit;
        for (int i = 0; i < 50; ++i) {
            // Fifty steps of 0.125 reach 6.125 radians, just short of a full turn.
            const float a = float(i) * 0.125f;
            hits += Physics::Raycast({0, 1, 0}, {std::cos(a), -0.1f, std::sin(a)}, hit) ? 1 : 0;
        }
        for (int i = 0; i < 5; ++i) hits += Physics::OverlapSphereNonAlloc({float(i) * 3, 0.5f, 0}, 2, buffer);
    }
};

TEST(PhysicsAllocationTest, SteadyStateSteppingAndQueriesAllocateNothing) {
    HeadlessWorld w;
    PhysicsWorld physics(w.world());
    Physics::ResetSettings();
    auto box = [](const char* name, Vector3 p, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    };
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 100; ++i) box("Block", {float(i % 10) * 6 - 30, 1, float(i / 10) * 6 + 10}, {1, 2, 1});
    for (int i = 0; i < 20; ++i) {
        // Five columns of four crates: crate 7 starts at x = 3, y = 4.
        GameObject* crate = box("Crate", {float(i % 5) * 1.5f, 3 + float(i / 5), 20}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
    }
    PhysicMaterial rubber;
    rubber.bounciness = 1;
    // Maximum lets the ball's bounciness of 1 win over the floor's, so it goes on bouncing during
    // the measured frames.
    rubber.bounceCombine = PhysicMaterialCombine::Maximum;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({-20, 3, -20});
    ball->AddComponent<SphereCollider>()->sharedMaterial = &rubber;
    ball->AddComponent<Rigidbody>();
    auto* ballCounter = ball->AddComponent<Counter>();
    GameObject* floater = box("Floater", {20, 5, -20}, {1, 1, 1});
    floater->AddComponent<Pusher>()->rb = floater->AddComponent<Rigidbody>();

    GameObject* zone = box("Zone", {0, 1, -10}, {2, 2, 2});
    zone->GetComponent<Collider>()->isTrigger = true;
    auto* zoneCounter = zone->AddComponent<Counter>();
    GameObject* shuttle = box("Shuttle", {0, 1, -10}, {0.5f, 0.5f, 0.5f});
    shuttle->AddComponent<Rigidbody>()->isKinematic = true;
    shuttle->AddComponent<Shuttle>();
    for (int i = 0; i < 10; ++i) {
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->SetPosition({float(i) * 3 - 15, 0.1f, -30});
        auto* cc = walker->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        walker->AddComponent<Walker>()->cc = cc;
    }
    auto* looker = GameObject::Create("Looker")->AddComponent<Looker>();

    w.RunFrames(900); // crates settle, every list has its capacity
    const int triggersBefore = zoneCounter->triggers, bouncesBefore = ballCounter->collisions;
    const int hitsBefore = looker->hits;
    // Opened only after the warm-up and the baseline reads, so growth during the first frames is
    // not counted.
    AllocationScope scope;
    w.RunFrames(600);
    EXPECT_EQ(scope.count(), 0u);
    // Without these checks a scene that had gone quiet would pass with zero allocations too.
    EXPECT_GT(zoneCounter->triggers, triggersBefore + 4);
    EXPECT_GT(ballCounter->collisions, bouncesBefore + 4);
    EXPECT_GT(looker->hits, hitsBefore);
}

} // namespace
} // namespace engine::testing
