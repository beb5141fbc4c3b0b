/*
 * Puts the clock and the application state back to their starting values.
 */
#include "engine/core/Time.h"
#include "engine/core/Application.h"

namespace engine {

void Time::Reset() {
    time_ = unscaledTime_ = fixedTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    // In seconds, which makes 50 steps per second of game time.
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    maximumDeltaTime_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Application::Reset() {
    targetFrameRate_ = -1;
    runInBackground_ = false;
    focused_ = true;
    paused_ = false;
    quitRequested_ = false;
}

} // namespace engine
