#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/Game.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/host/HeadlessHost.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace {

// The real game's frames (timers ticking every second, presenters, canvases, the 3D view) allocate
// nothing once a scene has settled.
// Runs the game's scene list headless from a fresh data directory (with the saves the case writes)
// and counts the allocations of 600 frames after 180 frames of settling.
template <class Prepare, class Check>
void CountSettledFrames(const char* name, Prepare prepare, Check check) {
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    strikeline::RegisterTypes();
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    engine::Platform::SetPersistentDataPath(dataDir);
    prepare();
    {
        engine::HeadlessHost host;
        host.world().scenes().SetBuildList(strikeline::GameSceneList(db, false));
        ASSERT_NE(host.world().scenes().LoadScene(0), nullptr);
        for (int i = 0; i < 180; ++i) host.Frame();

        engine::testing::AllocationScope scope;
        for (int i = 0; i < 600; ++i) host.Frame(); // ten seconds: ten timer ticks
        EXPECT_EQ(scope.count(), 0u);
        check(host.world());
    }
    engine::Screen::Reset();
    engine::Platform::Reset();
    std::filesystem::remove_all(dataDir);
}

TEST(MenuFrameAllocationTest, AWaitingMenuAllocatesNothingPerFrame) {
    CountSettledFrames(
        "strikeline-menu-alloc",
        [] {
            game::PlayerInventory profile; // the tutorial is over: the menu waits
            ASSERT_TRUE(game::SaveSystem<game::PlayerInventory>::Save("AllPlayerData", profile));
            game::LevelSaves levels;
            levels.OpenedLevels.emplace();
            ASSERT_TRUE(game::SaveSystem<game::LevelSaves>::Save("LevelsSystem", levels));
        },
        [](engine::World& world) { EXPECT_EQ(world.scenes().sceneCount(), 1); });
}

TEST(MenuFrameAllocationTest, ALevelOnTopOfTheMenuAllocatesNothingPerFrame) {
    CountSettledFrames(
        "strikeline-level-alloc", [] {}, // a first start: the tutorial's level loads over the menu
        [](engine::World& world) { EXPECT_NE(world.scenes().GetSceneByName("Tutorial1"), nullptr); });
}

} // namespace
