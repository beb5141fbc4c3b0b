#pragma once
#include <cstdint>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/interaction/IUniversalInteractable.h"
#include "game/player/Character.h"
#include "game/shop/WeaponData.h"
#include "kits/rig/InventoryBehaviour.h"

namespace game {

// A weapon handed to the character in a level, through the universal interactable beside it: every
// use adds the weapon again and holds the one at _weaponSlot.
class WeaponDispenser : public engine::Component, public IUniversalInteractable {
public:
    // Raised with the weapon on every use; the level's checkpoint service keeps it among the level's
    // picked-up weapons.
    static inline engine::Event<const WeaponData&> WeaponTaken;

    const WeaponData* _weapon = nullptr;
    engine::Ref<kits::rig::InventoryBehaviour> _inventroy; // the character's when unset
    engine::Ref<Character> _character;                     // the scene's when unset
    bool _tutorial = false;                                // the tutorial's dispenser holds slot 1
    std::int32_t _weaponSlot = 2;

    void Awake() override;
    void Active() override;

    STRIKE_REFLECT(WeaponDispenser, engine::Component) {
        r.Field("_weapon", &WeaponDispenser::_weapon);
        r.Field("_inventroy", &WeaponDispenser::_inventroy);
        r.Field("_character", &WeaponDispenser::_character);
        r.Field("_tutorial", &WeaponDispenser::_tutorial);
        r.Field("_weaponSlot", &WeaponDispenser::_weaponSlot);
        r.Method("Active", &WeaponDispenser::Active);
    }
};

} // namespace game
