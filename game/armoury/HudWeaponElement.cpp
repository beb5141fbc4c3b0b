/*
 * Finds the character once at start, then runs a subclass's Tick only while that character has an
 * inventory. Subclasses read the held weapon through Equipped and write through SetText.
 */
#include "game/armoury/HudWeaponElement.h"

#include <utility>

#include "engine/core/World.h"

namespace game {

void HudWeaponElement::Start() {
    if (!character) character = engine::FindObjectOfType<Character>();
}

void HudWeaponElement::LateUpdate() {
    if (const Character* c = character.get(); c && c->GetInventory()) Tick();
}

void HudWeaponElement::SetText(engine::Text& text, std::string value) {
    if (text.text != value) text.text = std::move(value);
}

kits::rig::WeaponBehaviour* HudWeaponElement::Equipped() const {
    const Character* c = character.get();
    kits::rig::WeaponBehaviour* weapon = c ? c->GetEquippedWeapon() : nullptr;
    // A weapon already destroyed counts as none, so callers need only a null test.
    return engine::IsAlive(weapon) ? weapon : nullptr;
}

} // namespace game
