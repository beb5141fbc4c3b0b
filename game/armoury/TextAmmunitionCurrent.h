#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/armoury/HudWeaponElement.h"

namespace game {

// The cartridges left in the held weapon's magazine, turning from white to red as it empties.
class TextAmmunitionCurrent : public HudWeaponElement {
public:
    bool updateColor = true;
    float emptySpeed = 1.5f; // how early the colour starts to change: white from 1/emptySpeed full
    engine::Color emptyColor = engine::Color::red();
    std::int32_t current = 0;
    float total = 0;

    // The colour shown with current of total cartridges left.
    engine::Color ColorFor(int left, float magazine) const;

    void Awake() override;
    void Tick() override;

    STRIKE_REFLECT(TextAmmunitionCurrent, HudWeaponElement) {
        r.Field("updateColor", &TextAmmunitionCurrent::updateColor);
        r.Field("emptySpeed", &TextAmmunitionCurrent::emptySpeed);
        r.Field("emptyColor", &TextAmmunitionCurrent::emptyColor);
    }

private:
    engine::Ref<engine::Text> text_;
};

} // namespace game
