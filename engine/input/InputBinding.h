#pragma once
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The device state bindings read: which keys are held, and this frame's mouse movement and scroll.
struct InputDeviceState {
    std::array<bool, kKeyCount> keys{};
    Vector2 mouseDelta; // pixels moved this frame
    Vector2 scroll;     // wheel ticks this frame, +y away from the user

    bool Held(Key k) const { return k != Key::None && static_cast<int>(k) < kKeyCount && keys[static_cast<size_t>(k)]; }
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
    };

    Kind kind = Kind::Key;
    Key key = Key::None;
    Key up = Key::None, down = Key::None, left = Key::None, right = Key::None;
    Key negative = Key::None, positive = Key::None;
    // Vector2Composite: diagonals have length 1 (otherwise (1, 1)).
    bool normalize = true;
    // Multiplies the value (mouse sensitivity, inverted axes).
    float scale = 1;

    static InputBinding ForKey(Key k);
    static InputBinding ForMouseDelta(float scale = 1);
    static InputBinding ForScroll();
    static InputBinding ForScrollY();
    static InputBinding Composite2D(Key up, Key down, Key left, Key right, bool normalize = true);
    static InputBinding Composite1D(Key negative, Key positive);

    InputValueType valueType() const;
    // Float bindings put their value in x.
    Vector2 Read(const InputDeviceState& state) const;
    bool Uses(Key k) const;
    // "W/S/A/D", "Mouse0", "mouse delta": for messages.
    std::string Describe() const;
};

} // namespace engine
