#include "game/armoury/WeaponShopInfo.h"

#include <algorithm>

#include "kits/rig/Weapon.h"

namespace game {

namespace {

// The scales of the bars: the strongest weapons of the armoury fill them.
constexpr float kFullImpulse = 2400; // impulse of all pellets of one cartridge
constexpr float kFullRate = 900;     // rounds per minute
constexpr float kWorstSpread = 4;    // degrees
constexpr float kFullMagazine = 40;

void Fill(const engine::Ref<engine::Image>& bar, float amount) {
    if (engine::Image* image = bar.get()) image->SetFillAmount(std::clamp(amount, 0.05f, 1.0f));
}

} // namespace

void WeaponShopInfo::LateUpdate() {
    const WeaponShopBrowser* browser = _browser.get();
    const WeaponData* weapon = browser ? browser->SelectedWeapon() : nullptr;
    if (weapon == _shown) return;
    _shown = weapon;
    if (!weapon) return;
    if (LocalizationText* name = _name.get()) name->Text(weapon->Name());
    if (LocalizationText* description = _description.get()) description->Text(weapon->Description());
    engine::GameObject* shown = browser->CurrentActiveWeapon();
    const auto* w = shown ? shown->GetComponent<kits::rig::Weapon>() : nullptr;
    if (!w) return;
    Fill(_damage, w->projectileImpulse * static_cast<float>(w->shotCount) / kFullImpulse);
    Fill(_rate, static_cast<float>(w->roundsPerMinutes) / kFullRate);
    Fill(_accuracy, 1 - w->spread / kWorstSpread);
    Fill(_magazine, static_cast<float>(w->GetAmmunitionTotal()) / kFullMagazine);
}

} // namespace game
