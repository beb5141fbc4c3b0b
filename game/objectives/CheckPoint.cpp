/*
 * Takes a checkpoint from closed through enabled to open and back to closed. Enabling wakes the
 * enemies and then opens it, at once or when the timer finishes; a use closes it and hands the
 * place to the service. _isActivated is the shared gate: true until the opening, so uses during
 * the delay are dropped.
 */
#include "game/objectives/CheckPoint.h"

#include "game/objectives/ControlPointService.h"

namespace game {

void CheckPoint::Awake() { ActivateEnemy(false); }

void CheckPoint::ActivateEnemy(bool state) {
    // The spawner is started on waking but not stopped when the enemies are put to sleep.
    if (state)
        if (EnemyWaveSource* spawner = _enemySpawner.get()) spawner->SpawnActivate();
    for (const auto& enemy : _enemy)
        if (engine::GameObject* go = enemy.get()) go->SetActive(state);
}

void CheckPoint::DisableCheckpoint() {
    CheckPointStateSwitch.Invoke(false);
    _isActivated = true;
    if (kits::hud::NavigationMarker* marker = _navigationElement.get()) marker->SetEnable(false);
}

CheckPointTask CheckPoint::EnableCheckPoint() {
    CheckPointStateSwitch.Invoke(true);
    if (!_enemyExternalControl) ActivateEnemy(true);
    game::Timer* delay = nullptr;
    if (_activationDelay <= 0) {
        EnableCheckpointInter();
    } else {
        // A re-enabled checkpoint drops its old countdown with its subscriptions.
        timer = std::make_unique<game::Timer>(static_cast<float>(_activationDelay));
        timer->OnTimerFinish.Add(this, &CheckPoint::EnableCheckpointInter);
        timer->Start();
        delay = timer.get();
    }
    // A null delay means it has opened already. The task only borrows the timer, which the next
    // delayed enabling replaces.
    _task.emplace(delay, _taskMessage);
    return *_task;
}

void CheckPoint::EnableCheckpointInter() {
    if (timer) timer->OnTimerFinish.Remove(this, &CheckPoint::EnableCheckpointInter);
    _isActivated = false;
    if (kits::hud::NavigationMarker* marker = _navigationElement.get()) marker->SetEnable(true);
    if (engine::Animation* animation = _activateAnimation.get()) animation->Play();
    CheckPointActive.Invoke();
}

void CheckPoint::CheckPointUse(engine::Transform* position) {
    if (_isActivated) return;
    // Closed before the service is told, so a use made from within that call finds the gate shut.
    DisableCheckpoint();
    if (ControlPointService* service = ControlPointService::Instance())
        service->SetControlPoint(position, _interactMessage, _pointUseSound);
}

void CheckPoint::CheckPointUse() { CheckPointUse(_player.get()); }

} // namespace game
