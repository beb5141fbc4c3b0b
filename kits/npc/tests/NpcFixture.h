/*
 * Sets up small scenes without a display for testing enemy agents and the hits they deal and take.
 * A test derives from NpcWorldTest, builds what it needs with the scene helpers, then moves time
 * on in fixed steps. The helpers hand back plain pointers to components on objects they create by
 * name and tag, so a test can adjust fields before the first step runs. Nothing is built up front:
 * the yard, the navigation surface, enemies and the player exist only once asked for.
 */
#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/npc/DamageArea.h"
#include "kits/npc/EnemyAgent.h"
#include "kits/npc/NavMeshSurface.h"
#include "kits/rig/Damageable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kits::npc::testing {

// Stands in for the player's damage entry: remembers every hit.
class DamageLog : public engine::Component, public rig::Damageable {
public:
    std::vector<rig::DamageHit> hits;
    void TakeDamage(const rig::DamageHit& hit) override { hits.push_back(hit); }
};

// A 30 x 30 m yard: a wall across the middle with a gap at its east end, and a closed pen in the
// north-west corner whose inside cannot be reached.
class NpcWorldTest : public ::testing::Test {
protected:
    // The physics settings are shared by the whole process, so they are reset on both sides of a
    // test to keep one test's changes out of the next. The members below are already built when
    // this body runs.
    NpcWorldTest() { engine::Physics::ResetSettings(); }
    ~NpcWorldTest() override { engine::Physics::ResetSettings(); }

    void Steps(int n) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }
    // Adding 0.5 rounds to the nearest step; plain truncation could lose one when the division
    // lands just under a whole number. With a step of 0.02, half a second gives 25 steps.
    void Seconds(float s) { Steps(static_cast<int>(s / engine::Time::fixedDeltaTime() + 0.5f)); }

    engine::GameObject* Box(const std::string& name, engine::Vector3 centre, engine::Vector3 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    void Yard() {
        // The top face lies at y = 0, so a position with y = 0 is on the ground.
        Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        Box("Wall", {-3, 1.5f, 0}, {24, 3, 0.4f}); // x from -15 to 9: the gap is x 9..15
        Box("PenN", {-10, 1.5f, 14}, {6, 3, 0.4f});
        Box("PenS", {-10, 1.5f, 8}, {6, 3, 0.4f});
        // The side walls are 6.4 long, z 7.8 to 14.2, to reach the outer faces of the north and
        // south walls and leave no gap at the corners.
        Box("PenW", {-13, 1.5f, 11}, {0.4f, 3, 6.4f});
        Box("PenE", {-7, 1.5f, 11}, {0.4f, 3, 6.4f});
    }
    NavMeshSurface* Surface() {
        surface = engine::GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        return surface;
    }
    EnemyAgent* Agent(engine::Vector3 at, engine::Vector3 facing = {0, 0, 1}) {
        engine::GameObject* go = engine::GameObject::Create("Enemy");
        go->SetTag("AI");
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::LookRotation(facing));
        // Added while the object has no children yet; Body and Head come after it.
        auto* agent = go->AddComponent<EnemyAgent>();
        engine::GameObject* body = engine::GameObject::Create("Body", go->transform());
        body->SetTag("AI");
        body->transform()->SetLocalPosition({0, 1, 0});
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        body->AddComponent<DamageArea>();
        engine::GameObject* head = engine::GameObject::Create("Head", go->transform());
        head->SetTag("AI");
        head->transform()->SetLocalPosition({0, 1.65f, 0});
        head->AddComponent<engine::BoxCollider>()->size = {0.25f, 0.25f, 0.25f};
        auto* area = head->AddComponent<DamageArea>();
        // Only the head sets these, so a test can tell a head hit from a body hit by its amount
        // and flag.
        area->damageMultiplier = 3;
        area->critical = true;
        return agent;
    }
    DamageLog* Player(engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        // Half the height, so the capsule stands on `at` instead of being sunk into it.
        capsule->center = {0, 0.9f, 0};
        return go->AddComponent<DamageLog>();
    }

    // Must stay declared before physics and audio, which are built from its world and destroyed
    // before it.
    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::AudioEngine audio{w.world()};
    NavMeshSurface* surface = nullptr;
};

} // namespace kits::npc::testing
