/*
 * Keeps the player's profile in memory and mirrors it to one save record. Init must come first: it
 * creates the ammunition store, claims the shared instance and loads the record or the first-start
 * defaults. Purchases and stock changes then edit the fields, raise their events and mostly end in
 * Save, which copies everything into a PlayerInventory and hands it to a background writer.
 * Attachment calls go through FindRecord, so they work on the first owned record of a weapon.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "game/core/RunReset.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/SaveWriter.h"
#include "game/ui/FailedMessagesPresenter.h"

namespace game {
namespace {
// MoneyChange is static and outlives any Player, so its listeners have to be dropped through
// RunReset and not by a destructor.
const RunReset::Registration kResetMoneyChange{[](void*) { Player::MoneyChange.Clear(); }};

std::string Describe(const WeaponData& weapon) {
    return "weapon " + weapon.Name() + " (" + weapon.Guid().ToHexString() + ")";
}
} // namespace

Player* Player::Instance() { return instance_.get(); }

void Player::Init() {
    // Created before Load, which fills it. The callback captures this, and the store is owned by
    // this player, so it cannot outlast the object it calls.
    _playerAmmunition = std::make_unique<game::PlayerAmmunition>([this] { AmmunitionChanged(); });
    // Only the player that wins the slot becomes the inventory provider. The lambda asks
    // Instance() on each call instead of keeping a pointer, so it yields null once that player is
    // gone.
    if (instance_.Claim(this)) SetCurrentProvider([]() -> Inventory* { return Instance(); });
    Load();
}

// Resets the fields first, so a repeated Init does not append to old lists. Neither MoneyChange
// nor AmmunitionChangedEvent is raised here; a listener has to read the starting values itself.
void Player::Load() {
    _isActiveTutorial = true;
    _money = 0;
    _playerWeapons.clear();
    _playerSelectedWeapons.clear();

    std::optional<PlayerInventory> stored = SaveSystem<PlayerInventory>::Load(_name);
    if (!stored) {
        FillFirstStart();
        return;
    }
    // Read before the move below, which may leave the source's grenade map in an unspecified
    // state.
    const bool hasGrenades = stored->AmmunitionData.Grenades.has_value();
    _playerAmmunition->Load(std::move(stored->AmmunitionData));
    // Profiles from before grenades existed: a fixed small stock, whatever a new player starts with.
    if (!hasGrenades) _playerAmmunition->FillDefaultAmmunition(_defaultGrenadeType, 2, _defaultAidPack, 2);
    _money = stored->Money;
    if (stored->PlayerWeapons) _playerWeapons = std::move(*stored->PlayerWeapons);
    if (stored->PlayerSelectedWeapons) _playerSelectedWeapons = std::move(*stored->PlayerSelectedWeapons);
    _isActiveTutorial = stored->TutorialState;
}

void Player::FillFirstStart() {
    for (const WeaponData* weapon : _defaultWeapons) {
        if (!weapon) {
            engine::LogError("player " + _name + ": a default weapon is missing and is left out");
            continue;
        }
        _playerSelectedWeapons.push_back(weapon->Guid());
        // No attachment maps yet: both stay absent until the first attachment purchase creates
        // them.
        _playerWeapons.push_back(PlayerWeaponData{weapon->Guid(), std::nullopt, std::nullopt});
    }
    _playerAmmunition->FillDefaultAmmunition(_defaultGrenadeType, _defaultGrenadeCount, _defaultAidPack,
                                             _defaultAidPackCount);
}

void Player::Save() {
    // Before Init there is no profile in memory; writing would replace the stored one with nothing.
    if (!_playerAmmunition) {
        engine::LogError("player " + _name + " not saved: the profile has not been loaded");
        return;
    }
    // The record is rebuilt in full on each save, so a new persistent field must be added both
    // here and in Load.
    PlayerInventory record;
    record.PlayerWeapons = _playerWeapons;
    record.PlayerSelectedWeapons = _playerSelectedWeapons;
    record.AmmunitionData = _playerAmmunition->Save();
    record.Money = _money;
    record.TutorialState = _isActiveTutorial;
    // Written in the background; the outcome comes back on the main thread.
    auto done = [player = engine::Ref<Player>(this)](bool written) {
        Player* p = player.get();
        if (!p) return;
        if (written) p->_saveFailureLogged = false;
        else p->ReportSaveFailure();
    };
    // A false return means the save was not accepted, so it is reported here at once.
    if (!SaveSystem<PlayerInventory>::SaveAsync(_name, record, std::move(done))) ReportSaveFailure();
}

// Every save handed over is on the disk before the game may be killed.
void Player::OnApplicationQuit() { SaveWriter::WaitForAll(); }

void Player::OnApplicationPause(bool paused) {
    if (paused) SaveWriter::WaitForAll();
}

void Player::ReportSaveFailure() {
    // Every failed action is shown, since each one is progress the player may lose.
    if (FailedMessagesPresenter* presenter = FailedMessagesPresenter::Instance())
        presenter->SearchText(FailedID::SaveFailed);
    if (_saveFailureLogged) return;
    _saveFailureLogged = true;
    engine::LogError("player " + _name + " not saved: the stored profile is kept; the next change tries again");
}

void Player::SaveOutsideTutorial() {
    if (!_isActiveTutorial) Save();
}

void Player::AddMoney(int value) {
    // Saturates instead of wrapping: 2147483647 plus 10 stays 2147483647, where plain signed
    // addition would be undefined behaviour.
    _money = engine::Mathf::AddSaturated(_money, value);
    MoneyChange.Invoke(_money);
    Save();
}

void Player::AddAmmunition(const GrenadesData& grenadeType, int value) {
    // The assert stops debug builds; with asserts compiled out, the check below turns the call
    // into a no-op.
    assert(_playerAmmunition && "Player::Init has not run");
    if (!_playerAmmunition) return;
    _playerAmmunition->AddGrenade(grenadeType, value);
    Save();
}

void Player::AddAmmunition(const AIDPackData& AIDType, int value) {
    assert(_playerAmmunition && "Player::Init has not run");
    if (!_playerAmmunition) return;
    _playerAmmunition->AddAIDPack(AIDType, value);
    Save();
}

bool Player::SpendMoney(const WeaponData& weapon) {
    const std::int32_t price = weapon.Price();
    // A negative price would pass the money check and then add money when subtracted.
    if (price < 0) return false;
    if (_money < price) return false;
    _money -= price;
    // Listeners run before the weapon is added, so during this event the new total is visible but
    // the weapon is not yet owned. With 500 money and a price of 300 they receive 200.
    MoneyChange.Invoke(_money);
    AddWeapon(weapon);
    SaveOutsideTutorial();
    return true;
}

bool Player::SpendMoney(const WeaponData& weapon, int price, AccessoriesType type, int index) {
    if (_money < price || price < 0) return false;
    // Checked before paying: money must not go for an attachment that cannot be recorded.
    PlayerWeaponData* record = FindRecord(weapon);
    if (!record) {
        engine::LogError("attachment not bought: " + Describe(weapon) + " is not owned");
        return false;
    }
    _money -= price;
    MoneyChange.Invoke(_money);
    // Created empty at the first purchase, because SetActiveAttachments refuses a weapon without
    // this map. Nothing is fitted yet, so GetActiveModifiactions still returns 0.
    if (!record->ActiveAttachmentsIndex) record->ActiveAttachmentsIndex.emplace();
    if (!record->BuyedAttachmentsAccessoriess) record->BuyedAttachmentsAccessoriess.emplace();
    // Indexing adds an entry for a type not bought before; its list may be absent and is then
    // created. The index is appended without a duplicate check, so callers should ask
    // DoPlayerHaveThisModifications first.
    SaveList<std::int32_t>& bought = (*record->BuyedAttachmentsAccessoriess)[type];
    if (!bought) bought.emplace();
    bought->push_back(index);
    Save();
    return true;
}

// A successful spend reaches AmmunitionChangedEvent through the store's callback; with no stock
// left, no event follows.
void Player::SpendGrenade() {
    assert(_playerAmmunition && "Player::Init has not run");
    if (_playerAmmunition) _playerAmmunition->SpendGrenade();
}

void Player::SpendAID() {
    assert(_playerAmmunition && "Player::Init has not run");
    if (_playerAmmunition) _playerAmmunition->SpendAIDPack();
}

// The push may reallocate the list, so pointers obtained from FindRecord must not be used after
// it.
void Player::AddWeapon(const WeaponData& weapon) {
    _playerWeapons.push_back(PlayerWeaponData{weapon.Guid(), std::nullopt, std::nullopt});
}

PlayerWeaponData* Player::FindRecord(const WeaponData& weapon) {
    for (PlayerWeaponData& record : _playerWeapons)
        if (record.Weapon == weapon.Guid()) return &record;
    return nullptr;
}

const PlayerWeaponData* Player::FindRecord(const WeaponData& weapon) const {
    // The cast lets both overloads share one search; the other one only reads, so constness is
    // kept in effect.
    return const_cast<Player*>(this)->FindRecord(weapon);
}

bool Player::DoPlayerHaveThisModifications(const WeaponData& weapon, AccessoriesType type, int index) const {
    const PlayerWeaponData* record = FindRecord(weapon);
    if (!record || !record->BuyedAttachmentsAccessoriess) return false;
    const SaveList<std::int32_t>* bought = record->BuyedAttachmentsAccessoriess->Find(type);
    // Two separate misses: no entry for the type, or an entry whose list is absent.
    if (!bought || !*bought) return false;
    return std::find((*bought)->begin(), (*bought)->end(), index) != (*bought)->end();
}

int Player::GetActiveModifiactions(const WeaponData& weapon, AccessoriesType type) const {
    const PlayerWeaponData* record = FindRecord(weapon);
    if (!record || !record->ActiveAttachmentsIndex) return 0;
    const std::int32_t* active = record->ActiveAttachmentsIndex->Find(type);
    // An index of 0 can therefore mean either attachment 0 or nothing recorded;
    // GetAttachmentsArray lets a caller tell them apart.
    return active ? *active : 0;
}

SaveDictionary<AccessoriesType, std::int32_t> Player::GetAttachmentsArray(const WeaponData& weapon) const {
    const PlayerWeaponData* record = FindRecord(weapon);
    if (!record) return std::nullopt;
    return record->ActiveAttachmentsIndex;
}

bool Player::IsSelectedWeapons(const WeaponData& weapon) const {
    return std::find(_playerSelectedWeapons.begin(), _playerSelectedWeapons.end(), weapon.Guid()) !=
           _playerSelectedWeapons.end();
}

void Player::SetActiveAttachments(const WeaponData& weapon, AccessoriesType type, int index) {
    PlayerWeaponData* record = FindRecord(weapon);
    if (!record) {
        engine::LogError("attachment not fitted: " + Describe(weapon) + " is not owned");
        return;
    }
    if (!record->ActiveAttachmentsIndex) {
        engine::LogError("attachment not fitted: " + Describe(weapon) + " has no bought attachments");
        return;
    }
    record->ActiveAttachmentsIndex->Set(type, index);
    Save();
}

void Player::SelectWeapon(const WeaponData& weapon, int index) {
    // An index equal to the size is allowed and appends.
    if (index < 0 || static_cast<size_t>(index) > _playerSelectedWeapons.size()) {
        engine::LogError("weapon not selected: slot " + std::to_string(index) + " is beyond the " +
                         std::to_string(_playerSelectedWeapons.size()) + " selected weapons");
        return;
    }
    const auto slot = _playerSelectedWeapons.begin() + index;
    _playerSelectedWeapons.insert(slot, weapon.Guid());
    // After the insert, the former occupant sits one place further on and is removed. With [A, B]
    // and index 1, inserting C gives [A, C, B], then [A, C]. With index 2 the list becomes [A, B,
    // C], 3 < 3 fails and nothing is erased.
    if (static_cast<size_t>(index) + 1 < _playerSelectedWeapons.size())
        _playerSelectedWeapons.erase(_playerSelectedWeapons.begin() + index + 1);
    // The tutorial flag comes from the profile in use, with this player as fallback, but Save
    // writes this player's own data.
    const Player* profile = Instance();
    if (!(profile ? profile : this)->_isActiveTutorial) Save();
}

void Player::TutorialEnded() {
    _isActiveTutorial = false;
    // Also stores purchases and selections that were held back while the tutorial ran.
    Save();
}

void Player::AmmunitionChanged() { AmmunitionChangedEvent.Invoke(); }

} // namespace game
