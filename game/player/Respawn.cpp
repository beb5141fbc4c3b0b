#include "game/player/Respawn.h"

#include "engine/core/GameObject.h"
#include "game/core/GameFlowEvents.h"

namespace game {

void Respawn::Awake() {
    if (RespawnPoints* points = _spawnPoints.get()) _respawnPoints = points->RespawnPointsList;
}

void Respawn::Start() {
    if (engine::Transform* player = _player.get()) {
        _damage = player->gameObject()->GetComponent<PlayerDamage>();
        _health = player->gameObject()->GetComponent<PlayerHealth>();
    }
    // A display placed as a template copy keeps its death screen's button where scene references
    // cannot reach; the display knows it.
    if (!_respawnButton)
        if (kits::hud::HudDamageDisplay* hud = _hudDamageManager.get()) _respawnButton = hud->_respawnButton;
    if (engine::Button* button = _respawnButton.get()) button->onClick.AddListener(this, &Respawn::OnRespawnButton);
}

void Respawn::SetNewRespawnPoint(engine::Vector3 pos) { _respawPosition = pos; }

void Respawn::SetNewRespawnPoint() {
    if (_respawnPoints.empty()) return;
    if (const engine::Transform* first = _respawnPoints.front().get()) _respawPosition = first->position();
}

void Respawn::OnRespawnButton() {
    GameFlowEvents::CursorState.Invoke(true);
    if (engine::Transform* player = _player.get()) {
        // Deactivated around the move so the character controller and triggers see a jump, not a sweep.
        player->gameObject()->SetActive(false);
        if (!_randomRespawnPosition) player->SetPosition(_respawPosition);
        player->gameObject()->SetActive(true);
    }
    if (PlayerDamage* damage = _damage.get()) damage->IsDead = false;
    if (PlayerHealth* health = _health.get()) {
        health->CurrentHealth = PlayerHealth::kMaxHealth;
        health->RespawnEvent.Invoke();
    }
    if (kits::hud::HudDamageDisplay* hud = _hudDamageManager.get()) hud->Setup(100.0f, 100.0f);
}

} // namespace game
