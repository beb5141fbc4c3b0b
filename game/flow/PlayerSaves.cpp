/*
 * Tracks the player's way through the checkpoints of a level and converts it to and from a
 * PlayerScore. Awake completes the references, and Load applies a stored score and enables the
 * checkpoint it names. Each SetControlPoint call then advances _destinationPoint, asks the
 * SceneContext to save and enables the next checkpoint. Once the index reaches the checkpoint
 * count, ActivateDestinationPoint ends the level instead. The last control point's position and
 * rotation serve the score, the respawn point and the player's placement after loading.
 */
#include "game/flow/PlayerSaves.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/SceneContext.h"
#include "game/flow/UIModChanger.h"
#include "game/objectives/CheckPointHandler.h"
#include "game/services/AnalyticsEvents.h"
#include "game/ui/GameMessagePresenter.h"

namespace game {

void PlayerSaves::Reflect(engine::content::TypeBuilder<PlayerSaves>& r) {
    r.Field("_taskPanel", &PlayerSaves::_taskPanel);
    r.Field("_player", &PlayerSaves::_player);
    r.Field("_respawn", &PlayerSaves::_respawn);
    r.Field("_checkPointSound", &PlayerSaves::_checkPointSound);
    r.Field("_sceneContext", &PlayerSaves::_sceneContext);
    r.Field("_inventroy", &PlayerSaves::_inventroy);
    r.Field("_character", &PlayerSaves::_character);
    r.Field("_health", &PlayerSaves::_health);
    r.Field("_defaultCheckpointSound", &PlayerSaves::_defaultCheckpointSound);
}

void PlayerSaves::Awake() {
    // A player placed as a template copy: its inventory and health are found under its body.
    if (engine::Transform* body = _player.get()) {
        // References set in the scene win. The character is looked up first, because inventory and
        // health are taken from it before the body is searched.
        if (!_character) _character = body->gameObject()->GetComponent<Character>();
        if (!_inventroy && _character) _inventroy = _character->inventory;
        if (!_inventroy) _inventroy = body->gameObject()->GetComponentInChildren<kits::rig::InventoryBehaviour>(true);
        if (!_health && _character) _health = _character->HealthSystem();
        if (!_health) _health = body->gameObject()->GetComponent<PlayerHealth>();
    }
    if (SceneContext* context = _sceneContext.get()) masterContainer = context->MasterWeaponContainer();
    ClaimService();
}

const std::vector<engine::Ref<CheckPoint>>& PlayerSaves::_checkPoints() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no handler.
    static const std::vector<engine::Ref<CheckPoint>> none;
    const CheckPointHandler* handler = CheckPointHandler::Instance();
    return handler ? handler->CheckPoints : none;
}

void PlayerSaves::ActivateDestinationPoint() {
    const int32_t count = CheckPointCount();
    // With 4 checkpoints, indexes 0 to 3 enable a point and index 4 ends the level.
    if (_destinationPoint >= count) {
        if (!_isEnded) {
            // Set before the save so that the score can record it. A finished level that is loaded
            // again comes through here once more and is then not paid twice, though LevelEnd is
            // still raised.
            _isEnded = true;
            UIModChanger::CallLevelPayment.Invoke();
            if (SceneContext* context = _sceneContext.get()) context->Save();
        }
        if (count > 0) LevelChanger::OpenNewLevel.Invoke();
        UIModChanger::LevelEnd.Invoke(0, 0);
        return;
    }
    CheckPoint* point = _checkPoints()[static_cast<size_t>(_destinationPoint)].get();
    if (!point) return;
    CheckPointTask task = point->EnableCheckPoint();
    if (TaskPanel* panel = _taskPanel.get()) panel->SetTask(task);
}

