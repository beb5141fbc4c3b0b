/*
 * Enters the shop's concrete types in the shared type registry, so that content naming them can be
 * loaded. It has to run before the first load of a shop asset, as the catalogue tests do in their
 * fixtures. ShopElement is only a base and is not entered.
 */
#include "game/shop/ShopTypes.h"

#include "engine/content/Reflect.h"
#include "game/shop/AIDPackData.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesData.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/MoneyData.h"
#include "game/shop/Price.h"
#include "game/shop/WeaponData.h"
#include "game/shop/WeaponDataContainer.h"

namespace game {

void RegisterShopTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<WeaponData>();
    registry.Register<GrenadesData>();
    registry.Register<AIDPackData>();
    registry.Register<MoneyData>();
    registry.Register<WeaponDataContainer>();
    registry.Register<MasterWeaponContainer>();
    registry.Register<GrenadesDataContainer>();
    registry.Register<AIDPackDataContainer>();
    registry.Register<Price>();
}

} // namespace game
