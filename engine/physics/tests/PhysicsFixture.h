/*
 * Shared ground for the physics tests: a fixture that owns a headless world with a simulation
 * attached, builders that place simple shapes in it, and a component that records contact
 * callbacks. A test builds its scene, advances it with Steps or Seconds where needed, then queries
 * Physics or reads the entries of a ContactLog added to an object. Physics settings and layer
 * names are global state, so the fixture resets them when a test ends.
 */
#pragma once
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// A headless world with a running simulation; settings restored around each test.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Physics::ResetSettings(); }
    ~PhysicsTest() override {
        Physics::ResetSettings();
        LayerMask::ResetLayerNames();
    }

    // Runs whole physics steps (one frame each).
    void Steps(int n) { w.RunFrames(n, Time::fixedDeltaTime()); }
    // Adding 0.5 before the cast rounds to the nearest whole step: with a step of 0.02, a quotient
    // of 49.99 gives 50 steps instead of 49.
    void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime() + 0.5f)); }

    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // The box is 1 thick and centred on its position, so the centre goes half a unit below the
    // wanted surface: top 0 puts it at y = -0.5.
    GameObject* Floor(float top = 0, float half = 50) {
        return Box("Floor", {0, top - 0.5f, 0}, {2 * half, 1, 2 * half});
    }
    GameObject* Ball(const std::string& name, Vector3 position, float radius, float mass = 1) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }

    HeadlessWorld w;
    // Must stay declared after w: it is built from w's world, and reverse destruction ends the
    // simulation before that world.
    PhysicsWorld physics{w.world()};
};

// Records the contact callbacks its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        std::string what;  // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
        std::string other; // the other collider's object
        std::vector<ContactPoint> contacts;
        Vector3 relativeVelocity;
        Rigidbody* rigidbody = nullptr;
        GameObject* gameObject = nullptr;
    };
    std::vector<Entry> entries;

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries) n += e.what == what;
        return n;
    }
    // The pointer leads into entries, so a callback that appends later can invalidate it. Null
    // means nothing matched.
    const Entry* First(const std::string& what) const {
        for (const auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }

private:
    // Trigger callbacks carry no contact data, so contacts stay empty and both pointers keep their
    // null defaults.
    void Note(const char* what, const Collider& other) {
        entries.push_back({what, other.gameObject()->name(), {}, {}});
    }
    void Note(const char* what, const Collision& c) {
        entries.push_back({what,
                           c.collider->gameObject()->name(),
                           {c.contacts.begin(), c.contacts.end()},
                           c.relativeVelocity,
                           c.rigidbody,
                           c.gameObject});
    }
};

} // namespace engine::testing
