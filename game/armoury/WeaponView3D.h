#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "game/armoury/SelectCategory.h"

namespace game {

// Turns the open category's display socket about the vertical axis with a drag; opening another
// category puts the turned socket back as it was.
class WeaponView3D : public engine::Component, public engine::IDragHandler {
public:
    float RotationSpeed = 1;     // degrees per unit of input per call
    float dragPixelsPerUnit = 4; // a drag across this element: pixels of pointer travel per unit of input

    void Awake() override;
    // Yaw only: input.y is ignored, input.x is held to -1..1.
    void OnLook(engine::Vector2 input);
    void OnDrag(const engine::PointerEventData& eventData) override;

    engine::Transform* CurrentObject() const { return _currentObject.get(); }

    STRIKE_REFLECT(WeaponView3D, engine::Component) {
        r.Field("RotationSpeed", &WeaponView3D::RotationSpeed);
        r.Field("dragPixelsPerUnit", &WeaponView3D::dragPixelsPerUnit);
    }

private:
    void OnSelectCategory(engine::Transform* socket, const WeaponDataContainer*, game::SelectCategory*);

    engine::Ref<engine::Transform> _currentObject;
    engine::Quaternion _defaultRotation;
};

} // namespace game
