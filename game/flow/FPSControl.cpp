/*
 * Sets the target frame rate when the component awakes, not every frame.
 */
#include "game/flow/FPSControl.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace game {

void FPSControl::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    engine::Application::SetTargetFrameRate(60);
}

} // namespace game
