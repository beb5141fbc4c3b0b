/*
 * Follows the category event to learn which socket is open and turns it with look or drag input.
 */
#include "game/armoury/WeaponView3D.h"

#include <algorithm>

#include "game/armoury/WeaponShopBrowser.h"

namespace game {

void WeaponView3D::Awake() { WeaponShopBrowser::SelectCategory.Add(this, &WeaponView3D::OnSelectCategory); }

void WeaponView3D::OnSelectCategory(engine::Transform* socket, const WeaponDataContainer*, game::SelectCategory*) {
    // The old socket is restored before the new rotation is saved, so choosing the same socket
    // again saves its unturned pose.
    if (engine::Transform* turned = _currentObject.get()) turned->SetRotation(_defaultRotation);
    _currentObject = socket;
    if (socket) _defaultRotation = socket->rotation();
}

void WeaponView3D::OnLook(engine::Vector2 input) {
    engine::Transform* socket = _currentObject.get();
    if (!socket) return;
    socket->Rotate(engine::Vector3{0, -std::clamp(input.x, -1.0f, 1.0f) * RotationSpeed, 0}, engine::Space::World);
}

// With the default settings a 2 pixel drag is 0.5 units, a turn of -0.5 degrees. A scale of zero
// or less disables dragging and avoids the division.
void WeaponView3D::OnDrag(const engine::PointerEventData& eventData) {
    if (dragPixelsPerUnit <= 0) return;
    OnLook(eventData.delta * (1.0f / dragPixelsPerUnit));
}

} // namespace game
