/*
 * Answers point queries by building the rectangle's current pose and converting through it; the
 * camera plays no part.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
    return rect.pose().ScreenToLocal(screenPoint, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform&, Vector2 screenPoint, const Camera*,
                                                              Vector3& worldPoint) {
    // The rectangle is not consulted, so this succeeds even where the local conversion above fails
    // for a zero scale.
    worldPoint = {screenPoint.x, screenPoint.y, 0};
    return true;
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vector2 localPoint) {
    return rect.pose().LocalToScreen(localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera*) {
    // Uses the screen rectangle with its corners sorted, so mirrored rectangles work too.
    return rect.screenRect().Contains(screenPoint);
}

} // namespace engine
