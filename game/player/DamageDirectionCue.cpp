/*
 * Both ends of the damage cue: the static Show publishes a sender's position on a shared event,
 * and enabled components receive it and fill in a cue for their indicator. Callers of Show
 * therefore need no reference to the HUD.
 */
#include "game/player/DamageDirectionCue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/DamageDelegate.h"

namespace game {

void DamageDirectionCue::Show(engine::GameObject* sender) {
    if (!sender || DamageDelegate::OnIndicator.empty()) return;
    IndicatorInfo info(sender->transform()->position());
    info.Sender = sender;
    DamageDelegate::OnIndicator.Invoke(info);
}

void DamageDirectionCue::OnEnable() { DamageDelegate::OnIndicator.Add(this, &DamageDirectionCue::OnIndicator); }

void DamageDirectionCue::OnDisable() { DamageDelegate::OnIndicator.Remove(this, &DamageDirectionCue::OnIndicator); }

void DamageDirectionCue::OnIndicator(const IndicatorInfo& info) {
    kits::hud::DamageDirectionIndicator* indicator = _indicator.get();
    if (!indicator) return;
    kits::hud::DirectionCue cue;
    cue.sender = info.Sender.get();
    // Direction carries the world position that Show passed in. Show sets no color or time, so
    // those come from IndicatorInfo itself.
    cue.position = info.Direction;
    cue.color = info.Color;
    cue.seconds = info.TimeToShow;
    indicator->Show(cue);
}

} // namespace game
