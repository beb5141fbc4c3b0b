/*
 * Connects the touch HUD's buttons to the character at start and disconnects them on destruction.
 * Both go through Each, so adding and removing work on the same pairs.
 */
#include "game/player/TouchHudLink.h"

#include "engine/core/World.h"
#include "game/player/Character.h"

namespace game {

void TouchHudLink::Start() {
    if (!character) character = engine::FindObjectOfType<Character>(true);
    Each(true);
}

void TouchHudLink::OnDestroy() { Each(false); }

void TouchHudLink::Each(bool on) {
    Character* c = character.get();
    if (!c) return;
    // An unset button is skipped, so a HUD may leave some out.
    auto link = [c, on](engine::Button* button, void (Character::*entry)()) {
        if (!button) return;
        if (on) button->onClick.AddListener(c, entry);
        else button->onClick.RemoveListener(c, entry);
    };
    // The casts pick the overload without arguments, the only form the link accepts.
    link(aimButton.get(), static_cast<void (Character::*)()>(&Character::OnTryAiming));
    link(reloadButton.get(), static_cast<void (Character::*)()>(&Character::OnTryPlayReload));
    link(grenadeButton.get(), static_cast<void (Character::*)()>(&Character::OnTryThrowGrenade));
    link(aidPackButton.get(), &Character::UseAIDPack);
    link(nextWeaponButton.get(), static_cast<void (Character::*)()>(&Character::OnTryInventoryNext));
    link(jumpButton.get(), static_cast<void (Character::*)()>(&Character::OnTryJump));
}

} // namespace game
