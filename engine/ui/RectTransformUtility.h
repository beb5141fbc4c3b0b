#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rectangles. Every canvas is a screen-space overlay, so
// screen pixels are the UI's world coordinates and the camera argument is ignored (pass null).
class RectTransformUtility {
public:
    // The screen point in the rectangle's local space (relative to its pivot, in its own units).
    // False when the rectangle is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    // The screen point on the rectangle's plane in world space (x, y, 0).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    // The reverse of ScreenPointToLocalPointInRectangle.
    static Vector2 LocalPointToScreenPoint(const RectTransform& rect, Vector2 localPoint);
    static Vector2 WorldToScreenPoint(const Camera* /*camera*/, Vector3 worldPoint) {
        return {worldPoint.x, worldPoint.y};
    }
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

} // namespace engine
