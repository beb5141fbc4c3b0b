/*
 * Switches the optional aiming object on and off together with the aiming flag, and starts it
 * hidden on waking.
 */
#include "kits/rig/Scope.h"

#include "engine/core/GameObject.h"

namespace kits::rig {

void Scope::Awake() {
    if (showWhileAiming) showWhileAiming->SetActive(false);
}

void Scope::OnAim() {
    aiming_ = true;
    if (showWhileAiming) showWhileAiming->SetActive(true);
}

void Scope::OnAimStop() {
    aiming_ = false;
    if (showWhileAiming) showWhileAiming->SetActive(false);
}

} // namespace kits::rig
