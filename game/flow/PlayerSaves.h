#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/ControlPointService.h"
#include "game/objectives/TaskPanel.h"
#include "game/persistence/Guid.h"
#include "game/persistence/SaveRecords.h"
#include "game/player/Character.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Respawn.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/WeaponData.h"
#include "kits/rig/InventoryBehaviour.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class SceneContext;

// The level's checkpoint service: the next checkpoint, where and facing how the last one was
// reached, the weapons picked up in the level, the weapon in hand, the health and whether the level
// was completed. A used checkpoint is recorded and saved, moves the respawn point, plays its sound
// and enables the next one; after the last one the level ends. The level start restores it all.
class PlayerSaves : public ControlPointService {
public:
    // The live service of the running level, or null.
    static PlayerSaves* Instance() { return dynamic_cast<PlayerSaves*>(ControlPointService::Instance()); }

    engine::Ref<TaskPanel> _taskPanel;
    engine::Ref<engine::Transform> _player; // the player's body, moved on restore
    engine::Ref<Respawn> _respawn;
    engine::Ref<engine::AudioSource> _checkPointSound;
    engine::Ref<SceneContext> _sceneContext;
    engine::Ref<kits::rig::InventoryBehaviour> _inventroy;
    engine::Ref<Character> _character; // empty: the one on _player
    engine::Ref<PlayerHealth> _health; // the character's health; empty: the one on _player
    const engine::AudioClip* _defaultCheckpointSound = nullptr;

    void SetControlPoint(engine::Transform* position, std::string_view message, const engine::AudioClip* clip) override;
    // A weapon taken from a dispenser of the level.
    void AddWeapon(const WeaponData& weapon) { _sceneWeapon.push_back(weapon.Guid()); }
    PlayerScore Save();
    void Load(const std::optional<PlayerScore>& data);

    int32_t DestinationPoint() const { return _destinationPoint; }
    bool IsEnded() const { return _isEnded; }
    engine::Vector3 LastControlPointPosition() const { return _lastControlPointPosition; }

    void Awake() override;

    // Defined beside the code: the scene context's type is complete only there.
    STRIKE_REFLECT(PlayerSaves, ControlPointService);

private:
    // The level's checkpoints in order; empty without a handler.
    const std::vector<engine::Ref<CheckPoint>>& _checkPoints() const;
    int32_t CheckPointCount() const { return static_cast<int32_t>(_checkPoints().size()); }
    void ActivateDestinationPoint();
    void RevertToControlPoint();
    void RestoreWeapon();

    int32_t _destinationPoint = 0;
    engine::Vector3 _lastControlPointPosition{};
    engine::Quaternion _lastControlPointRotation = engine::Quaternion::identity();
    std::vector<Guid> _sceneWeapon;
    bool _isEnded = false;
    const game::MasterWeaponContainer* masterContainer = nullptr;
    const engine::AudioClip* _currentSound = nullptr;
    int32_t _activeWeapon = 0;
};

} // namespace game
