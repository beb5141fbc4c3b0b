#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/armoury/HudWeaponElement.h"

namespace game {

// The profile's count of grenades of the current type: white, or emptyColor when none are left.
class TextGrenadesCurrent : public HudWeaponElement {
public:
    engine::Color emptyColor = engine::Color::red();
    std::int32_t current = 0;

    void Awake() override;
    void Tick() override;

    STRIKE_REFLECT(TextGrenadesCurrent, HudWeaponElement) { r.Field("emptyColor", &TextGrenadesCurrent::emptyColor); }

private:
    engine::Ref<engine::Text> text_;
};

} // namespace game
