#include "game/flow/Pause.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void Pause::Awake() {
    instance_.Claim(this);
    engine::DontDestroyOnLoad(gameObject());
}

void Pause::ActivePause() {
    if (_isPause) return;
    engine::Time::SetTimeScale(0);
    _isPause = true;
}

void Pause::DeactivePause() {
    if (!_isPause) return;
    engine::Time::SetTimeScale(1);
    _isPause = false;
}

// Coming back always resumes, even when the settings panel had paused the game before.
void Pause::OnApplicationPause(bool paused) {
    if (paused) ActivePause();
    else DeactivePause();
}

} // namespace game
