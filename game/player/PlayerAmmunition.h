#pragma once
#include <cstdint>
#include <functional>

#include "game/persistence/Guid.h"
#include "game/persistence/SaveRecords.h"

namespace game {

class AIDPackData;
class GrenadesData;

// The player's grenade and aid-pack stocks and equipment, kept as the record that goes into the profile.
// Every change of a count invokes the change callback.
class PlayerAmmunition {
public:
    using PlayerAmmunitionData = game::PlayerAmmunitionData;

    explicit PlayerAmmunition(std::function<void()> changed);

    // Stock of the grenade type in use; 0 when that type has no entry.
    std::int32_t GrenadeCount() const;
    const Guid& CurrentGrenade() const { return _data.Grenade; }
    // Stock of the aid-pack type in use; 0 when that type has no entry.
    std::int32_t AIDPackCount() const;
    const Guid& CurrentAIDPack() const { return _data.AIDPack; }
    // A count of any grenade type, for shops and tests; 0 when it has no entry.
    std::int32_t GrenadeCountOf(const Guid& type) const;
    std::int32_t AIDPackCountOf(const Guid& type) const;

    // A copy of the record, for the profile file.
    PlayerAmmunitionData Save() const { return _data; }
    // Replaces the record (members the game never touches are kept as they came).
    void Load(PlayerAmmunitionData data) { _data = std::move(data); }

    // First-start stocks: one entry per map, both made current, an empty knife list. No callback.
    // A missing type leaves its map empty (and is logged).
    void FillDefaultAmmunition(const GrenadesData* greanades, int grenadesCount, const AIDPackData* AIDs,
                               int aidsCount);

    // One grenade of the current type less. Refused (logged, nothing changes) when there is none left.
    void SpendGrenade();
    // More of a grenade type; a type without an entry starts at 0. The current type stays.
    void AddGrenade(const GrenadesData& grenadeType, int value);
    // One aid pack of the current type less. Refused (logged, nothing changes) when there is none left.
    void SpendAIDPack();
    // More of an aid-pack type; a type without an entry starts at 0. The current type stays.
    void AddAIDPack(const AIDPackData& AIDType, int value);

private:
    std::function<void()> _changed;
    PlayerAmmunitionData _data;
};

} // namespace game
