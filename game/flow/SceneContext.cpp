/*
 * Connects a level scene to the player's profile and to the level's own save file. Start
 * subscribes to the save, replay and weapon events, finds the running level, equips the character
 * and then calls LoadLevel, which either restores the stored progress or starts fresh. _hasLevel
 * decides whether a level file is read, written or deleted, and _name, the level's Guid as text,
 * names that file in all three cases. Save gathers the state from the environment controller and
 * the checkpoint service, and LoadLevel hands the same two parts back to them.
 */
#include "game/flow/SceneContext.h"

#include "engine/platform/Log.h"
#include "game/armoury/WeaponAttachmentKits.h"
#include "game/armoury/WeaponAttachmentManager.h"
#include "game/armoury/WeaponDispenser.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/PlayerSaves.h"
#include "game/flow/UIModChanger.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/services/AnalyticsEvents.h"
#include "game/ui/GameMessagePresenter.h"
#include "kits/rig/WeaponBehaviour.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace game {

namespace {
// Told to the player when the level's file was there but held no progress that could be read.
constexpr std::string_view kProgressLostKey = "Save.LevelProgressLost";
} // namespace

void SceneContext::Start() {
    ChanagableEnvironmentScene::Change.Add(this, &SceneContext::Save);
    UIModChanger::ClearCurrentLevelSaves.Add(this, &SceneContext::ReplayLevel);
    WeaponDispenser::WeaponTaken.Add(this, &SceneContext::OnWeaponTaken);

    const LevelChanger* changer = LevelChanger::Instance();
    const EpisodeLevel* level = changer ? changer->CurrentLevelObj() : nullptr;
    // Set before anything below uses it: LoadLevel asks the LevelChanger for the current level
    // again without null checks and relies on this flag.
    _hasLevel = level != nullptr;
    if (level) {
        _levelGuid = level->Guid();
        _name = _levelGuid.ToHexString();
    } else {
        engine::Log::Info("SceneContext: the scene runs outside a level of the list; its progress is not kept");
    }

    if (!_character && _playerScore && _playerScore->_player)
        _character = _playerScore->_player->gameObject()->GetComponent<Character>();
    // Needs _character, which the lines above may just have filled in, because the inventory can
    // be taken from it.
    EquipWeapons();
    Character* character = _character.get();
    if (Player* player = Player::Instance(); player && character) {
        if (const game::PlayerAmmunition* ammunition = player->PlayerAmmunition()) {
            // The first entry whose Guid equals the profile's choice wins; without a match the
            // character keeps the grenade it already has. The aid pack below follows the same
            // rule.
            if (_grenadesDataContainer)
                for (const GrenadesData* g : _grenadesDataContainer->Data())
                    if (g && g->Guid() == ammunition->CurrentGrenade()) {
                        character->SetGrenadeTemplate(g->Grenade());
                        break;
                    }
            if (_aidPackDataContainer)
                for (const AIDPackData* a : _aidPackDataContainer->Data())
                    if (a && a->Guid() == ammunition->CurrentAIDPack()) {
                        character->SetAIDPack(a);
                        break;
                    }
        }
    }
    // Comes last, so the stored progress is applied to a character that already has its profile
    // weapons, grenade and aid pack.
    LoadLevel();
}

void SceneContext::EquipWeapons() {
    // A player placed as a template copy keeps its inventory out of the scene's reach: take the
    // character's, or the one under the checkpoint service's player body.
    if (!_inventory && _character) _inventory = _character->inventory;
    if (!_inventory && _playerScore && _playerScore->_player)
        _inventory = _playerScore->_player->gameObject()->GetComponentInChildren<kits::rig::InventoryBehaviour>(true);
    kits::rig::InventoryBehaviour* inventory = _inventory.get();
    Player* player = Player::Instance();
    if (inventory && player && _masterWeaponContainer) {
        for (const Guid& id : player->PlayerSelectedWeapons()) {
            // Every match counts: a weapon listed in two categories is added twice.
            for (const WeaponDataContainer* container : _masterWeaponContainer->Conainer()) {
                if (!container) continue;
                for (const WeaponData* weapon : container->Weapons()) {
                    // Skips empty entries, other weapons, and matching weapons that have no
                    // template to add.
                    if (!weapon || weapon->Guid() != id || !weapon->WeaponReference()) continue;
                    kits::rig::WeaponBehaviour* added = inventory->AddWeapon(*weapon->WeaponReference());
                    // The weapon wears what the player fitted in the armoury.
                    if (auto* attachments = added ? WeaponAttachmentKits::Fit(*added->gameObject(), *weapon) : nullptr)
                        attachments->SetAttachments(player->GetAttachmentsArray(*weapon));
                }
            }
        }
    }
    // Runs after the weapons are added, and also when there was no profile or weapon list to add
    // from.
    if (inventory) inventory->Init(0);
    if (Character* character = _character.get()) character->RefreshWeaponSetup();
}

