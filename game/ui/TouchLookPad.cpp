/*
 * Pointer events only record the driving finger and its latest position; Update turns them into
 * one OnLook call per frame, however many drags came in between.
 */
#include "game/ui/TouchLookPad.h"

#include "engine/core/Time.h"

namespace game {

void TouchLookPad::OnPointerDown(const engine::PointerEventData& eventData) {
    if (touched_) return;
    touched_ = true;
    pointerId_ = eventData.pointerId;
    // Both positions start at the touch point, so a new touch reports no jump from where the
    // previous finger left.
    fingerPosition_ = positionLastFrame_ = eventData.position;
}

void TouchLookPad::OnDrag(const engine::PointerEventData& eventData) {
    if (touched_ && eventData.pointerId == pointerId_) fingerPosition_ = eventData.position;
}

void TouchLookPad::Lift(int pointerId) {
    if (touched_ && pointerId == pointerId_) touched_ = false;
}

void TouchLookPad::Update() {
    if (!touched_) {
        OnLook.Invoke({0, 0});
        return;
    }
    const engine::Vector2 moved{fingerPosition_.x - positionLastFrame_.x, fingerPosition_.y - positionLastFrame_.y};
    positionLastFrame_ = fingerPosition_;
    const float dt = engine::Time::deltaTime();
    OnLook.Invoke({moved.x * dt, moved.y * dt});
}

} // namespace game
