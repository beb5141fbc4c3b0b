#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "kits/rig/CharacterBehaviour.h"

namespace game {

// On the character's camera: after every frame turns the body about the vertical axis and the
// camera about its horizontal axis from the character's look input, the pitch held inside yClamp.
class CameraLook : public engine::Component {
public:
    // Lowest and highest pitch, degrees.
    engine::Vector2 yClamp{-60, 60};
    bool smooth = false;
    float interpolationSpeed = 25;
    // Look degrees per unit of input; the player's settings set it.
    float sensitivity = 1;
    engine::Ref<kits::rig::CharacterBehaviour> playerCharacter;

    // The pitch limit as the camera applies it: the quaternion scaled to w = 1 (not normalised),
    // its pitch 2·atan(x) held inside yClamp.
    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q) const;

    void Start() override;
    void LateUpdate() override;

    STRIKE_REFLECT(CameraLook, engine::Component) {
        r.Field("yClamp", &CameraLook::yClamp);
        r.Field("smooth", &CameraLook::smooth);
        r.Field("interpolationSpeed", &CameraLook::interpolationSpeed);
        r.Field("sensitivity", &CameraLook::sensitivity);
        r.Field("playerCharacter", &CameraLook::playerCharacter);
    }

private:
    engine::Quaternion rotationCharacter;
    engine::Quaternion rotationCamera;
};

} // namespace game
