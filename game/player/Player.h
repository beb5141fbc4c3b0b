#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/InstanceSlot.h"
#include "game/persistence/AccessoriesType.h"
#include "game/persistence/Guid.h"
#include "game/persistence/SaveRecords.h"
#include "game/player/PlayerAmmunition.h"
#include "game/shop/AIDPackData.h"
#include "game/shop/GrenadesData.h"
#include "game/shop/Inventory.h"
#include "game/shop/WeaponData.h"

namespace game {

// The player profile of the menu scene: money, owned weapons with their attachments, the two
// carried weapons, grenade and aid-pack stocks and the tutorial flag, all kept in one save file.
// Levels reach it through Instance(). Weapon arguments must name catalogue weapons; attachment
// operations on a weapon the player does not own are refused and logged.
class Player : public engine::Component, public Inventory {
public:
    // The profile in use: taken by the first Init, empty again once that player is destroyed.
    static Player* Instance();
    // Raised with the new total after every change of money.
    static inline engine::Event<std::int32_t> MoneyChange;

    // Authored first-start configuration.
    std::string _name = "AllPlayerData";
    // Owned and selected on first start, in slot order.
    std::vector<const WeaponData*> _defaultWeapons;
    const GrenadesData* _defaultGrenadeType = nullptr;
    std::int32_t _defaultGrenadeCount = 0;
    const AIDPackData* _defaultAidPack = nullptr;
    std::int32_t _defaultAidPackCount = 0;
    // Raised after every change of a grenade or aid-pack count.
    engine::AuthoredEvent<> AmmunitionChangedEvent;

    // Loads the profile file, or takes the first-start configuration when there is none.
    void Init();
    // Writes the whole profile. A failed write keeps the stored profile, tells the player through
    // the failure-message presenter and is logged once until a save succeeds; the next save retries.
    void Save();
    // Quitting and going to the background wait for the saves still being written.
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    // Adds value (may be 0) to the money, held at the 32-bit limits, raises MoneyChange, saves.
    void AddMoney(int value) override;
    void AddAmmunition(const GrenadesData& grenadeType, int value) override;
    void AddAmmunition(const AIDPackData& AIDType, int value) override;
    // Buys a weapon at its price; false (nothing changes) for a negative price or too little money.
    // Saved at once only when the tutorial is over.
    bool SpendMoney(const WeaponData& weapon);
    // Buys one attachment of an owned weapon at the caller's price; false (nothing changes) for a
    // negative price, too little money or a weapon not owned. Does not fit it.
    bool SpendMoney(const WeaponData& weapon, int price, AccessoriesType type, int index);
    // One grenade / aid pack of the current type less; not saved until the next save.
    void SpendGrenade();
    void SpendAID();
    // Owns one more weapon, without attachments; no save and no check for one already owned.
    void AddWeapon(const WeaponData& weapon);

    bool DoPlayerHaveThisModifications(const WeaponData& weapon, AccessoriesType type, int index) const;
    // The fitted attachment index of that kind; 0 when none is recorded.
    int GetActiveModifiactions(const WeaponData& weapon, AccessoriesType type) const;
    // The fitted attachments of the weapon; absent before its first attachment purchase (or when not owned).
    SaveDictionary<AccessoriesType, std::int32_t> GetAttachmentsArray(const WeaponData& weapon) const;
    bool IsSelectedWeapons(const WeaponData& weapon) const;
    // Fits an attachment of a weapon that has bought attachments; saves.
    void SetActiveAttachments(const WeaponData& weapon, AccessoriesType type, int index);
    // Puts the weapon into slot index (0 to the number of selected weapons), replacing what stood
    // there. Saved at once only when the tutorial is over.
    void SelectWeapon(const WeaponData& weapon, int index);
    // The tutorial is done for good; saves.
    void TutorialEnded();
    void AmmunitionChanged();

    const std::vector<PlayerWeaponData>& PlayerWeapons() const { return _playerWeapons; }
    const std::vector<Guid>& PlayerSelectedWeapons() const { return _playerSelectedWeapons; }
    std::int32_t Money() const { return _money; }
    // Null before Init.
    game::PlayerAmmunition* PlayerAmmunition() const { return _playerAmmunition.get(); }
    bool IsActiveTutorial() const { return _isActiveTutorial; }
    // The profile in use still has its tutorial to play; false while there is no profile.
    static bool TutorialRunning() {
        Player* p = Instance();
        return p && p->IsActiveTutorial();
    }

    STRIKE_REFLECT(Player, engine::Component) {
        r.Field("_name", &Player::_name);
        r.Field("_defaultWeapons", &Player::_defaultWeapons);
        r.Field("_defaultGrenadeType", &Player::_defaultGrenadeType);
        r.Field("_defaultGrenadeCount", &Player::_defaultGrenadeCount);
        r.Field("_defaultAidPack", &Player::_defaultAidPack);
        r.Field("_defaultAidPackCount", &Player::_defaultAidPackCount);
        r.Field("AmmunitionChangedEvent", &Player::AmmunitionChangedEvent);
        r.Method("Init", &Player::Init);
        r.Method("Save", &Player::Save);
        r.Method("AddMoney", &Player::AddMoney);
        r.Method("TutorialEnded", &Player::TutorialEnded);
    }

private:
    static inline InstanceSlot<Player> instance_;

    void Load();
    void FillFirstStart();
    // The first record of the weapon, or null when it is not owned.
    PlayerWeaponData* FindRecord(const WeaponData& weapon);
    const PlayerWeaponData* FindRecord(const WeaponData& weapon) const;
    // Saves unless the tutorial is still running (its purchases wait for a later save).
    void SaveOutsideTutorial();
    void ReportSaveFailure();

    std::int32_t _money = 0;
    std::vector<PlayerWeaponData> _playerWeapons;
    std::vector<Guid> _playerSelectedWeapons;
    std::unique_ptr<game::PlayerAmmunition> _playerAmmunition;
    bool _isActiveTutorial = false;
    // Set by a failed write, cleared by the next good one, so a full disk is logged once.
    bool _saveFailureLogged = false;
};

} // namespace game
