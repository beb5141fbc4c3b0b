#pragma once
#include <string>

namespace game {

// Decimal texts of small numbers without making a new string for each countdown second.
class IntExtension {
public:
    // The stored text for 0 to 500. Any other value is written into one shared buffer that the next
    // such call overwrites: use the result at once.
    static const std::string& NonAllocString(int value);
};

} // namespace game
