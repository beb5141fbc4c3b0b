#pragma once
// A small catalogue built in code for the profile's tests: two categories' worth of weapons, two
// grenade types and two aid-pack types with distinct Guids.
#include <memory>

#include "game/shop/AIDPackData.h"
#include "game/shop/GrenadesData.h"
#include "game/shop/WeaponData.h"

namespace game::test {

template <class T>
std::unique_ptr<T> MakeElement(Guid guid, int price, const char* name) {
    auto element = std::make_unique<T>();
    element->_guid = guid;
    element->_price = price;
    element->_nameLocalizationKey = name;
    return element;
}

struct Catalogue {
    Catalogue();
    std::unique_ptr<WeaponData> pistol = MakeElement<WeaponData>({1, 0, 0, 1}, 0, "Weapon.Pistol");
    std::unique_ptr<WeaponData> rifle = MakeElement<WeaponData>({1, 0, 0, 2}, 0, "Weapon.Rifle");
    std::unique_ptr<WeaponData> shotgun = MakeElement<WeaponData>({1, 0, 0, 3}, 200, "Weapon.Shotgun");
    std::unique_ptr<WeaponData> sniper = MakeElement<WeaponData>({1, 0, 0, 4}, 900, "Weapon.Sniper");
    std::unique_ptr<GrenadesData> frag = MakeElement<GrenadesData>({2, 0, 0, 1}, 50, "Grenade.Frag");
    std::unique_ptr<GrenadesData> smoke = MakeElement<GrenadesData>({2, 0, 0, 2}, 40, "Grenade.Smoke");
    std::unique_ptr<AIDPackData> bandage = MakeElement<AIDPackData>({3, 0, 0, 1}, 30, "Aid.Bandage");
    std::unique_ptr<AIDPackData> medkit = MakeElement<AIDPackData>({3, 0, 0, 2}, 80, "Aid.Medkit");
};

} // namespace game::test
