#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <vector>

namespace engine {

// What a camera does to its viewport before drawing: the sky gradient, a solid colour, only the
// depth (draw over what earlier cameras drew), or nothing.
enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A perspective view of the scene. Enabled cameras are drawn every frame in increasing depth,
// each showing the objects whose layer is in its culling mask. Screen points are pixels of the
// window with the origin at the bottom left, whatever the render scale.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int32_t cullingMask = -1; // bit n: layer n is drawn
    Rect rect{0, 0, 1, 1};    // viewport as fractions of the screen

    // The first enabled camera tagged "MainCamera"; null if none.
    static Camera* main();
    // Enabled cameras of active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Viewport in screen pixels (rect clipped to the screen).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (int32_t(1) << layer)) != 0; }

    // GL-style matrices: view space is right-handed looking down -Z (the world's Z flipped).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Ray from the near plane through a screen point (x, y pixels; z ignored).
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector2 position) const { return ScreenPointToRay(Vector3{position.x, position.y, 0}); }
    Ray ViewportPointToRay(Vector3 position) const;
    // Screen pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 position) const;
    // (x, y) screen pixels at z world units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    // Like the screen versions with (0, 0)..(1, 1) across the viewport.
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(Camera, Component) {
        r.Field("fieldOfView", &Camera::fieldOfView);
        r.Field("nearClipPlane", &Camera::nearClipPlane);
        r.Field("farClipPlane", &Camera::farClipPlane);
        r.Field("depth", &Camera::depth);
        r.Field("clearFlags", &Camera::clearFlags);
        r.Field("backgroundColor", &Camera::backgroundColor);
        r.Field("cullingMask", &Camera::cullingMask);
        r.Field("rect", &Camera::rect);
    }

private:
    void Unlist();
    // Viewport point (0..1 across, z in world units) to a direction in camera space (+Z forward).
    Vector3 ViewportToLocal(Vector3 viewport) const;
    bool listed_ = false;
};

} // namespace engine

STRIKE_ENUM(engine::CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4});
