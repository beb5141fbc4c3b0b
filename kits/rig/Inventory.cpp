/*
 * Keeps a list of the weapons below the object and switches which one is active. Init rebuilds the
 * list and equips from it, while AddWeapon only appends. GetLastIndex and GetNextIndex just
 * compute an index; switching takes a call to Equip.
 */
#include "kits/rig/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "kits/rig/WeaponBehaviour.h"

namespace kits::rig {

WeaponBehaviour* Inventory::AddWeapon(const engine::Template& weaponTemplate) {
    engine::GameObject* made = engine::Instantiate(weaponTemplate, transform());
    WeaponBehaviour* weapon = made ? made->GetComponent<WeaponBehaviour>() : nullptr;
    if (!weapon) {
        engine::Log::Error("Inventory on " + gameObject()->path() + ": template " + weaponTemplate.name() +
                           " has no weapon");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // Neither hidden nor equipped here: the weapon keeps the active state it was instantiated
    // with.
    weapons_.emplace_back(weapon);
    return weapon;
}

void Inventory::Init(int equippedAtStart) {
    std::vector<WeaponBehaviour*> found;
    gameObject()->GetComponentsInChildren(found, true);
    weapons_.assign(found.begin(), found.end());
    for (WeaponBehaviour* weapon : found) weapon->gameObject()->SetActive(false);
    // Reset before equipping, or Equip would take an unchanged index as already held and leave
    // that weapon hidden.
    equipped_ = nullptr;
    equippedIndex_ = -1;
    Equip(equippedAtStart);
}

WeaponBehaviour* Inventory::GetWeapon(int index) const {
    if (index < 0 || index >= GetWeaponCount()) return nullptr;
    return weapons_[static_cast<size_t>(index)].get();
}

WeaponBehaviour* Inventory::Equip(int index) {
    WeaponBehaviour* next = GetWeapon(index);
    if (!next || index == equippedIndex_) return equipped_.get();
    if (WeaponBehaviour* held = equipped_.get()) held->gameObject()->SetActive(false);
    equippedIndex_ = index;
    equipped_ = next;
    next->gameObject()->SetActive(true);
    return next;
}

// With nothing held, -1 becomes -2 and wraps to the last weapon; an empty list gives -1, which
// Equip ignores.
int Inventory::GetLastIndex() const {
    const int index = equippedIndex_ - 1;
    return index < 0 ? GetWeaponCount() - 1 : index;
}

int Inventory::GetNextIndex() const {
    const int index = equippedIndex_ + 1;
    return index > GetWeaponCount() - 1 ? 0 : index;
}

} // namespace kits::rig
