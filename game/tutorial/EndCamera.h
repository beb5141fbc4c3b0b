#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

// The camera of a sequence's end: when enabled it takes over with the HUD in the spectator view,
// and keeps looking at its target after every frame's movement.
class EndCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> _endCamera;
    engine::Ref<engine::GameObject> _lookObj;

    void OnEnable() override;
    void LateUpdate() override;

    STRIKE_REFLECT(EndCamera, engine::Component) {
        r.Field("_endCamera", &EndCamera::_endCamera);
        r.Field("_lookObj", &EndCamera::_lookObj);
    }
};

} // namespace game