// Each call appends the weapon's Guid, so taking the same weapon twice stores it twice; without a
// checkpoint service the event has no effect.
void SceneContext::OnWeaponTaken(const WeaponData& weapon) {
    if (PlayerSaves* saves = _playerScore.get()) saves->AddWeapon(weapon);
}

void SceneContext::LoadLevel() {
    PlayerSaves* score = _playerScore.get();
    std::optional<EpisodeData> record;
    bool fileWasThere = false;
    if (_hasLevel) {
        std::error_code ec;
        // Asked before loading, so that a missing file can be told from one that gave no record.
        // The error_code overload reports a failed check as false and does not throw.
        fileWasThere = std::filesystem::exists(SaveSystem<EpisodeData>::GetFilePath(_name), ec);
        record = SaveSystem<EpisodeData>::Load(_name);
    }
    const std::string_view analyticsName =
        _hasLevel ? std::string_view(LevelChanger::Instance()->CurrentLevelObj()->AnalyticsName()) : "";
    // Points into record, so it is valid only while record lives; the restore below is given a
    // copy.
    const PlayerScore* stored = nullptr;
    if (record && record->ScenesData) {
        if (const SceneData* scene = record->ScenesData->Find(_levelGuid)) stored = &scene->PlayerPositionData;
    }
    if (record) {
        // A record exists only when _hasLevel is true, so the analytics name below belongs to a
        // real level.
        SetLoadedData(true);
        AnalyticsEvents::Start(analyticsName);
        if (ChanagableEnvironmentScene* environment = _environmentController.get())
            environment->Load(record->SceneChangableEnvironment);
        // A record without this level's entry restores nothing of the player's progress.
        if (score) score->Load(stored ? std::optional<PlayerScore>(*stored) : std::optional<PlayerScore>());
        return;
    }
    // Reached without a level, without a file, or with a file that gave no record; the player is
    // told only in the last case.
    SetLoadedData(false);
    if (_hasLevel) AnalyticsEvents::FirstStart(analyticsName);
    if (fileWasThere)
        if (GameMessagePresenter* messages = GameMessagePresenter::Instance()) messages->SearchText(kProgressLostKey);
    if (score) score->Load(std::nullopt);
}

void SceneContext::Save() {
    if (_hasLevel) {
        ChanagableEnvironmentScene* environment = _environmentController.get();
        std::vector<ChangableObjectData> list = environment ? environment->Save() : std::vector<ChangableObjectData>{};
        PlayerScore score = _playerScore.get() ? _playerScore->Save() : PlayerScore{};
        // Built anew on each save, with this level as its single scene entry; nothing is merged
        // from an earlier record.
        EpisodeData data;
        data.ScenesData.emplace();
        data.ScenesData->Set(_levelGuid, SceneData{score});
        data.SceneChangableEnvironment = std::move(list);
        SaveSystem<EpisodeData>::Save(_name, data);
    }
    // Outside the level check, so the profile is written even when the scene has no level file.
    if (Player* player = Player::Instance()) player->Save();
}

// With the file gone, the next start of this level finds no record and takes the fresh path in
// LoadLevel.
void SceneContext::ReplayLevel() {
    if (!_hasLevel) return;
    AnalyticsEvents::ReplayLevel(_name);
    SaveSystem<EpisodeData>::DeleteSaveFile(_name);
}

} // namespace game
