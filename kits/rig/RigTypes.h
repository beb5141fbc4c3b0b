#pragma once

namespace kits::rig {

// The weapon side: weapons, inventory, attachments, casings (RigWeaponTypes.cpp).
void RegisterRigWeaponTypes();
// The body side: movement, lowered weapon, shootable props (RigBodyTypes.cpp).
void RegisterRigBodyTypes();

// Registers every authored type of the first-person rig for content.
inline void RegisterRigTypes() {
    RegisterRigWeaponTypes();
    RegisterRigBodyTypes();
}

} // namespace kits::rig
