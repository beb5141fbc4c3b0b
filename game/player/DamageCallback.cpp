/*
 * Subtracts hits from a health value and passes them on through static events; the hit that takes
 * it to zero or below also raises the death event.
 */
#include "game/player/DamageCallback.h"

#include "game/core/RunReset.h"
#include "game/player/DamageDelegate.h"

namespace game {
namespace {
const RunReset::Registration kResetDamageDelegate{[](void*) {
    DamageDelegate::OnIndicator.Clear();
    DamageDelegate::OnDamageEvent.Clear();
    DamageDelegate::OnDieEvent.Clear();
}};
} // namespace

void DamageCallback::OnDamage(const DamageInfo& info) {
    if (isDie) return;
    Health -= info.Damage;
    if (!DamageDelegate::OnDamageEvent.empty()) DamageDelegate::OnDamageEvent.Invoke(info);
    if (Health <= 0) Die();
}

void DamageCallback::Die() {
    // Set before the event goes out, so a listener that deals damage again is ignored.
    isDie = true;
    Health = 0;
    DamageDelegate::OnDie();
}

} // namespace game
