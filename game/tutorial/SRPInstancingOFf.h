#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// Takes the mesh renderer of its object out of instanced drawing: an empty property block of its own
// makes the renderer draw alone, with the material's values.
class SRPInstancingOFf : public engine::Component {
public:
    void Awake() override;

    STRIKE_REFLECT(SRPInstancingOFf, engine::Component) {}
};

} // namespace game
