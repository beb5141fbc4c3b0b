#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

// A delayed camera swap for authored scenes: SwapView waits _seconds, then hides the current
// camera's object and shows the new one's. Each call starts its own wait.
class ViewChange : public engine::Component {
public:
    engine::Ref<engine::Camera> _currentCamera;
    engine::Ref<engine::Camera> _newCamera;
    float _seconds = 0;

    void SwapView();
    void Awake() override;

    STRIKE_REFLECT(ViewChange, engine::Component) {
        r.Field("_currentCamera", &ViewChange::_currentCamera);
        r.Field("_newCamera", &ViewChange::_newCamera);
        r.Field("_seconds", &ViewChange::_seconds);
        r.Method("SwapView", &ViewChange::SwapView);
    }

private:
    engine::Routine Swap();
};

} // namespace game
