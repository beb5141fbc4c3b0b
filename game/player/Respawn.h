#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "game/player/RespawnPoints.h"
#include "kits/hud/HudDamageDisplay.h"

#include <vector>

namespace game {

// The death screen's respawn button: brings the player back at the respawn position with full health.
class Respawn : public engine::Component {
public:
    engine::Ref<engine::Transform> _player;
    engine::Ref<RespawnPoints> _spawnPoints;
    engine::Ref<engine::Button> _respawnButton; // empty: the death screen's button of _hudDamageManager
    engine::Ref<kits::hud::HudDamageDisplay> _hudDamageManager;
    // Set: the player comes back where it died.
    bool _randomRespawnPosition = false;

    // The checkpoint restore and the checkpoints move the respawn position.
    void SetNewRespawnPoint(engine::Vector3 pos);
    // To the first respawn point; with none the position stays.
    void SetNewRespawnPoint();
    void OnRespawnButton();

    engine::Vector3 RespawnPosition() const { return _respawPosition; }

    void Awake() override;
    void Start() override;

    STRIKE_REFLECT(Respawn, engine::Component) {
        r.Field("_player", &Respawn::_player);
        r.Field("_spawnPoints", &Respawn::_spawnPoints);
        r.Field("_respawnButton", &Respawn::_respawnButton);
        r.Field("_hudDamageManager", &Respawn::_hudDamageManager);
        r.Field("_randomRespawnPosition", &Respawn::_randomRespawnPosition);
        r.Method("OnRespawnButton", &Respawn::OnRespawnButton);
        r.Method("SetNewRespawnPoint", static_cast<void (Respawn::*)()>(&Respawn::SetNewRespawnPoint));
    }

private:
    engine::Ref<PlayerHealth> _health;
    engine::Ref<PlayerDamage> _damage;
    std::vector<engine::Ref<engine::Transform>> _respawnPoints;
    engine::Vector3 _respawPosition;
};

} // namespace game
