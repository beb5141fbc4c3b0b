#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// The on-screen movement pad: the finger's place on the background, as a vector of at most length
// 1 (x and y in -1..1 with the background pivoted at its centre); the knob follows it. Raises OnMove
// every frame, (0, 0) while untouched.
class TouchScreenHandling : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
public:
    engine::Ref<engine::Image> _joystickImg;
    engine::Ref<engine::Image> _backgroundImg;
    engine::AuthoredEvent<engine::Vector2> OnMove;

    engine::Vector2 GetControlData() const { return {_inputVector.x, _inputVector.y}; }
    engine::Vector2 TouchPosition() const { return _touchPosition; }

    void OnPointerDown(const engine::PointerEventData& eventData) override { OnDrag(eventData); }
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData&) override { Release(); }
    void OnEndDrag(const engine::PointerEventData&) override { Release(); }
    void Update() override;

    STRIKE_REFLECT(TouchScreenHandling, engine::Component) {
        r.Field("_joystickImg", &TouchScreenHandling::_joystickImg);
        r.Field("_backgroundImg", &TouchScreenHandling::_backgroundImg);
        r.Field("OnMove", &TouchScreenHandling::OnMove);
    }

private:
    void Release();

    engine::Vector3 _inputVector;
    engine::Vector2 _touchPosition;
};

} // namespace game
