#pragma once
#include "engine/core/Event.h"

namespace engine {

// The running application: frame-rate wishes, focus and pause state, quitting.
class Application {
public:
    // -1 means the platform default (vsync only).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool runInBackground() { return runInBackground_; }
    static void SetRunInBackground(bool run) { runInBackground_ = run; }
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    // Asks the host to stop after this frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

    static void Reset();

private:
    friend class World;
    static inline int targetFrameRate_ = -1;
    static inline bool runInBackground_ = false;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
};

} // namespace engine
