/*
 * Scrolls by changing the content's anchoredPosition and then correcting it against the viewport.
 * Drag and wheel input both end in ScrollByPixels, which moves the content and clamps it at once.
 * LateUpdate clamps again, since layout may have resized the content, and only then places the
 * handle, which is derived from the corrected position. Comparisons are made in screen pixels, so
 * content and viewport may sit under different scales.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The move along one axis that brings [cMin, cMax] inside [vMin, vMax] (or, shorter, to the start).
float Correction(float cMin, float cMax, float vMin, float vMax, bool startIsMax) {
    // Content that fits is pinned to its start: the maximum edge vertically (top), the minimum
    // edge horizontally (left).
    if (cMax - cMin <= vMax - vMin) return startIsMax ? vMax - cMax : vMin - cMin;
    // Longer content is moved only when a gap shows. Content from -300 to 80 in a viewport from 0
    // to 100 leaves 20 uncovered at the top, so it moves by 20.
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}
} // namespace

Rect ScrollRect::ViewportRect() const {
    if (const RectTransform* v = viewport.get()) return v->screenRect();
    return RectTransform::PoseOf(*gameObject()).screenRect();
}

Vector2 ScrollRect::ParentScale() const {
    const RectTransform* c = content.get();
    const Transform* parent = c ? c->transform()->parent() : nullptr;
    const Vector2 s = parent ? RectTransform::PoseOf(*parent->gameObject()).scale : Vector2{1, 1};
    // A scale near zero becomes 1 because MoveContent divides by it; the sign of other scales is
    // kept, so mirrored parents still move the right way.
    return {std::fabs(s.x) > 1e-6f ? s.x : 1.0f, std::fabs(s.y) > 1e-6f ? s.y : 1.0f};
}

void ScrollRect::MoveContent(Vector2 pixels) {
    RectTransform* c = content.get();
    // A non-finite distance is dropped, as adding it would leave anchoredPosition non-finite from
    // then on.
    if (!c || (pixels.x == 0 && pixels.y == 0) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    const Vector2 s = ParentScale();
    c->anchoredPosition.x += pixels.x / s.x;
    c->anchoredPosition.y += pixels.y / s.y;
}

void ScrollRect::Clamp() {
    const RectTransform* c = content.get();
    if (!c) return;
    const Rect cr = c->screenRect(), vr = ViewportRect();
    Vector2 fix;
    if (horizontal) fix.x = Correction(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), false);
    if (vertical) fix.y = Correction(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), true);
    MoveContent(fix);
}

void ScrollRect::ScrollByPixels(Vector2 pixels) {
    MoveContent({horizontal ? pixels.x : 0.0f, vertical ? pixels.y : 0.0f});
    Clamp();
}

Vector2 ScrollRect::ScrollRange() const {
    const RectTransform* c = content.get();
    if (!c) return {};
    const Rect cr = c->screenRect(), vr = ViewportRect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::NormalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return {};
    const Rect cr = c->screenRect(), vr = ViewportRect();
    const Vector2 range = ScrollRange();
    // The horizontal position is measured between left edges and the vertical one between top
    // edges, so both grow as the content moves away from its start.
    return {range.x > 0 ? std::clamp((vr.xMin() - cr.xMin()) / range.x, 0.0f, 1.0f) : 0.0f,
            range.y > 0 ? std::clamp((cr.yMax() - vr.yMax()) / range.y, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    if (auto* layout = c->gameObject()->GetComponent<VerticalLayoutGroup>(); layout && layout->isActiveAndEnabled())
        layout->Arrange();
    Clamp();
    UpdateHandle();
}

void ScrollRect::UpdateHandle() {
    RectTransform* handle = verticalHandle.get();
    const RectTransform* c = content.get();
    if (!handle || !c) return;
    const float contentHeight = c->screenRect().height;
    const float range = ScrollRange().y;
    // An overflow of half a pixel or less counts as fitting. The height test also protects the
    // division below.
    const bool scrolls = range > 0.5f && contentHeight > 0;
    if (handle->gameObject()->activeSelf() != scrolls) handle->gameObject()->SetActive(scrolls);
    if (!scrolls) return;
    const float visible = 1 - range / contentHeight;
    // Content 400 high in a viewport of 100 has a range of 300 and shows 0.25 of itself. Halfway
    // through, top is 1 - 0.5 * 0.75 = 0.625, so the handle spans 0.375 to 0.625.
    const float top = 1 - NormalizedPosition().y * (1 - visible);
    handle->anchorMin.y = top - visible;
    handle->anchorMax.y = top;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    // The content follows the pointer.
    ScrollByPixels(eventData.delta);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    // A tick away from the user brings the start of the list nearer: the content moves down.
    const Canvas* canvas = content ? content->canvas() : nullptr;
    // Sensitivity is in canvas units while ScrollByPixels takes pixels: one tick at sensitivity 60
    // and scale factor 2 moves the content 120 pixels.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    ScrollByPixels(
        {-eventData.scrollDelta.x * scrollSensitivity * scale, -eventData.scrollDelta.y * scrollSensitivity * scale});
}

} // namespace engine