void PlayerSaves::SetControlPoint(engine::Transform* position, std::string_view message,
                                  const engine::AudioClip* clip) {
    const engine::Scene* scene =
        engine::World::current() ? engine::World::current()->scenes().GetActiveScene() : nullptr;
    if (!scene) scene = gameObject()->scene();
    // Sent before the index advances, so the event carries the checkpoint just reached, 0 for the
    // first.
    AnalyticsEvents::CheckPoint(scene ? std::string_view(scene->name()) : std::string_view(), _destinationPoint);
    _destinationPoint += 1;
    _currentSound = clip ? clip : _defaultCheckpointSound;
    // Without a position the previous control point stays in force and is handed to the respawn
    // again below.
    if (position) {
        _lastControlPointPosition = position->position();
        _lastControlPointRotation = position->rotation();
    }
    // Saved before the next checkpoint is enabled: the stored index already names it.
    if (SceneContext* context = _sceneContext.get()) context->Save();
    if (Respawn* respawn = _respawn.get()) respawn->SetNewRespawnPoint(_lastControlPointPosition);
    if (engine::AudioSource* source = _checkPointSound.get())
        if (_currentSound) source->PlayOneShot(_currentSound);
    ActivateDestinationPoint();
    // The message is left out after the last checkpoint, when the call above has already ended the
    // level.
    if (!message.empty() && _destinationPoint < CheckPointCount())
        if (GameMessagePresenter* messages = GameMessagePresenter::Instance()) messages->SearchText(message);
}

PlayerScore PlayerSaves::Save() {
    kits::rig::InventoryBehaviour* inventory = _inventroy.get();
    _activeWeapon = inventory ? inventory->GetEquippedIndex() : 0;
    PlayerScore score;
    score.Position = _lastControlPointPosition;
    score.Rotation = _lastControlPointRotation;
    score.DestinationPoint = _destinationPoint;
    score.Health = _health.get() ? _health->CurrentHealth : 0;
    // The weapons are the ids kept in _sceneWeapon; only the equipped index is read from the
    // inventory.
    score.PlayerWeapons = _sceneWeapon;
    score.IsEnded = _isEnded;
    score.LastActiveWeapon = _activeWeapon;
    return score;
}

void PlayerSaves::Load(const std::optional<PlayerScore>& data) {
    // All points are switched off first, so that only the one named by the index is enabled at the
    // end.
    for (const auto& point : _checkPoints())
        if (CheckPoint* p = point.get()) p->DisableCheckpoint();
    _isEnded = false;
    if (data) {
        _destinationPoint = data->DestinationPoint;
        // A position within about 0.00001 of the origin counts as not stored: the player then
        // stays where the scene put them.
        if (data->Position.sqrMagnitude() >= 1e-10f) {
            _lastControlPointPosition = data->Position;
            _lastControlPointRotation = data->Rotation;
            RevertToControlPoint();
            if (Respawn* respawn = _respawn.get()) respawn->SetNewRespawnPoint(_lastControlPointPosition);
        }
        // A score without a weapon list gives an empty one, and RestoreWeapon then leaves the
        // inventory as it is.
        _sceneWeapon = data->PlayerWeapons.value_or(std::vector<Guid>{});
        _isEnded = data->IsEnded;
        _activeWeapon = data->LastActiveWeapon;
        if (Character* character = _character.get()) character->SetHealth(data->Health);
        else if (PlayerHealth* health = _health.get()) health->CurrentHealth = data->Health;
        RestoreWeapon();
    } else if (Respawn* respawn = _respawn.get()) {
        respawn->SetNewRespawnPoint();
    }
    // Without this check a scene with no checkpoints would end as soon as it loads, since index 0
    // already reaches a count of 0.
    if (CheckPointCount() > 0) ActivateDestinationPoint();
}

void PlayerSaves::RevertToControlPoint() {
    // Done before the body check, so the cursor is locked and hidden even when no player is set.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
    engine::Transform* body = _player.get();
    if (!body) return;
    // Off around the move, so its physics body takes the new place.
    body->gameObject()->SetActive(false);
    body->SetPositionAndRotation(_lastControlPointPosition, _lastControlPointRotation);
    body->gameObject()->SetActive(true);
}

void PlayerSaves::RestoreWeapon() {
    if (_sceneWeapon.empty()) return;
    kits::rig::InventoryBehaviour* inventory = _inventroy.get();
    if (!inventory) return;
    // The ids drive the outer loop, so weapons are added in saved order, whichever container holds
    // them.
    if (masterContainer)
        for (const Guid& id : _sceneWeapon)
            for (const WeaponDataContainer* container : masterContainer->Conainer()) {
                const WeaponData* weapon = container ? container->Find(id) : nullptr;
                if (weapon && weapon->WeaponReference()) inventory->AddWeapon(*weapon->WeaponReference());
            }
    // Runs after the weapons are added, so that the saved index can refer to them; the character
    // refreshes its setup last, from the filled inventory.
    inventory->Init(_activeWeapon);
    if (Character* character = _character.get()) character->RefreshWeaponSetup();
}

} // namespace game
