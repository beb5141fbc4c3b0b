#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// Desktop mouse look: on start it holds the system cursor at the window centre, hidden, and
// CameraMoving reports the mouse movement of this frame. Both steps can be replaced by a subclass.
class CameraMoveDesktop : public engine::Component {
public:
    // Locks the cursor to the window centre and hides it.
    virtual void SetInputType();
    // This frame's mouse movement in pixels (zero without an input system).
    virtual void CameraMoving(float& mouseX, float& mouseY);

    void Start() override { SetInputType(); }

    STRIKE_REFLECT(CameraMoveDesktop, engine::Component) {}
};

} // namespace game
