#pragma once
#include <cstdint>

namespace game {

// Weapon attachment kind. Saved as its 32-bit value; a file may hold values outside the named ones
// and they are carried through unchanged.
enum class AccessoriesType : std::int32_t { Scope = 0, Muzzle = 1, Laser = 2, Grip = 3 };

} // namespace game
