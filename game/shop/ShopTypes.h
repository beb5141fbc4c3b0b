#pragma once

namespace game {

// Registers every asset and component type of the shop (catalogue elements, containers, price tags).
void RegisterShopTypes();

} // namespace game
