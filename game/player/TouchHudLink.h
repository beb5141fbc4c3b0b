#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class Character;

// On the touch HUD's root: a template copy cannot point at the scene's player, so at start it finds
// the scene's Character (unless one is set) and lets the HUD's buttons drive its touch entries.
class TouchHudLink : public engine::Component {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::Button> aimButton;
    engine::Ref<engine::Button> reloadButton;
    engine::Ref<engine::Button> grenadeButton;
    engine::Ref<engine::Button> aidPackButton;
    engine::Ref<engine::Button> nextWeaponButton;
    engine::Ref<engine::Button> jumpButton;

    void Start() override;
    void OnDestroy() override;

    STRIKE_REFLECT(TouchHudLink, engine::Component) {
        r.Field("character", &TouchHudLink::character);
        r.Field("aimButton", &TouchHudLink::aimButton);
        r.Field("reloadButton", &TouchHudLink::reloadButton);
        r.Field("grenadeButton", &TouchHudLink::grenadeButton);
        r.Field("aidPackButton", &TouchHudLink::aidPackButton);
        r.Field("nextWeaponButton", &TouchHudLink::nextWeaponButton);
        r.Field("jumpButton", &TouchHudLink::jumpButton);
    }

private:
    void Each(bool on);
};

} // namespace game
