/*
 * Builds bindings and turns device state into their values. Each factory fills in the fields its
 * kind reads and leaves the rest at their defaults. Read then switches on the kind to get a raw
 * Vector2, with float kinds using only x, and applies scale and frame time to the result.
 * valueType, Uses and Describe switch on the same kind, so a new kind needs a case in each that
 * concerns it.
 */
#include "engine/input/InputBinding.h"

#include <cmath>

namespace engine {

InputBinding InputBinding::ForKey(Key k) {
    InputBinding b;
    b.kind = Kind::Key;
    b.key = k;
    return b;
}

InputBinding InputBinding::ForMouseDelta(float scale) {
    InputBinding b;
    b.kind = Kind::MouseDelta;
    b.scale = scale;
    return b;
}

InputBinding InputBinding::ForScroll() {
    InputBinding b;
    b.kind = Kind::Scroll;
    return b;
}

InputBinding InputBinding::ForScrollY() {
    InputBinding b;
    b.kind = Kind::ScrollY;
    return b;
}

InputBinding InputBinding::Composite2D(Key up, Key down, Key left, Key right, bool normalize) {
    InputBinding b;
    b.kind = Kind::Vector2Composite;
    b.up = up;
    b.down = down;
    b.left = left;
    b.right = right;
    b.normalize = normalize;
    return b;
}

InputBinding InputBinding::Composite1D(Key negative, Key positive) {
    InputBinding b;
    b.kind = Kind::AxisComposite;
    b.negative = negative;
    b.positive = positive;
    return b;
}

InputBinding InputBinding::ForGamepadButton(engine::GamepadButton button) {
    InputBinding b;
    b.kind = Kind::GamepadButton;
    b.padButton = button;
    return b;
}

InputBinding InputBinding::ForGamepadAxis(engine::GamepadAxis axis, float deadZone) {
    InputBinding b;
    b.kind = Kind::GamepadAxis;
    b.padAxis = axis;
    // A negative dead zone, the default argument, asks for the standard one of the axis type; an
    // explicit 0 is kept and gives no dead zone.
    b.deadZone = deadZone >= 0 ? deadZone : IsTrigger(axis) ? GamepadDeadZone::kTrigger : GamepadDeadZone::kStick;
    return b;
}

InputBinding InputBinding::ForGamepadStick(GamepadStick s, float deadZone) {
    InputBinding b;
    b.kind = Kind::GamepadStick;
    b.stick = s;
    b.deadZone = deadZone;
    return b;
}

InputValueType InputBinding::valueType() const {
    switch (kind) {
    case Kind::MouseDelta:
    case Kind::Scroll:
    case Kind::Vector2Composite:
    case Kind::GamepadStick: return InputValueType::Vector2;
    case Kind::GamepadButton:
    case Kind::GamepadAxis:
    case Kind::Key:
    case Kind::ScrollY:
    case Kind::AxisComposite: return InputValueType::Float;
    }
    // Reached only if kind holds a value outside the enum.
    return InputValueType::Float;
}

Vector2 InputBinding::Read(const InputDeviceState& s) const {
    Vector2 v;
    switch (kind) {
    case Kind::Key: v = {s.Held(key) ? 1.0f : 0.0f, 0}; break;
    case Kind::MouseDelta: v = s.mouseDelta; break;
    case Kind::Scroll: v = s.scroll; break;
    case Kind::ScrollY: v = {s.scroll.y, 0}; break;
    case Kind::Vector2Composite: {
        // Opposite keys cancel: left and right held together give x = 0. Up and right give (1, 1),
        // which normalizing turns into about (0.71, 0.71).
        v = {(s.Held(right) ? 1.0f : 0.0f) - (s.Held(left) ? 1.0f : 0.0f),
             (s.Held(up) ? 1.0f : 0.0f) - (s.Held(down) ? 1.0f : 0.0f)};
        if (normalize) v = v.normalized();
        break;
    }
    case Kind::AxisComposite: v = {(s.Held(positive) ? 1.0f : 0.0f) - (s.Held(negative) ? 1.0f : 0.0f), 0}; break;
    case Kind::GamepadButton: v = {s.Held(padButton) ? 1.0f : 0.0f, 0}; break;
    case Kind::GamepadAxis: v = {GamepadDeadZone::Axis(s.Axis(padAxis), deadZone), 0}; break;
    case Kind::GamepadStick:
        v = GamepadDeadZone::Stick({s.Axis(StickAxisX(stick)), s.Axis(StickAxisY(stick))}, deadZone);
        break;
    }
    // A NaN or infinite scale is skipped, leaving the value unscaled, so it can't spread into the
    // action's value.
    if (std::isfinite(scale)) v = v * scale;
    // With perSecond, a stick at 0.5 with scale 120 in a frame of 0.02 s gives 0.5 * 120 * 0.02 =
    // 1.2. A frame time that isn't finite counts as 0.
    if (perSecond) v = v * (std::isfinite(s.deltaTime) ? s.deltaTime : 0.0f);
    return v;
}

bool InputBinding::Uses(Key k) const {
    // Unset key fields hold None, so without this test a composite with a missing key would claim
    // to use it.
    if (k == Key::None) return false;
    switch (kind) {
    case Kind::Key: return key == k;
    case Kind::Vector2Composite: return up == k || down == k || left == k || right == k;
    case Kind::AxisComposite: return negative == k || positive == k;
    default: return false;
    }
}

std::string InputBinding::Describe() const {
    switch (kind) {
    case Kind::Key: return std::string(KeyName(key));
    case Kind::MouseDelta: return "mouse delta";
    case Kind::Scroll: return "mouse scroll";
    case Kind::ScrollY: return "mouse scroll y";
    case Kind::Vector2Composite:
        return std::string(KeyName(up)) + "/" + std::string(KeyName(left)) + "/" + std::string(KeyName(down)) + "/" +
               std::string(KeyName(right));
    case Kind::AxisComposite: return std::string(KeyName(negative)) + "/" + std::string(KeyName(positive));
    case Kind::GamepadButton: return "gamepad " + std::string(GamepadButtonName(padButton));
    case Kind::GamepadAxis: return "gamepad " + std::string(GamepadAxisName(padAxis));
    case Kind::GamepadStick: return "gamepad " + std::string(GamepadStickName(stick));
    }
    return {};
}

} // namespace engine
