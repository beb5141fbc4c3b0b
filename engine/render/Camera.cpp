/*
 * Turns a camera's transform, field of view and viewport into matrices, rays and point
 * conversions. Screen points pass through viewport space on their way to or from the world, and
 * the conversions share the clamped field of view and the aspect with the projection matrix, so a
 * picked point agrees with the drawn one. Cameras enter a shared list when enabled, and main()
 * searches that list.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {

using List = detail::EnabledList<Camera>;

namespace {
// Authored values that would make a degenerate projection are held to something drawable.
float SafeFov(float fov) { return std::clamp(std::isfinite(fov) ? fov : 60.0f, 1.0f, 179.0f); }
float SafeNear(float n) { return std::isfinite(n) && n > 0.001f ? n : 0.001f; }
// Expects n to have been through SafeNear already. Keeps the depth range from collapsing: with n =
// 0.3, a far plane of 0.2 becomes 0.301.
float SafeFar(float n, float f) { return std::isfinite(f) && f > n + 0.001f ? f : n + 0.001f; }
} // namespace

Camera::Camera() = default;
// The list holds raw pointers, so a camera must be out of it before its memory goes. After
// OnDisable this does nothing, because listed_ is already false.
Camera::~Camera() { Unlist(); }

void Camera::OnEnable() { List::Add(this, listed_); }
void Camera::OnDisable() { Unlist(); }
void Camera::Unlist() { List::Remove(this, listed_); }
const std::vector<Camera*>& Camera::allCameras() { return List::items(); }

Camera* Camera::main() {
    // The list is in enabling order, so with two tagged cameras the one enabled earlier wins,
    // whatever their depth.
    for (Camera* c : List::items())
        if (!c->IsDestroyed() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // The max turns a negative width or height into an empty rectangle instead of an inverted one.
    // A rect with x 0.5 and width 0.75 on a 1280 wide screen gives 640 to 1280.
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport reports 1, since the projection and WorldToViewportPoint divide by this
    // value.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The right-hand factor acts first: the world is moved to the camera, then turned. The
    // object's scale is left out.
    Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
    // Our +Z forward becomes GL's -Z forward.
    for (int col = 0; col < 4; ++col) view(2, col) = -view(2, col);
    return view;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float n = SafeNear(nearClipPlane);
    return Matrix4x4::Perspective(SafeFov(fieldOfView), aspect(), n, SafeFar(n, farClipPlane));
}

Vector3 Camera::ViewportToLocal(Vector3 v) const {
    const float tanHalf = std::tan(SafeFov(fieldOfView) * Mathf::Deg2Rad * 0.5f);
    // v.z scales the whole vector, so it is depth along the forward axis, not distance along the
    // ray. With a 90 degree field of view and aspect 1, (1, 0.5, 10) becomes (10, 0, 10).
    return Vector3{(v.x * 2 - 1) * tanHalf * aspect(), (v.y * 2 - 1) * tanHalf, 1} * v.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    const Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Ray Camera::ViewportPointToRay(Vector3 p) const {
    const Transform* t = transform();
    // Local z is 1 and the direction is not normalised here, so multiplying it by the near
    // distance lands on the near plane even toward the corners.
    const Vector3 dir = t->rotation() * ViewportToLocal({p.x, p.y, 1});
    return Ray(t->position() + dir * SafeNear(nearClipPlane), dir);
}

Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewportToLocal(p);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (p - t->position());
    const float tanHalf = std::tan(SafeFov(fieldOfView) * Mathf::Deg2Rad * 0.5f);
    // On the camera plane there is no projection; report the centre rather than infinities.
    if (std::fabs(local.z) < 1e-7f) return {0.5f, 0.5f, local.z};
    // Undoes ViewportToLocal: (10, 0, 10) at 90 degrees and aspect 1 gives x = 1, hence viewport
    // (1, 0.5, 10). Behind the camera local.z is negative and x and y come out mirrored, so
    // callers need to check the sign of z.
    const float x = local.x / (local.z * tanHalf * aspect());
    const float y = local.y / (local.z * tanHalf);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

} // namespace engine
