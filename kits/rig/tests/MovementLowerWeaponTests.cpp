/*
 * Checks when a wall ahead makes the weapon lower. Each row of the table gets its own player and
 * wall, looks at the wall, turns away and then destroys both, so no row meets the bodies of
 * another. A second test gives the component a negative distance and expects a log entry and a
 * raised weapon.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "kits/rig/LowerWeapon.h"
#include "kits/rig/tests/RigBodyFixture.h"

namespace kits::rig::testing {
namespace {

struct LowerCase {
    const char* label;
    float wallDistance; // metres in front of the camera; 0: no wall
    int wallLayer;
    bool trigger;
    bool lowered;
};

TEST_F(RigWorldTest, LowersTheWeaponNearASolidWallOnItsLayers) {
    const LowerCase cases[] = {
        {"wallClose", 0.5f, 0, false, true},
        {"wallJustInside", 0.75f, 0, false, true},
        {"wallFar", 2.0f, 0, false, false},
        {"noWall", 0, 0, false, false},
        {"wallOnIgnoredLayer", 0.5f, 9, false, false},
        {"triggerVolume", 0.5f, 0, true, false},
    };
    for (const LowerCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject* player = engine::GameObject::Create("Player");
        engine::GameObject* camera = engine::GameObject::Create("Camera", player->transform());
        camera->transform()->SetLocalPosition({0, 1.6f, 0});
        auto* lower = player->AddComponent<LowerWeapon>();
        lower->origin = camera->transform();
        lower->distance = 0.8f;
        // Clears bit 9 alone, so the wall on layer 9 is near enough to count but is passed over.
        lower->layerMask = ~(1 << 9);
        engine::GameObject* wall = nullptr;
        if (c.wallDistance > 0) {
            // The box is 1 m thick and placed by its centre, so half a metre is added to bring its
            // near face to wallDistance: 0.75 puts the centre at 1.25.
            wall = Box("Wall", {0, 1.5f, c.wallDistance + 0.5f}, {4, 3, 1}, c.wallLayer);
            wall->GetComponent<engine::BoxCollider>()->isTrigger = c.trigger;
        }
        Steps(2);
        EXPECT_EQ(lower->IsLowered(), c.lowered);
        // Turning away raises it again.
        player->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        Steps(1);
        EXPECT_FALSE(lower->IsLowered());
        engine::Destroy(player);
        if (wall) engine::Destroy(wall);
        Steps(1);
    }
}

TEST_F(RigWorldTest, ANegativeLowerDistanceIsReportedAndNeverLowers) {
    engine::LogCapture log;
    Box("Wall", {0, 0, 0.6f}, {4, 3, 1});
    engine::GameObject* go = engine::GameObject::Create("Weapon");
    // Inactive while the distance is set, so that the component wakes with -1 already in place.
    go->SetActive(false);
    auto* lower = go->AddComponent<LowerWeapon>();
    lower->distance = -1;
    go->SetActive(true);
    Steps(2);
    EXPECT_TRUE(log.Contains("distance"));
    EXPECT_FALSE(lower->IsLowered());
}

} // namespace
} // namespace kits::rig::testing
