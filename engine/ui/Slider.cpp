/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Setters,
 * including those driven by the pointer, end in Set, which cleans the value, stores it, updates
 * the visuals and then notifies. Pointer input travels the opposite way to the visuals: a screen
 * point becomes a fraction of the track, then a value.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Sanitize(float v) const {
    // The bounds are sorted first because std::clamp needs low not above high, so a range authored
    // backwards is accepted.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return; // a NaN would never compare equal again
    v = Sanitize(v);
    // Compared after sanitizing, so dragging within one whole-number step neither notifies nor
    // touches the anchors.
    if (v == value_) return;
    // Stored before listeners run, so one that sets the same value again returns at the check
    // above.
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::OnEnable() {
    // Authored values may lie outside the authored range; bring them in without telling anyone.
    value_ = std::isfinite(value_) ? Sanitize(value_) : Sanitize(minValue);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, growing from the opposite
        // end.
        fill->anchorMin[axis] = reversed ? 1 - n : 0;
        fill->anchorMax[axis] = reversed ? 1 : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The fill's or the handle's parent is the track the value runs along.
    const GameObject* track = gameObject();
    // The parent is measured because the fill's own rectangle changes with the value.
    if (RectTransform* fill = fillRect.get(); fill && fill->transform()->parent())
        track = fill->transform()->parent()->gameObject();
    else if (RectTransform* handle = handleRect.get(); handle && handle->transform()->parent())
        track = handle->transform()->parent()->gameObject();
    const RectPose pose = RectTransform::PoseOf(*track);
    Vector2 local;
    if (!pose.ScreenToLocal(screen, local)) return;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const float size = axis == 0 ? pose.rect.width : pose.rect.height;
    if (size <= 0) return;
    // Local points are relative to the pivot, so the near edge is subtracted. On a track 200 wide
    // with a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    float n = ((axis == 0 ? local.x - pose.rect.xMin() : local.y - pose.rect.yMin())) / size;
    n = Mathf::Clamp01(n);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    NotePress();
    SetFromPointer(e.position);
}

// Not gated on IsInteractable, so a press counted before the slider was disabled for input is
// still released.
void Slider::OnPointerUp(const PointerEventData&) { NoteRelease(); }

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace engine
