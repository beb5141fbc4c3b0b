#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys and mouse buttons as the input system knows them. The host maps its own key codes to
// these; binding files name them as written here ("W", "Space", "LeftShift", "Mouse0").
// clang-format off
enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    // Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
    Count
};
// clang-format on

constexpr int kKeyCount = static_cast<int>(Key::Count);

// "W", "LeftShift", "Mouse0"; empty for values outside the enumeration.
std::string_view KeyName(Key key);
// Any letter case; "Return" is also taken for Enter. nullopt for unknown names and "None".
std::optional<Key> KeyFromName(std::string_view name);
// Mouse button 0..4 as a key; nullopt for other numbers.
std::optional<Key> MouseButtonKey(int button);

} // namespace engine
