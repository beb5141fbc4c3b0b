#pragma once
#include <string>

namespace game {

// Decimal texts of small numbers without making a new string for each countdown second.
class IntExtension {
public:
    // The stored text for 0 to 500, made on the spot for any other value. Every int's text fits the
    // string's inline buffer, so neither way allocates, and each result is the caller's own: two
    // texts made from two large numbers keep their own digits.
    static std::string NonAllocString(int value);
};

} // namespace game
