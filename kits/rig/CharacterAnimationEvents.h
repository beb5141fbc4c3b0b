#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace kits::rig {

class CharacterBehaviour;
class Weapon;

// Sits beside the animator that plays the held weapon's controller (the arms) and hands the clips'
// events to the character above it. Besides the character's own events it offers what a cycled
// reload needs: "SetReloadingCycle" keeps the animator's "Reloading" bool set while cartridges go
// in one by one, "InsertAmmunition" puts them into the held weapon, "PlayFireEmpty" clicks it.
class CharacterAnimationEvents : public engine::Component {
public:
    void EjectCasing();
    void FillAmmunition(int amount);
    void Grenade();
    void SetActiveMagazine(int active);
    void AnimationEndedBolt();
    void AnimationEndedReload();
    void AnimationEndedGrenadeThrow();
    void AnimationEndedMelee();
    void AnimationEndedInspect();
    void AnimationEndedHolster();
    void SetSlideBack(int back);
    void SetActiveKnife(int active);

    void SetReloadingCycle(int reloading);
    void InsertAmmunition(int amount);
    void PlayFireEmpty();

    STRIKE_REFLECT(CharacterAnimationEvents, engine::Component) {
        r.Method("EjectCasing", &CharacterAnimationEvents::EjectCasing);
        r.Method("FillAmmunition", &CharacterAnimationEvents::FillAmmunition);
        r.Method("Grenade", &CharacterAnimationEvents::Grenade);
        r.Method("SetActiveMagazine", &CharacterAnimationEvents::SetActiveMagazine);
        r.Method("AnimationEndedBolt", &CharacterAnimationEvents::AnimationEndedBolt);
        r.Method("AnimationEndedReload", &CharacterAnimationEvents::AnimationEndedReload);
        r.Method("AnimationEndedGrenadeThrow", &CharacterAnimationEvents::AnimationEndedGrenadeThrow);
        r.Method("AnimationEndedMelee", &CharacterAnimationEvents::AnimationEndedMelee);
        r.Method("AnimationEndedInspect", &CharacterAnimationEvents::AnimationEndedInspect);
        r.Method("AnimationEndedHolster", &CharacterAnimationEvents::AnimationEndedHolster);
        r.Method("SetSlideBack", &CharacterAnimationEvents::SetSlideBack);
        r.Method("SetActiveKnife", &CharacterAnimationEvents::SetActiveKnife);
        r.Method("SetReloadingCycle", &CharacterAnimationEvents::SetReloadingCycle);
        r.Method("InsertAmmunition", &CharacterAnimationEvents::InsertAmmunition);
        r.Method("PlayFireEmpty", &CharacterAnimationEvents::PlayFireEmpty);
    }

private:
    CharacterBehaviour* Character() const;
    Weapon* HeldWeapon() const;
};

} // namespace kits::rig
