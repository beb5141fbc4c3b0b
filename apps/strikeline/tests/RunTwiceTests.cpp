#include "apps/strikeline/Game.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes a save file from its JSON form with the save tool, as the menu runs' fixtures do.
void WriteSave(const std::string& json, const fs::path& out) {
    const std::string command = std::string(STRIKE_SAVETOOL) + " write '" + json + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// One whole run of the game, headless, from a data directory made anew: every log line it printed.
std::vector<std::string> RunOnce(const fs::path& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const std::string saves = std::string(STRIKE_SOURCE_DIR) + "/apps/strikeline/tests/data/saves/";
    WriteSave(saves + "levels_episode_one.json", dataDir / "LevelsSystem.sdf");
    WriteSave(saves + "profile_after_tutorial.json", dataDir / "AllPlayerData.sdf");

    strikeline::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.script = std::string(STRIKE_SOURCE_DIR) + "/apps/strikeline/tests/data/menu_level_and_back.txt";
    engine::LogCapture log;
    EXPECT_EQ(strikeline::RunGame(options), strikeline::kExitOk);
    return log.Lines();
}

// Everything a run changes process-wide is put back by the next run's start: the second run in the
// same process sees and logs exactly what the first did.
TEST(RunTwiceTest, SecondRunInOneProcessLogsTheSame) {
    const fs::path dataDir = fs::temp_directory_path() / ("strikeline-twice-" + std::to_string(::getpid()));
    const std::vector<std::string> first = RunOnce(dataDir);
    const std::vector<std::string> second = RunOnce(dataDir);
    fs::remove_all(dataDir);

    // The script's last line, then only the quitting game's analytics event.
    ASSERT_GE(first.size(), 2u);
    EXPECT_TRUE(first[first.size() - 2].ends_with("level and back finished")) << first[first.size() - 2];
    EXPECT_EQ(first.back(), "analytics event: AppQuit");
    EXPECT_EQ(first, second);
}

} // namespace
