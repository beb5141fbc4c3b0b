/*
 * Copies texts for 0 to 500 from a table and formats other values on the stack.
 */
#include "game/ui/IntExtension.h"

#include <array>
#include <charconv>

namespace game {
namespace {
// One more than the largest stored number, since 0 counts too.
constexpr int kCached = 501;

const std::array<std::string, kCached>& NonAllocTexts() {
    static const std::array<std::string, kCached> _nonAllocString = [] {
        std::array<std::string, kCached> texts;
        for (int i = 0; i < kCached; ++i) texts[static_cast<size_t>(i)] = std::to_string(i);
        return texts;
    }();
    return _nonAllocString;
}
} // namespace

std::string IntExtension::NonAllocString(int value) {
    if (value >= 0 && value < kCached) return NonAllocTexts()[static_cast<size_t>(value)];
    // The longest int, "-2147483648", takes 11 characters, so to_chars always has room; it writes
    // no terminator, hence the end pointer below.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace game
