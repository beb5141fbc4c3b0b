#pragma once
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/player/Character.h"

namespace game {

// A HUD element that follows the character's weapons: Tick runs every frame while the character
// has an inventory.
class HudWeaponElement : public engine::Component {
public:
    engine::Ref<Character> character; // the scene's character when unset

    virtual void Tick() = 0;

    void Start() override;
    void LateUpdate() override;

    STRIKE_REFLECT(HudWeaponElement, engine::Component) { r.Field("character", &HudWeaponElement::character); }

protected:
    // Rewrites the text only when it changes: an unchanged count costs nothing.
    static void SetText(engine::Text& text, std::string value);
    // The weapon held now; null while nothing is.
    kits::rig::WeaponBehaviour* Equipped() const;
};

} // namespace game
