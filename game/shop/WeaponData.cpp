#include "game/shop/WeaponData.h"

namespace game {

WeaponData::~WeaponData() = default;

} // namespace game
