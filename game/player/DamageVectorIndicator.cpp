/*
 * Turns the object's own event into a direction cue, with this object as the sender.
 */
#include "game/player/DamageVectorIndicator.h"

#include "game/player/DamageDirectionCue.h"

namespace game {

void DamageVectorIndicator::Start() { DamageVectorIndicatorEvent.Add(this, &DamageVectorIndicator::SetAttack); }

void DamageVectorIndicator::SetAttack() { DamageDirectionCue::Show(gameObject()); }

} // namespace game
