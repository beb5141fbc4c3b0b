/*
 * Reshapes raw stick and axis readings around a dead zone, and translates between the gamepad
 * enumerations and their names. One table per enumeration, indexed by the enumerator's value,
 * serves both directions, so its order must follow the enumeration. Nothing here keeps state: each
 * result depends only on the arguments.
 */
#include "engine/input/Gamepad.h"

#include "engine/input/InputNames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// In the order of the enumerations.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStickPress", "RightStickPress", "LeftShoulder", "RightShoulder",
     "DpadUp", "DpadDown", "DpadLeft", "DpadRight"}};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames{
    {"LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"}};
constexpr std::array<std::string_view, 2> kStickNames{{"LeftStick", "RightStick"}};
// Leaving out any name shifts the ones after it, so looking at the last entry is enough to notice.
static_assert(kButtonNames[static_cast<size_t>(GamepadButton::DpadRight)] == "DpadRight",
              "gamepad button names out of step with the enumeration");

using detail::EqualsIgnoreCase;

// The position found is the enumerator's value. E cannot be deduced from the arguments, so callers
// name it; N comes from the table.
template <class E, size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, size_t i) {
    // GamepadButton::Count is 15, the table's size, so it gives an empty name instead of a read
    // past the end.
    return i < N ? names[i] : std::string_view{};
}

// A dead zone of 1 or more (or not a number) would divide by zero: no dead zone then.
float UsableDeadZone(float deadZone) { return deadZone > 0 && deadZone < 1 ? deadZone : 0.0f; }

} // namespace

Vector2 GamepadDeadZone::Stick(Vector2 raw, float deadZone) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {};
    const float dz = UsableDeadZone(deadZone);
    const float m = raw.magnitude();
    // Also catches a centred stick when the dead zone is 0, which keeps the division by m below
    // from being 0 / 0.
    if (m <= dz) return {};
    // With a dead zone of 0.2, (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5 and so (0.5, 0). (1, 1) has
    // length 1.41, is capped at 1 and comes out as about (0.71, 0.71): the direction stays, the
    // length is 1.
    const float stretched = (std::min(m, 1.0f) - dz) / (1 - dz);
    return raw * (stretched / m);
}

float GamepadDeadZone::Axis(float raw, float deadZone) {
    if (!std::isfinite(raw)) return 0;
    const float dz = UsableDeadZone(deadZone);
    const float m = std::fabs(raw);
    if (m <= dz) return 0;
    // With a dead zone of 0.1, -0.55 gives 0.45 / 0.9 = 0.5, returned as -0.5.
    const float stretched = (std::min(m, 1.0f) - dz) / (1 - dz);
    return raw < 0 ? -stretched : stretched;
}

std::string_view GamepadButtonName(GamepadButton b) { return NameOf(kButtonNames, static_cast<size_t>(b)); }
std::string_view GamepadAxisName(GamepadAxis a) { return NameOf(kAxisNames, static_cast<size_t>(a)); }
std::string_view GamepadStickName(GamepadStick s) { return NameOf(kStickNames, static_cast<size_t>(s)); }

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return FromName<GamepadButton>(kButtonNames, name);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return FromName<GamepadAxis>(kAxisNames, name);
}
std::optional<GamepadStick> GamepadStickFromName(std::string_view name) {
    return FromName<GamepadStick>(kStickNames, name);
}

GamepadAxis StickAxisX(GamepadStick s) {
    return s == GamepadStick::Left ? GamepadAxis::LeftStickX : GamepadAxis::RightStickX;
}
GamepadAxis StickAxisY(GamepadStick s) {
    return s == GamepadStick::Left ? GamepadAxis::LeftStickY : GamepadAxis::RightStickY;
}
bool IsTrigger(GamepadAxis a) { return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger; }

} // namespace engine
