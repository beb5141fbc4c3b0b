/*
 * Locks and hides the cursor for mouse look and hands out the input system's mouse delta for the
 * frame.
 */
#include "game/ui/CameraMoveDesktop.h"

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"

namespace game {

void CameraMoveDesktop::SetInputType() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}

void CameraMoveDesktop::CameraMoving(float& mouseX, float& mouseY) {
    const engine::InputSystem* input = engine::InputSystem::current();
    // Both outputs are written even without an input system, then as 0.
    const engine::Vector2 delta = input ? input->mouseDelta() : engine::Vector2{};
    mouseX = delta.x;
    mouseY = delta.y;
}

} // namespace game
