/*
 * Checks that moving, lowering the weapon and knocking down a target make no heap allocations once
 * warmed up. One scene holds the player and the target, and the lap function drives both from its
 * frame counter alone, so each run repeats the same pattern. A first run lets whatever grows on
 * first use reach its size; the counter then watches a run twice as long.
 */
#include "engine/core/testing/AllocationCounter.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "kits/rig/LowerWeapon.h"
#include "kits/rig/Movement.h"
#include "kits/rig/Target.h"
#include "kits/rig/tests/RigBodyFixture.h"

#include <cmath>

namespace kits::rig::testing {
namespace {

// A player running laps past a wall, a low roof and a target: stick round in circles, a jump and a
// crouch every so often, the weapon lowering whenever the wall is close.
TEST_F(RigWorldTest, MovingLoweringAndTargetsAllocateNothingAfterWarmUp) {
    Floor();
    Box("Wall", {0, 1.5f, 4}, {10, 3, 1});
    Box("Low roof", {-3, 2, 0}, {2, 1, 2});
    engine::GameObject* board = Box("Board", {3, 1, 0}, {1, 1, 0.1f});
    auto* target = board->AddComponent<Target>();
    target->riseDelay = 0.3f;

    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform()->SetPosition({0, 0.1f, 0});
    auto* cc = player->AddComponent<engine::CharacterController>();
    cc->radius = 0.4f;
    auto* stick = player->AddComponent<StickCharacter>();
    auto* movement = player->AddComponent<Movement>();
    engine::GameObject* camera = engine::GameObject::Create("Camera", player->transform());
    camera->transform()->SetLocalPosition({0, 1.6f, 0});
    auto* lower = player->AddComponent<LowerWeapon>();
    lower->origin = camera->transform();

    int lowered = 0;
    auto lap = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // At 0.02 radians a step the stick turns full circle in about 314 steps. Running,
            // crouching and jumping switch at other intervals, so they meet in changing
            // combinations.
            const float a = static_cast<float>(i) * 0.02f;
            stick->move = {std::sin(a), std::cos(a)};
            stick->running = (i / 90) % 2 == 0;
            player->transform()->SetRotation(engine::Quaternion::Euler(0, static_cast<float>(i % 360), 0));
            if (i % 120 == 0) movement->Jump();
            movement->Crouch((i / 150) % 2 == 1);
            if (i % 100 == 0) target->isHit = true;
            Steps(1);
            lowered += lower->IsLowered();
        }
    };
    lap(600);
    engine::testing::AllocationScope scope;
    lap(1200);
    EXPECT_EQ(scope.count(), 0u);
    // Shows that the wall was reached; without it, a zero count would say nothing about lowering.
    EXPECT_GT(lowered, 0);
}

} // namespace
} // namespace kits::rig::testing
