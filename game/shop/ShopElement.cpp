#include "game/shop/ShopElement.h"

namespace game {

ShopElement::~ShopElement() = default;

void ShopElement::Add(int /*count*/) const {}

} // namespace game
