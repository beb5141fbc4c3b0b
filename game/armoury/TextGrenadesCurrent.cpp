/*
 * Shows the grenade count from the player's profile rather than from the held weapon, so it keeps
 * updating with empty hands.
 */
#include "game/armoury/TextGrenadesCurrent.h"

#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerAmmunition.h"
#include "game/ui/IntExtension.h"

namespace game {

void TextGrenadesCurrent::Awake() { text_ = GetComponent<engine::Text>(); }

void TextGrenadesCurrent::Tick() {
    engine::Text* text = text_.get();
    if (!text) return;
    const Player* profile = Player::Instance();
    // A missing profile or stock reads as 0 and so takes the empty colour.
    const game::PlayerAmmunition* stocks = profile ? profile->PlayerAmmunition() : nullptr;
    current = stocks ? stocks->GrenadeCount() : 0;
    SetText(*text, IntExtension::NonAllocString(current));
    text->color = current == 0 ? emptyColor : engine::Color::white();
}

} // namespace game
