#pragma once
#include <cstdint>

namespace engine {

// Game and real time as the frame loop advances them. Read by everything; written by the World.
class Time {
public:
    // Game time of this frame (the fixed time inside FixedUpdate); stops while the time scale is 0.
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    // Game time since the previous frame (the fixed step inside FixedUpdate).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    static uint64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

private:
    friend class World;
    static void Reset();

    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline float maximumDeltaTime_ = 1;
    static inline uint64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

} // namespace engine
