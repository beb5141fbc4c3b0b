#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// Caps the frame rate at 60 and keeps its object across scene loads.
class FPSControl : public engine::Component {
public:
    void Awake() override;
    STRIKE_REFLECT(FPSControl, engine::Component) {}
};

} // namespace game
