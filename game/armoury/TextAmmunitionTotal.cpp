/*
 * Writes the held weapon's magazine size to the text beside it on the same object each frame,
 * leaving the last number in place while nothing is held.
 */
#include "game/armoury/TextAmmunitionTotal.h"

#include "engine/core/GameObject.h"
#include "game/ui/IntExtension.h"

namespace game {

void TextAmmunitionTotal::Awake() { text_ = GetComponent<engine::Text>(); }

void TextAmmunitionTotal::Tick() {
    const kits::rig::WeaponBehaviour* weapon = Equipped();
    engine::Text* text = text_.get();
    if (!weapon || !text) return;
    ammunitionTotal = weapon->GetAmmunitionTotal();
    SetText(*text, IntExtension::NonAllocString(ammunitionTotal));
}

} // namespace game
