#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by code or by pressing and dragging along it.
// onValueChanged is raised only when the value actually changes. The optional fillRect and
// handleRect have their anchors moved to show the value (the fill spans up to it, the handle sits
// on it), so drawing needs nothing special.
class Slider final : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    AuthoredEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

    STRIKE_REFLECT(Slider, Selectable) {
        r.Field("minValue", &Slider::minValue);
        r.Field("maxValue", &Slider::maxValue);
        r.Field("wholeNumbers", &Slider::wholeNumbers);
        r.Field("value", &Slider::value_);
        r.Field("direction", &Slider::direction);
        r.Field("fillRect", &Slider::fillRect);
        r.Field("handleRect", &Slider::handleRect);
        r.Field("onValueChanged", &Slider::onValueChanged);
        r.Method("SetValue", &Slider::SetValue);
        r.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    }

private:
    float Sanitize(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPosition);

    float value_ = 0;
};

} // namespace engine

STRIKE_ENUM(engine::Slider::Direction, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3});
