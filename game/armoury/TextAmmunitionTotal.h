#pragma once
#include <cstdint>

#include "engine/ui/Text.h"
#include "game/armoury/HudWeaponElement.h"

namespace game {

// The magazine size of the held weapon.
class TextAmmunitionTotal : public HudWeaponElement {
public:
    std::int32_t ammunitionTotal = 0;

    void Awake() override;
    void Tick() override;

    STRIKE_REFLECT(TextAmmunitionTotal, HudWeaponElement) {}

private:
    engine::Ref<engine::Text> text_;
};

} // namespace game
