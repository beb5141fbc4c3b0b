#include "kits/rig/testing/StandInCharacter.h"

#include "kits/rig/InventoryBehaviour.h"
#include "kits/rig/WeaponBehaviour.h"

namespace kits::rig::testing {

WeaponBehaviour* StandInCharacter::Held() const { return inventory ? inventory->GetEquipped() : nullptr; }

void StandInCharacter::EjectCasing() {
    if (WeaponBehaviour* w = Held()) w->EjectCasing();
}

// The clips always ask for a full magazine, as the game's character does.
void StandInCharacter::FillAmmunition(int) {
    if (WeaponBehaviour* w = Held()) w->FillAmmunition(0);
}

void StandInCharacter::SetSlideBack(int back) {
    if (WeaponBehaviour* w = Held()) w->SetSlideBack(back);
}

} // namespace kits::rig::testing
