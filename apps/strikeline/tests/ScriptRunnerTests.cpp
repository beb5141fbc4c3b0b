#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/Game.h"
#include "apps/strikeline/Script.h"
#include "apps/strikeline/ScriptRunner.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "kits/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace strikeline;

namespace {

// The demo room in a headless host, driven by a script.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : db(STRIKE_CONTENT_DIR) {
        RegisterTypes();
        dataDir =
            (std::filesystem::temp_directory_path() / ("strikeline-runner-" + std::to_string(::getpid()))).string();
        engine::Platform::SetPersistentDataPath(dataDir);
        host = std::make_unique<engine::HeadlessHost>();
        std::string error;
        EXPECT_TRUE(engine::InputBindingLoader::LoadFile(
            std::string(STRIKE_CONTENT_DIR) + "/input/default_bindings.json", host->input(), error))
            << error;
        host->world().scenes().SetBuildList(DemoSceneList(db));
        EXPECT_NE(host->world().scenes().LoadScene(0), nullptr);
        kits::analytics::Analytics::ClearRecorded();
    }
    ~ScriptRunnerTest() override {
        host.reset();
        engine::Screen::Reset();
        engine::Platform::Reset();
        std::filesystem::remove_all(dataDir);
    }

    // Runs the script to its end; the failure message or "".
    std::string Run(const std::string& source, ScriptRunner::Status expected, int maxFrames = 5000) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(Script::Parse(source, commands, error)) << error;
        ScriptRunner runner(std::move(commands), *host, "test.txt");
        ScriptRunner::Status s = ScriptRunner::Status::Running;
        for (int i = 0; i < maxFrames; ++i) {
            s = runner.BeforeFrame();
            if (s != ScriptRunner::Status::Running) break;
            if (!host->Frame()) {
                s = runner.Interrupted("the game quit");
                break;
            }
            runner.AfterFrame();
        }
        EXPECT_EQ(s, expected) << runner.failure();
        return runner.failure();
    }

    engine::content::AssetDatabase db;
    std::string dataDir;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(ScriptRunnerTest, ClicksReachTheButton) {
    Run("click Demo:/Canvas/Panel/Button\n"
        "expect-text \"Demo:/Canvas/Panel/Button/Label Clicked\" Clicked\n"
        "expect-inactive Demo:/Canvas/Panel/Button/Label\n",
        ScriptRunner::Status::Finished);
    // A click is a down and an up a frame apart; the text changed in the frame of the up.
    EXPECT_EQ(host->frames(), 2u);
}

TEST_F(ScriptRunnerTest, EachLoggedEventMatchesOneExpectation) {
    using kits::analytics::Analytics;
    Analytics::LogEvent("level_start_1");
    Analytics::LogEvent("death");
    Analytics::LogEvent("level_start_1");
    const std::string failure =
        Run("expect-event level_start_1\n"
            "expect-event death\n"
            "expect-event level_start_1\n"
            "expect-event death\n",
            ScriptRunner::Status::Failed);
    EXPECT_EQ(failure,
              "test.txt line 4: expect-event \"death\": not logged within 10 s (logged since the last "
              "match: nothing)");
}

TEST_F(ScriptRunnerTest, WaitingExpectationsGiveUpAfterTenGameSeconds) {
    const double start = engine::Time::timeAsDouble();
    const std::string failure =
        Run("frames 1\nexpect-text Demo:/Canvas/Panel/Button/Label Clicked 9", ScriptRunner::Status::Failed);
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 10 + 1.0 / 60, 0.02);
    EXPECT_EQ(
        failure,
        "test.txt line 2: expect-text Demo:/Canvas/Panel/Button/Label: shows \"Click me\", expected \"Clicked 9\"");
}

TEST_F(ScriptRunnerTest, CommandsThatCannotWorkFailNamingTheirLine) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"click Demo:/Canvas/Nowhere", "line 1: click Demo:/Canvas/Nowhere: no such object"},
        {"click Demo:/Room/Floor", "line 1: click Demo:/Room/Floor: not a UI object"},
        {"click Demo:/Canvas/Crosshair", "line 1: click Demo:/Canvas/Crosshair: not hit at its centre"},
        {"expect-inactive Demo:/Props/Spinner", "line 1: expect-inactive Demo:/Props/Spinner: it is active"},
        {"expect-active Demo:/Props/Ghost", "line 1: expect-active Demo:/Props/Ghost: no such object"},
        {"press Player/Teleport", "line 1: press Player/Teleport: no such input action"},
        {"expect-file ../etc/passwd",
         "line 1: expect-file \"../etc/passwd\": not a file name inside the data directory"},
        {"expect-file AllPlayerData.sdf", "line 1: expect-file \"AllPlayerData.sdf\": no such file"},
        {"expect-text \"Demo:/Canvas/Panel/Button/Label Clicked\" Clicked",
         "line 1: expect-text Demo:/Canvas/Panel/Button/Label Clicked: the text is not shown"},
        {"frames 1\nexpect-no-event death", "line 2: expect-no-event \"death\": it was logged"},
    };
    kits::analytics::Analytics::LogEvent("death");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string failure = Run(c.script, ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
}

TEST_F(ScriptRunnerTest, FilesEventsPauseTapAndQuit) {
    std::ofstream(dataDir + "/LevelsSystem.sdf") << "x";
    kits::analytics::Analytics::LogEvent("death");
    Run("expect-no-event level_start_1\n"
        "expect-event death\n"
        "expect-file LevelsSystem.sdf\n"
        "expect-no-file AllPlayerData.sdf\n"
        "tap Player/Fire\n"
        "background\n"
        "foreground\n"
        "screenshot headless.png\n"
        "quit\n"
        "log not reached\n",
        ScriptRunner::Status::Finished);
    EXPECT_TRUE(host->quitting());
    EXPECT_FALSE(std::filesystem::exists("headless.png"));
    EXPECT_EQ(host->frames(), 1u) << "tap holds the action for one frame";
}

} // namespace
