#pragma once
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Gamepad controls as the input system knows them, laid out like the common console pad: A at the
// bottom of the face buttons, B right, X left, Y top. Binding files and scripts name them as written
// here ("A", "RightShoulder", "DpadUp", "LeftTrigger").
// clang-format off
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStickPress, RightStickPress, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// Sticks -1..1 with +x right and +y up; triggers 0..1.
enum class GamepadAxis : uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };
// clang-format on
enum class GamepadStick : uint8_t { Left, Right };

constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// A worn stick rests a little off centre: values inside the dead zone read as zero, the rest is
// stretched so that full deflection still reads 1 and the edge of the zone reads 0.
struct GamepadDeadZone {
    static constexpr float kStick = 0.2f;
    static constexpr float kTrigger = 0.1f;
    // By the stick's distance from the centre (so diagonals are not cut), length at most 1.
    static Vector2 Stick(Vector2 raw, float deadZone);
    // One axis: its sign kept, magnitude at most 1.
    static float Axis(float raw, float deadZone);
};

// "A", "DpadUp"; empty outside the enumeration.
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadAxisName(GamepadAxis axis);
std::string_view GamepadStickName(GamepadStick stick);
// Any letter case; nullopt for unknown names.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::optional<GamepadStick> GamepadStickFromName(std::string_view name);
// The stick's two axes.
GamepadAxis StickAxisX(GamepadStick stick);
GamepadAxis StickAxisY(GamepadStick stick);
// Triggers read 0..1, stick axes -1..1.
bool IsTrigger(GamepadAxis axis);

} // namespace engine
