/*
 * Shows the flash object for a set time after an Effect call, counting down in Update.
 */
#include "kits/rig/Muzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kits::rig {

void Muzzle::Awake() { ShowFlash(false); }

engine::Transform* Muzzle::GetSocket() const { return socket ? socket.get() : transform(); }

void Muzzle::Effect() {
    // Restarts the countdown, so rapid shots prolong one flash; a duration of 0 or less shows
    // none.
    flashLeft_ = flashDuration > 0 ? flashDuration : 0;
    ShowFlash(flashLeft_ > 0);
}

void Muzzle::Update() {
    if (flashLeft_ <= 0) return;
    flashLeft_ -= engine::Time::deltaTime();
    if (flashLeft_ <= 0) ShowFlash(false);
}

void Muzzle::OnDisable() {
    flashLeft_ = 0;
    ShowFlash(false);
}

void Muzzle::ShowFlash(bool shown) {
    // Acts only on a change, so repeated calls cost no SetActive.
    if (flash && flash->activeSelf() != shown) flash->SetActive(shown);
}

} // namespace kits::rig
