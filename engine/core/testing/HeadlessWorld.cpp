/*
 * Gives a test a world with known platform settings and its own data directory, and clears both
 * away afterwards.
 */
#include "engine/core/testing/HeadlessWorld.h"

#include "engine/platform/Platform.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

HeadlessWorld::HeadlessWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
    Platform::Reset();
    Platform::SetPersistentDataPath(dataDir_);
    Platform::SetSystemLanguage("en");
    world_ = std::make_unique<World>();
}

HeadlessWorld::~HeadlessWorld() {
    // The world goes first, so whatever its objects do on their way out still finds the data path
    // set and the directory in place.
    world_.reset();
    Platform::Reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void HeadlessWorld::RunFor(float seconds, float dt) {
    // The small slack absorbs float error: a quotient that lands just above 60 for one second at
    // 1/60 still gives 60 frames, not 61.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    RunFrames(frames, dt);
}

} // namespace engine::testing
