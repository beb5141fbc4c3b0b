/*
 * Polls the held weapon and the player's profile after each frame's updates and copies their
 * counts into three optional texts. Each count is compared with the one last shown, and the text
 * is touched only on a difference. The remembered values start at a number no 32-bit count equals,
 * so the first pass writes even a zero.
 */
#include "game/player/CharacterHud.h"

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/player/PlayerAmmunition.h"

#include <charconv>

namespace game {

namespace {

// Writes digits into the text's own buffer: a short count stays in place and allocates nothing.
void WriteCount(engine::Text* text, int value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text->text.assign(buffer, end);
}

void WritePair(engine::Text* text, int current, int total) {
    // The first number gets at most 12 characters, the separator 3, and the longest int takes 11,
    // so 32 always suffice.
    char buffer[32];
    char* p = std::to_chars(buffer, buffer + 12, current).ptr;
    *p++ = ' ';
    *p++ = '/';
    *p++ = ' ';
    p = std::to_chars(p, buffer + sizeof buffer, total).ptr;
    text->text.assign(buffer, p);
}

} // namespace

void CharacterHud::Start() {
    // A character that is already set is kept.
    if (!character) character = engine::FindObjectOfType<Character>();
}

void CharacterHud::LateUpdate() {
    const Character* c = character.get();
    if (ammunitionText) {
        const kits::rig::WeaponBehaviour* weapon = c ? c->GetEquippedWeapon() : nullptr;
        // Both counts share one key: 12 and 30 give 12 * 2^32 + 30. The unsigned cast keeps a
        // negative total from spilling into the upper half. Non-negative counts never give -1, the
        // key for no weapon.
        const std::int64_t key =
            weapon ? (std::int64_t(weapon->GetAmmunitionCurrent()) << 32) | std::uint32_t(weapon->GetAmmunitionTotal())
                   : -1;
        if (key != shownAmmunition_) {
            shownAmmunition_ = key;
            if (weapon) WritePair(ammunitionText.get(), weapon->GetAmmunitionCurrent(), weapon->GetAmmunitionTotal());
            else ammunitionText->text.clear();
        }
    }
    const Player* profile = Player::Instance();
    const PlayerAmmunition* stocks = profile ? profile->PlayerAmmunition() : nullptr;
    if (grenadesText) {
        // Without a profile the text shows 0, whereas the ammunition text goes blank without a
        // weapon.
        const int count = stocks ? stocks->GrenadeCount() : 0;
        if (count != shownGrenades_) {
            shownGrenades_ = count;
            WriteCount(grenadesText.get(), count);
        }
    }
    if (aidPacksText) {
        const int count = stocks ? stocks->AIDPackCount() : 0;
        if (count != shownAidPacks_) {
            shownAidPacks_ = count;
            WriteCount(aidPacksText.get(), count);
        }
    }
}

} // namespace game
