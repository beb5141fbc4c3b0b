#include "engine/physics/Rigidbody.h"
#include "game/player/KillArea.h"
#include "game/player/tests/HealthFixture.h"

namespace game::test {
namespace {

// Spent casings and grenades fall into pits too; only the player entering is hurt.
TEST_F(HealthTest, AKillAreaIgnoresWhatIsNotThePlayer) {
    engine::GameObject* pit = TriggerBox("Pit", {0, 1, 10}, {4, 2, 4});
    KillArea* area = pit->AddComponent<KillArea>();
    area->_player = damage;
    Begin();
    struct Faller {
        const char* name;
        engine::Transform* parent;
    };
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    const Faller fallers[] = {{"a casing", nullptr}, {"a prop held by something else", loose->transform()}};
    for (const Faller& f : fallers) {
        SCOPED_TRACE(f.name);
        engine::GameObject* body = engine::GameObject::Create("Faller", f.parent);
        body->transform()->SetPosition({0, 4, 10});
        body->AddComponent<engine::SphereCollider>()->radius = 0.05f;
        body->AddComponent<engine::Rigidbody>();
        Steps(60); // a second of falling, through the pit
        EXPECT_LT(body->transform()->position().y, 1.5f) << "it fell into the pit";
        EXPECT_EQ(health->CurrentHealth, 100);
        EXPECT_FALSE(damage->IsDead);
    }
    // A collider below the player's object counts as the player.
    engine::GameObject* limb = engine::GameObject::Create("Limb", player->transform());
    limb->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    player->transform()->SetPosition({0, 0, 10});
    Steps(2);
    EXPECT_TRUE(damage->IsDead);
}

} // namespace
} // namespace game::test
