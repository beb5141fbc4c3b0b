/*
 * Shows the held weapon's remaining cartridges each frame and, when updateColor is set, blends the
 * text between emptyColor and white.
 */
#include "game/armoury/TextAmmunitionCurrent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/ui/IntExtension.h"

namespace game {

void TextAmmunitionCurrent::Awake() { text_ = GetComponent<engine::Text>(); }

// With emptySpeed 1.5 and a magazine of 30, 20 cartridges give t = 1 and plain white, 10 give 0.5,
// halfway to white, and 0 gives emptyColor itself. The clamp keeps a fuller magazine from
// overshooting white.
engine::Color TextAmmunitionCurrent::ColorFor(int left, float magazine) const {
    // An empty magazine size counts as empty, not as a division by zero.
    const float t = magazine > 0 ? std::clamp(static_cast<float>(left) / magazine * emptySpeed, 0.0f, 1.0f) : 0.0f;
    const engine::Color white = engine::Color::white();
    return {emptyColor.r + (white.r - emptyColor.r) * t, emptyColor.g + (white.g - emptyColor.g) * t,
            emptyColor.b + (white.b - emptyColor.b) * t, emptyColor.a + (white.a - emptyColor.a) * t};
}

void TextAmmunitionCurrent::Tick() {
    const kits::rig::WeaponBehaviour* weapon = Equipped();
    engine::Text* text = text_.get();
    // With no weapon held, the last number and colour stay on the text.
    if (!weapon || !text) return;
    current = weapon->GetAmmunitionCurrent();
    total = static_cast<float>(weapon->GetAmmunitionTotal());
    SetText(*text, IntExtension::NonAllocString(current));
    if (updateColor) text->color = ColorFor(current, total);
}

} // namespace game
