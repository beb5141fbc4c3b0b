#pragma once
#include "engine/core/World.h"
#include "engine/platform/Log.h"

#include <string>

namespace engine::testing {

// A world for tests: a fresh World, a temporary data directory, and frame stepping with a chosen delta.
class HeadlessWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    HeadlessWorld();
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& world() { return *world_; }
    SceneManager& scenes() { return world_->scenes(); }
    const std::string& dataDir() const { return dataDir_; }

    void Step(float dt = kFrame) { world_->Step(dt); }
    void RunFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world_->Step(dt);
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void RunFor(float seconds, float dt = kFrame);

private:
    std::string dataDir_;
    std::unique_ptr<World> world_;
};

} // namespace engine::testing
