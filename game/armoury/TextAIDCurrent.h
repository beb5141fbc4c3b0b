#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/armoury/HudWeaponElement.h"

namespace game {

// The profile's count of aid packs of the current type: white, or emptyColor when none are left.
class TextAIDCurrent : public HudWeaponElement {
public:
    engine::Color emptyColor = engine::Color::red();
    std::int32_t current = 0;

    void Awake() override;
    void Tick() override;

    STRIKE_REFLECT(TextAIDCurrent, HudWeaponElement) { r.Field("emptyColor", &TextAIDCurrent::emptyColor); }

private:
    engine::Ref<engine::Text> text_;
};

} // namespace game
