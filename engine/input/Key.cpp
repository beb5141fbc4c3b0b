/*
 * Translates keys to and from the names used in binding files. kNames is indexed by the numeric
 * value of Key, so the table and the enumeration must keep the same order for both directions of
 * lookup.
 */
#include "engine/input/Key.h"

#include "engine/input/InputNames.h"

#include <array>

namespace engine {

namespace {

// In the order of the enumeration.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames{{
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home",
    "End", "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9", "F10", "F11", "F12", "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon",
    "Quote", "BackQuote", "Comma", "Period", "Slash", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
    "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9", "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4",
}};
// clang-format on
static_assert(kNames[static_cast<size_t>(Key::Mouse4)] == "Mouse4", "key names out of step with the enumeration");

using detail::EqualsIgnoreCase;

} // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    // An alias for reading only: KeyName still gives "Enter", so a name written back may differ
    // from the one read.
    if (EqualsIgnoreCase(name, "Return")) return Key::Enter;
    // Starts at 1 so the text "None" is refused like an unknown name instead of yielding a key.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

std::optional<Key> MouseButtonKey(int button) {
    if (button < 0 || button > 4) return std::nullopt;
    // Relies on Mouse0 to Mouse4 standing next to each other in the enumeration: button 2 becomes
    // Mouse0 + 2, which is Mouse2.
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

} // namespace engine
