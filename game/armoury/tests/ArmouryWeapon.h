#pragma once
// A weapon object built in code as the content authors one: a built-in sight and lists of scopes,
// muzzles, lasers, grips and magazines, each item a child object with its own HUD sprite and, from
// index 1 on, a price tag.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"
#include "game/armoury/WeaponAttachmentManager.h"
#include "game/shop/Price.h"
#include "kits/rig/Grip.h"
#include "kits/rig/Laser.h"
#include "kits/rig/Magazine.h"
#include "kits/rig/Muzzle.h"
#include "kits/rig/Scope.h"
#include "kits/rig/Weapon.h"

namespace game::test {

struct AttachmentCounts {
    int scopes = 2;
    int muzzles = 2;
    int lasers = 2;
    int grips = 2;
    int magazines = 1;
    bool builtInSight = true;
};

// Sprites that tell the HUD images apart.
struct AttachmentSprites {
    std::unique_ptr<engine::Sprite> body = engine::Sprite::CreateSolid(4, 2, engine::Color::white());
    std::unique_ptr<engine::Sprite> sight = engine::Sprite::CreateSolid(1, 1, engine::Color::red());
    std::vector<std::unique_ptr<engine::Sprite>> items;
    const engine::Sprite* Make() {
        items.push_back(engine::Sprite::CreateSolid(2, 2, engine::Color::gray()));
        return items.back().get();
    }
};

template <class T>
T* AddItem(engine::GameObject* weapon, const std::string& name, int index, AttachmentSprites& sprites) {
    engine::GameObject* go = engine::GameObject::Create(name + std::to_string(index), weapon->transform());
    T* item = go->AddComponent<T>();
    item->sprite = sprites.Make();
    if (index > 0) go->AddComponent<Price>()->_price = 100 * index;
    return item;
}

// The weapon with every random flag off, as the game's weapons are authored.
inline WeaponAttachmentManager* BuildWeapon(engine::Transform* parent, const AttachmentCounts& n,
                                            AttachmentSprites& sprites, const char* name = "Weapon") {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* weapon = go->AddComponent<kits::rig::Weapon>();
    weapon->spriteBody = sprites.body.get();
    auto* m = go->AddComponent<WeaponAttachmentManager>();
    weapon->attachmentManager = m; // woke before the manager was added
    m->scopeIndexRandom = m->muzzleIndexRandom = m->laserIndexRandom = m->gripIndexRandom = false;
    m->magazineIndexRandom = false;
    if (n.builtInSight) {
        auto* sight = engine::GameObject::Create("Sight", go->transform())->AddComponent<kits::rig::Scope>();
        sight->sprite = sprites.sight.get();
        m->scopeDefaultBehaviour = sight;
    }
    for (int i = 0; i < n.scopes; ++i) m->scopeArray.emplace_back(AddItem<kits::rig::Scope>(go, "Scope", i, sprites));
    for (int i = 0; i < n.muzzles; ++i)
        m->muzzleArray.emplace_back(AddItem<kits::rig::Muzzle>(go, "Muzzle", i, sprites));
    for (int i = 0; i < n.lasers; ++i) m->laserArray.emplace_back(AddItem<kits::rig::Laser>(go, "Laser", i, sprites));
    for (int i = 0; i < n.grips; ++i) m->gripArray.emplace_back(AddItem<kits::rig::Grip>(go, "Grip", i, sprites));
    for (int i = 0; i < n.magazines; ++i) {
        auto* mag = AddItem<kits::rig::Magazine>(go, "Magazine", i, sprites);
        mag->ammunitionTotal = 30;
        m->magazineArray.emplace_back(mag);
    }
    m->Init();
    return m;
}

// Active items of a list, by index.
template <class T>
std::vector<int> Shown(const std::vector<engine::Ref<T>>& list) {
    std::vector<int> shown;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->gameObject()->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

} // namespace game::test
