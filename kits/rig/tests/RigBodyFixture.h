#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/rig/testing/StandInCharacter.h"

#include <gtest/gtest.h>

#include <string>

namespace kits::rig::testing {

// The input side of a character: what a player holds on the stick (move) and whether they run.
using StickCharacter = StandInCharacter;

// A headless world with running physics and audio (on the null device).
class RigWorldTest : public ::testing::Test {
protected:
    RigWorldTest() {
        engine::Physics::ResetSettings();
        engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
    }
    ~RigWorldTest() override { engine::Physics::ResetSettings(); }

    // Whole physics steps, one a frame.
    void Steps(int n) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }
    void Seconds(float s) { Steps(static_cast<int>(s / engine::Time::fixedDeltaTime() + 0.5f)); }

    engine::GameObject* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    engine::GameObject* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {100, 1, 100}); }

    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::AudioEngine audio{w.world()};
};

} // namespace kits::rig::testing
