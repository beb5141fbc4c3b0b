#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>

namespace game {

// A touch fire button: every physics step it reports its state, 0 on the first step after the
// press, 1 while held, 2 once released (and while idle).
class FireButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr std::int32_t kPressed = 0, kHeld = 1, kReleased = 2;

    engine::AuthoredEvent<int> Click;

    void OnPointerDown() { _currentState = kPressed; }
    void OnPointerUp() { _currentState = kReleased; }
    void OnPointerDown(const engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(const engine::PointerEventData&) override { OnPointerUp(); }
    std::int32_t State() const { return _currentState; }

    void FixedUpdate() override;

    STRIKE_REFLECT(FireButton, engine::Component) {
        r.Field("Click", &FireButton::Click);
        r.Method("OnPointerDown", static_cast<void (FireButton::*)()>(&FireButton::OnPointerDown));
        r.Method("OnPointerUp", static_cast<void (FireButton::*)()>(&FireButton::OnPointerUp));
    }

private:
    std::int32_t _currentState = kReleased;
};

} // namespace game
