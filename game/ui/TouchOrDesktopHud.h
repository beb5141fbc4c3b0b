#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// A level carries both the touch and the desktop HUD: on Awake this shows the one made for the
// run (the touch HUD in a touch run, the desktop HUD otherwise) and hides the other.
class TouchOrDesktopHud : public engine::Component {
public:
    engine::Ref<engine::GameObject> touchHud;
    engine::Ref<engine::GameObject> desktopHud;

    void Awake() override;
    static bool TouchRun();

    STRIKE_REFLECT(TouchOrDesktopHud, engine::Component) {
        r.Field("touchHud", &TouchOrDesktopHud::touchHud);
        r.Field("desktopHud", &TouchOrDesktopHud::desktopHud);
    }
};

} // namespace game
