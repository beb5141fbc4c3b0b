#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

// The HUD's frame-rate text. It hears every frame-rate report and leaves its text as authored:
// showing the rate is not part of the game.
class FPSPresenter : public engine::Component {
public:
    engine::Ref<engine::Text> _text;

    // Listener of the frame-rate report (average frames per second, render scale).
    void ChangeFPS(int averageFps, float renderScale);

    STRIKE_REFLECT(FPSPresenter, engine::Component) { r.Field("_text", &FPSPresenter::_text); }
};

} // namespace game
