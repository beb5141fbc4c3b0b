#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A list longer than its frame: the content rectangle moves inside the viewport rectangle, dragged
// by a pointer (a drag that starts on an entry scrolls instead of clicking it) or by the mouse
// wheel over it. The content never leaves the viewport's bounds: one shorter than the viewport
// keeps its top (left) edge at the viewport's, a longer one covers the viewport. Put a RectMask2D on
// the viewport to clip the entries. A VerticalLayoutGroup on the content is arranged before the
// bounds are taken, so a list rebuilt this frame is clamped at once.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> content;
    // Its own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units one wheel tick moves the content.
    float scrollSensitivity = 60;
    // Optional: a rectangle inside a track beside the viewport; its vertical anchors show which part
    // of the content is in view, and it is hidden while the content fits.
    Ref<RectTransform> verticalHandle;

    // Moves the content by a distance in screen pixels (y up) on the enabled axes, within bounds.
    void ScrollByPixels(Vector2 pixels);
    // Puts the content back inside the viewport's bounds.
    void Clamp();
    // How far the content can move on each axis in screen pixels (0 when it fits).
    Vector2 ScrollRange() const;
    // Where the content is within its range, 0 at the start (top, left) to 1 at the end; 0 when it fits.
    Vector2 NormalizedPosition() const;
    bool isDragging() const { return dragging_; }

    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;

    STRIKE_REFLECT(ScrollRect, Component) {
        r.Field("content", &ScrollRect::content);
        r.Field("viewport", &ScrollRect::viewport);
        r.Field("horizontal", &ScrollRect::horizontal);
        r.Field("vertical", &ScrollRect::vertical);
        r.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        r.Field("verticalHandle", &ScrollRect::verticalHandle);
    }

private:
    Rect ViewportRect() const;
    // Screen pixels per unit of the content's anchored position.
    Vector2 ParentScale() const;
    void MoveContent(Vector2 pixels);
    void UpdateHandle();
    bool dragging_ = false;
};

} // namespace engine
