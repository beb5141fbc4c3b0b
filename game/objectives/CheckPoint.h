#pragma once
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/objectives/CheckPointTask.h"
#include "game/objectives/EnemyWaveSource.h"
#include "game/services/Timer.h"
#include "kits/hud/NavigationMarker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One step of the level's checkpoint chain (the base of the destination, use and kill kinds). Closed
// from the level start; enabled in its turn, it wakes its enemies and, after its delay, opens and
// lights its marker; its first use while open hands over to the checkpoint service.
class CheckPoint : public engine::Component {
public:
    std::string _interactMessage; // localisation key shown after the use; may be empty
    std::string _taskMessage;     // localisation key of the task
    const engine::AudioClip* _pointUseSound = nullptr;
    engine::Ref<kits::hud::NavigationMarker> _navigationElement;
    engine::Ref<engine::Animation> _activateAnimation;
    int32_t _activationDelay = 0; // seconds between enabling and opening
    // Scene objects of this checkpoint's enemies: switched off is asleep.
    std::vector<engine::Ref<engine::GameObject>> _enemy;
    // Started when the enemies are woken; may be empty.
    engine::Ref<EnemyWaveSource> _enemySpawner;
    // Set: another component wakes the enemies.
    bool _enemyExternalControl = false;
    // The player's body, whose place the use and kill kinds record; empty: no place is recorded.
    engine::Ref<engine::Transform> _player;

    // True while enabled, false when disabled or used.
    engine::Event<bool> CheckPointStateSwitch;
    // Raised when the checkpoint opens.
    engine::Event<> CheckPointActive;

    const std::string& TaskMessage() const { return _taskMessage; }
    // The task made at the last enabling.
    const std::optional<CheckPointTask>& Task() const { return _task; }
    // False only while the checkpoint is open.
    bool IsActivated() const { return _isActivated; }

    CheckPointTask EnableCheckPoint();
    void DisableCheckpoint();
    void ActivateEnemy(bool state);

    void Awake() override;

    STRIKE_REFLECT(CheckPoint, engine::Component) {
        r.Field("_interactMessage", &CheckPoint::_interactMessage);
        r.Field("_taskMessage", &CheckPoint::_taskMessage);
        r.Field("_pointUseSound", &CheckPoint::_pointUseSound);
        r.Field("_navigationElement", &CheckPoint::_navigationElement);
        r.Field("_activateAnimation", &CheckPoint::_activateAnimation);
        r.Field("_activationDelay", &CheckPoint::_activationDelay);
        r.Field("_enemy", &CheckPoint::_enemy);
        r.Field("_enemySpawner", &CheckPoint::_enemySpawner);
        r.Field("_enemyExternalControl", &CheckPoint::_enemyExternalControl);
        r.Field("_player", &CheckPoint::_player);
    }

protected:
    // Uses the checkpoint, if it is open, with position as where it was reached (may be null).
    void CheckPointUse(engine::Transform* position);
    // The same with the player's place.
    void CheckPointUse();

private:
    void EnableCheckpointInter();

    std::unique_ptr<game::Timer> timer;
    bool _isActivated = true;
    std::optional<CheckPointTask> _task;
};

} // namespace game
