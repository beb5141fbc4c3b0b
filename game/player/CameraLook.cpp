/*
 * Turns look input into camera pitch and body yaw once per frame, after the ordinary updates.
 * Start finds the character and records the starting rotations; LateUpdate adds each frame's turn
 * to these targets, then either eases the transforms towards them or turns the transforms
 * directly.
 */
#include "game/player/CameraLook.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Quaternion CameraLook::ClampRotationAroundXAxis(engine::Quaternion q) const {
    // Dividing by w leaves x as the tangent of half the pitch. For 60 degrees, 0.5 / 0.866 =
    // 0.577, whose arctangent is 30, doubled to 60; a limit of 45 then gives x = tan(22.5) =
    // 0.414. The result is not unit length, so callers normalise it before use.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float pitch = 2.0f * engine::Mathf::Rad2Deg * std::atan(q.x);
    // std::clamp requires yClamp.x to be no greater than yClamp.y.
    pitch = std::clamp(pitch, yClamp.x, yClamp.y);
    q.x = std::tan(0.5f * engine::Mathf::Deg2Rad * pitch);
    return q;
}

void CameraLook::Start() {
    if (!playerCharacter) playerCharacter = GetComponentInParent<kits::rig::CharacterBehaviour>(true);
    if (!playerCharacter) playerCharacter = engine::FindObjectOfType<kits::rig::CharacterBehaviour>();
    if (playerCharacter) rotationCharacter = playerCharacter->transform()->localRotation();
    rotationCamera = transform()->localRotation();
}

void CameraLook::LateUpdate() {
    if (!playerCharacter) return;
    // With the cursor unlocked the input is zero, so both turns are identity, yet smoothing still
    // runs towards the last targets.
    const engine::Vector2 input =
        playerCharacter->IsCursorLocked() ? playerCharacter->GetInputLook() : engine::Vector2{};
    const float s = sensitivity;
    const engine::Quaternion yaw = engine::Quaternion::AngleAxis(input.x * s, engine::Vector3::up());
    const engine::Quaternion pitch = engine::Quaternion::AngleAxis(-input.y * s, engine::Vector3::right());
    rotationCamera = ClampRotationAroundXAxis(rotationCamera * pitch);
    rotationCharacter = rotationCharacter * yaw;
    engine::Transform* body = playerCharacter->transform();
    engine::Transform* camera = transform();
    if (smooth) {
        // The share of the remaining turn covered this frame: 0.02 s at speed 25 gives 0.5, half
        // of it.
        const float t = engine::Time::deltaTime() * interpolationSpeed;
        camera->SetLocalRotation(
            ClampRotationAroundXAxis(engine::Quaternion::Slerp(camera->localRotation(), rotationCamera.normalized(), t))
                .normalized());
        body->SetRotation(engine::Quaternion::Slerp(body->rotation(), rotationCharacter, t).normalized());
    } else {
        // Builds on the transform's present rotation, not on the stored target, so the limit is
        // applied here again.
        camera->SetLocalRotation(ClampRotationAroundXAxis(camera->localRotation() * pitch).normalized());
        body->SetRotation((body->rotation() * yaw).normalized());
    }
}

} // namespace game
