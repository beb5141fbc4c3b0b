#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A standard RFC 4122 identifier, as written in scenes to name changeable objects. Not the game's Guid.
struct Uuid {
    // The 16 bytes in the order of the text form.
    std::array<std::uint8_t, 16> bytes{};

    bool operator==(const Uuid&) const = default;

    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in either case, optionally in braces.
    static std::optional<Uuid> Parse(std::string_view text);
    // Lower-case hyphenated text.
    std::string ToString() const;
};

} // namespace game

template <>
struct std::hash<game::Uuid> {
    std::size_t operator()(const game::Uuid& u) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (auto b : u.bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
