/*
 * Keeps grenade and aid-pack counts in maps keyed by type, beside the type currently in use.
 * Spending takes from the current type, while adding names its type and leaves the current one
 * alone. Both go through the shared helpers below, and the callback runs only after the record has
 * changed, so a listener reads the new count.
 */
#include "game/player/PlayerAmmunition.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "game/shop/AIDPackData.h"
#include "game/shop/GrenadesData.h"

namespace game {
namespace {
// An absent map and a type without an entry both read as 0, and the lookup adds nothing.
std::int32_t CountIn(const SaveDictionary<Guid, std::int32_t>& map, const Guid& type) {
    if (!map) return 0;
    const std::int32_t* count = map->Find(type);
    return count ? *count : 0;
}

// Takes one from the stock of type; false (and nothing changes) when there is nothing to take.
bool TakeOne(SaveDictionary<Guid, std::int32_t>& map, const Guid& type, const char* what) {
    std::int32_t* count = map ? map->Find(type) : nullptr;
    // The check comes before the decrement, so a count of 1 may drop to 0 but never below through
    // spending.
    if (!count || *count <= 0) {
        engine::LogError(std::string("no ") + what + " of type " + type.ToHexString() + " left to spend");
        return false;
    }
    *count -= 1;
    return true;
}

// Creates the map and the entry on demand, so a loaded record without either can still receive
// stock. The sum stops at the 32-bit limits instead of overflowing.
void AddTo(SaveDictionary<Guid, std::int32_t>& map, const Guid& type, int value) {
    if (!map) map.emplace();
    std::int32_t& count = (*map)[type];
    count = engine::Mathf::AddSaturated(count, value);
}
} // namespace

PlayerAmmunition::PlayerAmmunition(std::function<void()> changed) : _changed(std::move(changed)) {}

std::int32_t PlayerAmmunition::GrenadeCount() const { return CountIn(_data.Grenades, _data.Grenade); }
std::int32_t PlayerAmmunition::AIDPackCount() const { return CountIn(_data.AIDsPacks, _data.AIDPack); }
std::int32_t PlayerAmmunition::GrenadeCountOf(const Guid& type) const { return CountIn(_data.Grenades, type); }
std::int32_t PlayerAmmunition::AIDPackCountOf(const Guid& type) const { return CountIn(_data.AIDsPacks, type); }

void PlayerAmmunition::FillDefaultAmmunition(const GrenadesData* greanades, int grenadesCount, const AIDPackData* AIDs,
                                             int aidsCount) {
    // Replaces both maps and both current types, so stock already held, including loaded aid
    // packs, is discarded.
    _data.Grenades.emplace();
    // Cleared first, so a missing default does not leave the previous type current.
    _data.Grenade = {};
    if (greanades) {
        _data.Grenades->Set(greanades->Guid(), grenadesCount);
        _data.Grenade = greanades->Guid();
    } else {
        engine::LogError("player has no default grenade type: the grenade stock starts empty");
    }
    _data.AIDsPacks.emplace();
    _data.AIDPack = {};
    if (AIDs) {
        _data.AIDsPacks->Set(AIDs->Guid(), aidsCount);
        _data.AIDPack = AIDs->Guid();
    } else {
        engine::LogError("player has no default aid pack: the aid-pack stock starts empty");
    }
    _data.BuyedKnifes.emplace();
}

void PlayerAmmunition::SpendGrenade() {
    // A refused spend returns before the callback, so listeners hear of real changes only.
    if (!TakeOne(_data.Grenades, _data.Grenade, "grenade")) return;
    if (_changed) _changed();
}

void PlayerAmmunition::AddGrenade(const GrenadesData& grenadeType, int value) {
    AddTo(_data.Grenades, grenadeType.Guid(), value);
    if (_changed) _changed();
}

void PlayerAmmunition::SpendAIDPack() {
    if (!TakeOne(_data.AIDsPacks, _data.AIDPack, "aid pack")) return;
    if (_changed) _changed();
}

void PlayerAmmunition::AddAIDPack(const AIDPackData& AIDType, int value) {
    AddTo(_data.AIDsPacks, AIDType.Guid(), value);
    if (_changed) _changed();
}

} // namespace game
