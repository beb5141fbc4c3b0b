#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// The invisible look area of the touch HUD. Every frame it raises OnLook with the finger's movement
// since the previous frame, in screen pixels times the frame time, or (0, 0) with no finger on it.
// Only the first finger that touched the pad drives it; others are ignored until it lifts.
class TouchLookPad : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    engine::AuthoredEvent<engine::Vector2> OnLook;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override { Lift(eventData.pointerId); }
    void OnEndDrag(const engine::PointerEventData& eventData) override { Lift(eventData.pointerId); }
    void Update() override;
    // A hidden pad hears no pointer-up: the finger on it is let go.
    void OnDisable() override { touched_ = false; }

    bool IsTouched() const { return touched_; }
    int DrivingPointer() const { return pointerId_; }

    STRIKE_REFLECT(TouchLookPad, engine::Component) { r.Field("OnLook", &TouchLookPad::OnLook); }

private:
    void Lift(int pointerId);

    bool touched_ = false;
    int pointerId_ = 0;
    engine::Vector2 fingerPosition_;
    engine::Vector2 positionLastFrame_;
};

} // namespace game
