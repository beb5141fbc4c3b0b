/*
 * Switches the end camera and the spectator HUD on together, then turns the camera to its target
 * in each late update.
 */
#include "game/tutorial/EndCamera.h"

#include "engine/core/Transform.h"
#include "game/interaction/GameModeUIChanger.h"

namespace game {

void EndCamera::OnEnable() {
    if (engine::Camera* camera = _endCamera.get()) camera->gameObject()->SetActive(true);
    if (GameModeUIChanger* hud = GameModeUIChanger::Instance())
        hud->ChangeState(GameModeUIChanger::UIViewType::spectator);
}

void EndCamera::LateUpdate() {
    engine::Camera* camera = _endCamera.get();
    engine::GameObject* target = _lookObj.get();
    if (!camera || !target) return;
    engine::Transform* view = camera->transform();
    // The camera's own up is passed, so a tilt it already has is kept.
    view->LookAt(target->transform()->position(), view->up());
}

} // namespace game
