#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/core/Pool.h"

#include <memory>
#include <vector>

namespace game::testing {

// A pooled scene component; the pool's callbacks switch its object on and off, as the game's pools do.
struct Pooled : engine::Component {
    int activations = 0;
    int deactivations = 0;
};

// A world with a pool of Pooled made by `Create` (each item an inactive object of the scene).
class PoolFixture {
public:
    explicit PoolFixture(int preload) {
        pool = std::make_unique<Pool<Pooled>>(
            [this] {
                ++created;
                engine::GameObject* go = engine::GameObject::Create("Item" + std::to_string(created));
                go->SetActive(false);
                return go->AddComponent<Pooled>();
            },
            [](Pooled* p) {
                ++p->activations;
                p->gameObject()->SetActive(true);
            },
            [](Pooled* p) {
                ++p->deactivations;
                p->gameObject()->SetActive(false);
            },
            preload);
    }

    engine::testing::HeadlessWorld world;
    int created = 0;
    std::unique_ptr<Pool<Pooled>> pool;
};

} // namespace game::testing
