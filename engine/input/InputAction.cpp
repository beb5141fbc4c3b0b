/*
 * Turns device state into one action's value, phase and started, performed and canceled events.
 * Update takes the strongest reading among the bindings and a scripted value, compares it with the
 * previous one and raises what changed. Raise copies the current value into the context it passes
 * on, so value and press state must be stored before it is called. Listeners may call back into
 * the action, which is why some steps look at the phase again afterwards. The "this frame" queries
 * compare remembered frame numbers with the input system's counter.
 */
#include "engine/input/InputAction.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"

#include "engine/core/Time.h"

#include <cmath>
#include <exception>

namespace engine {

namespace {
constexpr float kPressPoint = 0.5f;

bool IsZero(Vector2 v) { return v.x == 0 && v.y == 0; }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
} // namespace

bool InputAction::CallbackContext::ReadValueAsButton() const {
    return (valueType_ == InputValueType::Vector2 ? value_.magnitude() : std::fabs(value_.x)) >= kPressPoint;
}

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type, InputValueType valueType)
    : map_(map),
      name_(std::move(name)),
      type_(type),
      valueType_(type == InputActionType::Button ? InputValueType::Float : valueType) {}

std::string InputAction::fullName() const { return map_.name() + "/" + name_; }

InputAction::CallbackContext InputAction::Context(InputActionPhase phase) const {
    CallbackContext c;
    c.action_ = this;
    c.phase_ = phase;
    c.valueType_ = valueType_;
    c.value_ = value_;
    return c;
}

void InputAction::Raise(const Event<const CallbackContext&>& event, InputActionPhase phase, double time) {
    // Set before the listeners run, so one that asks the action itself sees the same phase as in
    // its context.
    phase_ = phase;
    CallbackContext c = Context(phase);
    c.time_ = time;
    // Listeners are game code: a throw is logged and input goes on.
    try {
        event.Invoke(c);
    } catch (const std::exception& e) {
        Log::Error("input action " + fullName() + " listener failed: " + e.what());
    } catch (...) {
        Log::Error("input action " + fullName() + " listener failed");
    }
}

Vector2 InputAction::Evaluate(const InputDeviceState& state) const {
    Vector2 best;
    // Below any real magnitude, so even a reading of zero is taken as the first candidate.
    float bestMagnitude = -1;
    auto consider = [&](Vector2 v, InputValueType from) {
        // Mixed kinds (only possible from code): a vector feeding a float counts by its length.
        if (valueType_ == InputValueType::Float && from == InputValueType::Vector2) v = {v.magnitude(), 0};
        const float m = v.magnitude();
        // Compared by magnitude with the sign kept: of 0.3 and -0.8, the latter wins. On a tie the
        // earlier binding stays.
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = v;
        }
    };
    for (const InputBinding& b : bindings_) consider(b.Read(state), b.valueType());
    // The scripted value competes like one more binding; a stronger device reading still wins over
    // it.
    if (scripted_) consider(*scripted_, valueType_);
    // Buttons report strength without sign, so -0.8 becomes 0.8. With nothing to read, the
    // starting -1 becomes 0.
    if (type_ == InputActionType::Button) return {bestMagnitude > 0 ? bestMagnitude : 0.0f, 0};
    // Update compares both components, so a leftover y would count as a change in a Float action.
    if (valueType_ == InputValueType::Float) best.y = 0;
    return best;
}

bool InputAction::UsesKey(Key k) const {
    for (const InputBinding& b : bindings_)
        if (b.Uses(k)) return true;
    return false;
}

bool InputAction::UsesPadButton(GamepadButton button) const {
    for (const InputBinding& b : bindings_)
        if (b.Uses(button)) return true;
    return false;
}

void InputAction::Update(const InputDeviceState& state, double time) {
    if (!enabled_) return;
    const uint64_t frame = map_.system().frame();
    const Vector2 v = Evaluate(state);
    const bool wasPressed = pressed_;
    const bool nowPressed = (valueType_ == InputValueType::Vector2 ? v.magnitude() : std::fabs(v.x)) >= kPressPoint;
    pressed_ = nowPressed;
    if (nowPressed && !wasPressed) pressFrame_ = frame;
    if (!nowPressed && wasPressed) releaseFrame_ = frame;

    // A button's events follow the press point, not the value: going from 0.6 to 0.9 updates
    // value_ but raises nothing.
    if (type_ == InputActionType::Button) {
        value_ = v;
        if (nowPressed && !wasPressed) {
            Raise(started, InputActionPhase::Started, time);
            // Marked before performed is raised, so WasPerformedThisFrame is already true inside
            // its listeners.
            performFrame_ = frame;
            Raise(performed, InputActionPhase::Performed, time);
        } else if (!nowPressed && wasPressed) {
            Raise(canceled, InputActionPhase::Canceled, time);
            // A listener may have disabled the action during the call; its Disabled phase must
            // then not be overwritten with Waiting.
            if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
        }
        return;
    }

    // A value held steady raises nothing; performed marks changes only.
    if (Same(v, value_)) return;
    const Vector2 previous = value_;
    value_ = v;
    if (IsZero(v)) {
        Raise(canceled, InputActionPhase::Canceled, time);
        if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
        return;
    }
    // Readings of 0, 0.3, 0.6, 0 raise started and performed, then performed, then canceled. The
    // press point plays no part in these events.
    if (IsZero(previous)) Raise(started, InputActionPhase::Started, time);
    performFrame_ = frame;
    Raise(performed, InputActionPhase::Performed, time);
}

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    // Starting from not pressed means a control still held down counts as a new press at the next
    // Update.
    pressed_ = false;
}

void InputAction::Disable() {
    if (!enabled_) return;
    const bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // Cleared before canceled is raised, so its listeners read a zero value and IsPressed is
    // false.
    value_ = {};
    pressed_ = false;
    // No update time is passed in here, so the unscaled clock supplies it. Should a listener call
    // Disable again, the phase is already Canceled and no second event follows.
    if (inProgress) Raise(canceled, InputActionPhase::Canceled, Time::unscaledTimeAsDouble());
    enabled_ = false;
    phase_ = InputActionPhase::Disabled;
}

bool InputAction::IsPressed() const { return enabled_ && pressed_; }
// Frame 0 stands for "not yet", so an action that was never pressed does not match a counter that
// is still 0.
bool InputAction::WasPressedThisFrame() const { return pressFrame_ != 0 && pressFrame_ == map_.system().frame(); }
bool InputAction::WasReleasedThisFrame() const { return releaseFrame_ != 0 && releaseFrame_ == map_.system().frame(); }
bool InputAction::WasPerformedThisFrame() const { return performFrame_ != 0 && performFrame_ == map_.system().frame(); }

} // namespace engine
