/*
 * Relays animation clip events from the arms to the character or to the weapon in its hands. Most
 * handlers look up the character and call its method of the same name; the reload cycle, single
 * cartridges and the empty click go around it to the held weapon. The lookups run anew on each
 * event and nothing is cached, so a weapon switch needs no update here. An event that finds no
 * receiver is dropped silently.
 */
#include "kits/rig/CharacterAnimationEvents.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/InventoryBehaviour.h"
#include "kits/rig/Weapon.h"

namespace kits::rig {

CharacterBehaviour* CharacterAnimationEvents::Character() const {
    return GetComponentInParent<CharacterBehaviour>(true);
}

// Null when there is no character, no live inventory, or the equipped item is not a Weapon, so
// callers need just one check.
Weapon* CharacterAnimationEvents::HeldWeapon() const {
    CharacterBehaviour* character = Character();
    InventoryBehaviour* inventory = character ? character->GetInventory() : nullptr;
    return engine::IsAlive(inventory) ? dynamic_cast<Weapon*>(inventory->GetEquipped()) : nullptr;
}

void CharacterAnimationEvents::EjectCasing() {
    if (CharacterBehaviour* character = Character()) character->EjectCasing();
}

void CharacterAnimationEvents::FillAmmunition(int amount) {
    if (CharacterBehaviour* character = Character()) character->FillAmmunition(amount);
}

void CharacterAnimationEvents::Grenade() {
    if (CharacterBehaviour* character = Character()) character->Grenade();
}

void CharacterAnimationEvents::SetActiveMagazine(int active) {
    if (CharacterBehaviour* character = Character()) character->SetActiveMagazine(active);
}

void CharacterAnimationEvents::AnimationEndedBolt() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedBolt();
}

void CharacterAnimationEvents::AnimationEndedReload() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedReload();
}

void CharacterAnimationEvents::AnimationEndedGrenadeThrow() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedGrenadeThrow();
}

void CharacterAnimationEvents::AnimationEndedMelee() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedMelee();
}

void CharacterAnimationEvents::AnimationEndedInspect() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedInspect();
}

void CharacterAnimationEvents::AnimationEndedHolster() {
    if (CharacterBehaviour* character = Character()) character->AnimationEndedHolster();
}

void CharacterAnimationEvents::SetSlideBack(int back) {
    if (CharacterBehaviour* character = Character()) character->SetSlideBack(back);
}

void CharacterAnimationEvents::SetActiveKnife(int active) {
    if (CharacterBehaviour* character = Character()) character->SetActiveKnife(active);
}

// Two animators must agree: the one on this object and the weapon's own. The weapon's is written
// only if it has the parameter, since not every weapon need have a cycled reload. Any nonzero
// value means reloading.
void CharacterAnimationEvents::SetReloadingCycle(int reloading) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Reloading", reloading != 0);
    if (Weapon* weapon = HeldWeapon())
        if (engine::Animator* own = weapon->GetAnimator(); own && own->HasParameter("Reloading"))
            own->SetBool("Reloading", reloading != 0);
}

// Loads at least one cartridge, so an event that carries no number still works: 0 or -2 gives 1,
// while 3 gives 3. FillAmmunition above passes its amount on unchanged.
void CharacterAnimationEvents::InsertAmmunition(int amount) {
    if (Weapon* weapon = HeldWeapon()) weapon->FillAmmunition(amount > 0 ? amount : 1);
}

void CharacterAnimationEvents::PlayFireEmpty() {
    if (Weapon* weapon = HeldWeapon()) weapon->PlayFireEmpty();
}

} // namespace kits::rig
