#pragma once
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The device state bindings read: which keys are held, this frame's mouse movement and scroll, and
// the gamepads' buttons and axes (all connected pads together).
struct InputDeviceState {
    std::array<bool, kKeyCount> keys{};
    Vector2 mouseDelta; // pixels moved this frame
    Vector2 scroll;     // wheel ticks this frame, +y away from the user
    std::array<bool, kGamepadButtonCount> padButtons{};
    std::array<float, kGamepadAxisCount> padAxes{}; // raw, before any dead zone
    float deltaTime = 0;                            // game seconds of this frame (per-second bindings)

    bool Held(Key k) const { return k != Key::None && static_cast<int>(k) < kKeyCount && keys[static_cast<size_t>(k)]; }
    bool Held(GamepadButton b) const {
        return static_cast<int>(b) < kGamepadButtonCount && padButtons[static_cast<size_t>(b)];
    }
    float Axis(GamepadAxis a) const {
        return static_cast<int>(a) < kGamepadAxisCount ? padAxes[static_cast<size_t>(a)] : 0.0f;
    }
};

// Which kind of value an action or a binding carries.
enum class InputValueType : uint8_t { Float, Vector2 };

// One source of an action's value.
struct InputBinding {
    enum class Kind : uint8_t {
        Key,              // 1 while held
        MouseDelta,       // this frame's mouse movement (Vector2)
        Scroll,           // this frame's wheel ticks (Vector2)
        ScrollY,          // the vertical wheel ticks (float)
        Vector2Composite, // four keys to a direction (W/A/S/D), diagonals normalised
        AxisComposite,    // two keys to -1..1
        GamepadButton,    // 1 while held
        GamepadAxis,      // one axis past its dead zone (float)
        GamepadStick,     // a stick past its dead zone (Vector2)
    };

    Kind kind = Kind::Key;
    Key key = Key::None;
    Key up = Key::None, down = Key::None, left = Key::None, right = Key::None;
    Key negative = Key::None, positive = Key::None;
    // Vector2Composite: diagonals have length 1 (otherwise (1, 1)).
    bool normalize = true;
    engine::GamepadButton padButton = engine::GamepadButton::A;
    engine::GamepadAxis padAxis = engine::GamepadAxis::LeftTrigger;
    GamepadStick stick = GamepadStick::Left;
    // Gamepad axes and sticks: the part of the travel that reads as zero.
    float deadZone = 0;
    // Multiplies the value (mouse sensitivity, inverted axes).
    float scale = 1;
    // Also multiplies by the frame's seconds: a held stick turns the view so many degrees a second
    // rather than a frame, whatever the frame rate.
    bool perSecond = false;

    static InputBinding ForKey(Key k);
    static InputBinding ForMouseDelta(float scale = 1);
    static InputBinding ForScroll();
    static InputBinding ForScrollY();
    static InputBinding Composite2D(Key up, Key down, Key left, Key right, bool normalize = true);
    static InputBinding Composite1D(Key negative, Key positive);
    static InputBinding ForGamepadButton(engine::GamepadButton b);
    // Dead zone by default GamepadDeadZone::kTrigger for triggers, kStick for stick axes.
    static InputBinding ForGamepadAxis(engine::GamepadAxis a, float deadZone = -1);
    static InputBinding ForGamepadStick(GamepadStick s, float deadZone = GamepadDeadZone::kStick);

    InputValueType valueType() const;
    // Float bindings put their value in x.
    Vector2 Read(const InputDeviceState& state) const;
    bool Uses(Key k) const;
    bool Uses(engine::GamepadButton b) const { return kind == Kind::GamepadButton && padButton == b; }
    // "W/S/A/D", "Mouse0", "mouse delta", "gamepad LeftStick": for messages.
    std::string Describe() const;
};

} // namespace engine
