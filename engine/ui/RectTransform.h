#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {

class Canvas;

// Where a UI rectangle sits on the screen. Screen pixels have their origin at the bottom left, y up;
// on a screen-space overlay canvas they are also the UI's world coordinates.
struct RectPose {
    Vector2 origin;      // screen position of the pivot
    Vector2 scale{1, 1}; // screen pixels per local unit (canvas scale times local scales)
    Rect rect;           // the rectangle in local units, relative to the pivot

    Vector2 LocalToScreen(Vector2 local) const { return origin + Vector2::Scale(local, scale); }
    // False when a zero scale makes the point unreachable.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    // The rectangle in screen pixels (min corner first, also under negative scales).
    Rect screenRect() const;
};

// The layout rectangle of a UI object, placed against its parent's rectangle. The object's Transform
// still gives the hierarchy (parent, children, sibling order = draw order) and its local scale (x, y);
// its position and rotation are not used by the UI. Canvas units are screen pixels divided by the
// canvas scale factor.
//
// The rectangle's size is parent size * (anchorMax - anchorMin) + sizeDelta; the pivot sits at
// anchoredPosition from the anchor reference point (the anchors interpolated by the pivot).
// An object without a RectTransform inside a canvas takes its parent's rectangle unchanged.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own units relative to the pivot (x = -pivot.x * width ...).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels (z = 0).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    Rect screenRect() const;
    RectPose pose() const;

    // The pivot's world (= screen) position; setting it moves anchoredPosition (the layout editor's
    // reverse placement). z is ignored.
    Vector3 position() const;
    void SetPosition(Vector3 world);

    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The root canvas this object is laid out under; null outside any canvas (then the screen at
    // scale 1 is the parent rectangle).
    Canvas* canvas() const;

    // Pose of this rectangle inside a parent's pose; localScale is the object's Transform scale.
    RectPose ChildPose(const RectPose& parent, Vector2 localScale) const;
    // Pose of any object's rectangle (pass-through for objects without a RectTransform).
    static RectPose PoseOf(const GameObject& object);

    STRIKE_REFLECT(RectTransform, Component) {
        r.Field("anchorMin", &RectTransform::anchorMin);
        r.Field("anchorMax", &RectTransform::anchorMax);
        r.Field("pivot", &RectTransform::pivot);
        r.Field("anchoredPosition", &RectTransform::anchoredPosition);
        r.Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    // Anchor reference point inside the parent rectangle, in the parent's local units.
    Vector2 AnchorReference(const Rect& parentRect) const;
};

} // namespace engine
