/*
 * Runs short text scripts through ScriptRunner against the demo scene in a HeadlessHost, then
 * checks the final status, the failure text and what the script left behind in the world, the
 * input and the data directory. The fixture sets up the process-wide state and the host; Run
 * parses a script and calls BeforeFrame, the host's Frame and AfterFrame in turn until the runner
 * stops. Every Run makes a new runner, but the host and the recorded analytics events last for the
 * whole test, so a later script starts from the state an earlier one left.
 */
#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/Game.h"
#include "apps/strikeline/Script.h"
#include "apps/strikeline/ScriptRunner.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/InputSystem.h"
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
    // The data path is set before the host is made, so the host never runs with another one. The
    // process id in the folder name keeps test processes running at the same time apart.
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
        // The record is shared by the whole process. Clearing it after the scene load keeps events
        // of an earlier test, or of the load itself, from satisfying an expect-event.
        kits::analytics::Analytics::ClearRecorded();
    }
    // The host is dropped by hand because members are destroyed only after this body has run:
    // otherwise it would still be alive while the screen and platform are reset and its data
    // directory is deleted.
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
        // The cap must stay above the longest wait a script can hit. At 60 frames a second walk-to
        // gives up after 60 s, or 3600 frames, which fits in 5000. A script that reaches the cap
        // is still Running and fails the status check below.
        for (int i = 0; i < maxFrames; ++i) {
            // The status is looked at before the frame is run, so a script that is done costs no
            // extra frame. The exact frame counts in the tests rely on this.
            s = runner.BeforeFrame();
            if (s != ScriptRunner::Status::Running) break;
            // A false return means the game has quit. The runner then decides what that means for
            // the script, and AfterFrame is skipped.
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
    // Held by pointer so that it can be made after the data path is set and dropped before the
    // platform is reset.
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(ScriptRunnerTest, ClicksReachTheButton) {
    // The label is two objects: the click hides "Label" and shows "Label Clicked". The second path
    // contains a space, so it has to be quoted to keep it apart from the expected text.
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

// The limit is measured in game time, not wall time, so the test does not have to last ten real
// seconds.
TEST_F(ScriptRunnerTest, WaitingExpectationsGiveUpAfterTenGameSeconds) {
    const double start = engine::Time::timeAsDouble();
    const std::string failure =
        Run("frames 1\nexpect-text Demo:/Canvas/Panel/Button/Label Clicked 9", ScriptRunner::Status::Failed);
    // One frame for "frames 1" plus the 10 s wait gives about 10.017 s. The tolerance of 0.02 is
    // just over one frame of 1/60 s.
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
    // Each script fails on its last line. The final case puts "frames 1" in front to show that the
    // reported line is the failing command's and not always 1.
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
    // Logged for the last case, whose expect-no-event has to find it. It must come after the
    // fixture has cleared the record.
    kits::analytics::Analytics::LogEvent("death");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string failure = Run(c.script, ScriptRunner::Status::Failed);
        // A search rather than a comparison, since the message starts with the script's name,
        // which the table leaves out.
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
}

TEST_F(ScriptRunnerTest, TheScriptsGamepadDrivesActionsAndComesAndGoes) {
    engine::InputAction* jump = host->input().FindAction("Player/Jump");
    engine::InputAction* fire = host->input().FindAction("Player/Fire");
    engine::InputAction* move = host->input().FindAction("Player/Move");
    ASSERT_TRUE(jump && fire && move);
    // The script ends without letting go of anything, and the pad stays connected after its runner
    // is gone, so the checks below read the held state. The last "frames 1" gives the input system
    // a frame to take it in.
    Run("pad-connect\n"
        "pad-button A down\n"
        "pad-axis RightTrigger 1\n"
        "pad-axis LeftStick 0 1\n"
        "frames 1\n",
        ScriptRunner::Status::Finished);
    EXPECT_EQ(host->input().gamepadCount(), 1);
    EXPECT_TRUE(jump->IsPressed());
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(move->ReadValue<engine::Vector2>(), (engine::Vector2{0, 1}));
    // Pulled out with everything held, then plugged in again at rest.
    Run("pad-disconnect\nframes 1\npad-connect\nframes 1\n", ScriptRunner::Status::Finished);
    // The second script had a new runner and could still unplug the first one's pad. The count is
    // back at 1, but the actions must read at rest: nothing held before the unplugging may return
    // with the new connection.
    EXPECT_EQ(host->input().gamepadCount(), 1);
    EXPECT_FALSE(jump->IsPressed());
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_EQ(move->ReadValue<engine::Vector2>(), (engine::Vector2{}));
}

TEST_F(ScriptRunnerTest, ExpectNearFindsTheObjectByPathOrName) {
    // The wall stands at (0, 1.75, 7). Radius 0 passes on the exact spot, so the limit itself
    // counts as near. The second line is off by 0.3 in x and 0.4 in z, a distance of 0.5, which is
    // inside 0.55.
    Run("expect-near \"Demo:/Room/Back Wall\" 0 1.75 7 0\n"
        "expect-near \"Back Wall\" 0.3 1.75 6.6 0.55\n",
        ScriptRunner::Status::Finished);
    struct Case {
        const char* script;
        const char* failure;
    };
    // In the first case the wall is 9 - 7 = 2 away, more than 1.5. "Joint" fails despite its
    // radius of 100, because a bare name has to fit exactly one active object.
    const Case cases[] = {
        {"expect-near \"Back Wall\" 0 1.75 9 1.5",
         "line 1: expect-near Back Wall: at (0.00, 1.75, 7.00), 2.00 from (0.00, 1.75, 9.00)"},
        {"expect-near Demo:/Room/Nothing 0 0 0 1", "line 1: expect-near Demo:/Room/Nothing: no such object"},
        {"expect-near Nothing 0 0 0 1", "line 1: expect-near Nothing: no active object of that name"},
        {"expect-near Joint 0 0 0 100", "line 1: expect-near Joint: 5 active objects have that name; give a path"},
        {"pad-disconnect", "line 1: pad-disconnect the script's gamepad is not connected"},
        {"pad-button A down", "line 1: pad-button A: no gamepad connected (pad-connect first)"},
        {"pad-connect\npad-connect", "line 2: pad-connect the script's gamepad is already connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string failure = Run(c.script, ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        // 1000 is the id of the script's gamepad. A case that fails after pad-connect leaves it
        // plugged in, which would spoil a following case that expects no pad.
        if (host->input().gamepadKnown(1000)) host->input().GamepadDisconnected(1000);
    }
}

TEST_F(ScriptRunnerTest, FilesEventsPauseTapAndQuit) {
    // Only the file's presence is tested, so its content need not be a real save.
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
    // Without a display the screenshot command passes but writes no file.
    EXPECT_FALSE(std::filesystem::exists("headless.png"));
    // Of the ten commands only the tap takes a frame; "quit" ends the script as Finished, with the
    // log line after it still waiting.
    EXPECT_EQ(host->frames(), 1u) << "tap holds the action for one frame";
}

} // namespace

// A stand-in for the player in the demo room: a body tagged "Player" with its camera, and a target.
TEST_F(ScriptRunnerTest, AimAtTurnsTheViewOntoTheNearestLiveObjectAndWalkToGivesUp) {
    engine::World& world = host->world();
    engine::GameObject* body = world.CreateGameObject("Body");
    body->SetTag("Player");
    body->transform()->SetPosition({0, 0, 0});
    engine::GameObject* camera = world.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetParent(body->transform(), false);
    camera->transform()->SetLocalPosition({0, 1.6f, 0});
    // Both share one name, so distance has to decide: the first is 5 away from the body (3-4-5),
    // the second about 28.
    for (const engine::Vector3 at : {engine::Vector3{4, 0, 3}, engine::Vector3{-20, 0, -20}}) {
        engine::GameObject* target = world.CreateGameObject("Target");
        target->transform()->SetPosition(at);
    }
    // The comma separates alternative names. "Nobody" fits no object and is passed over as long as
    // another name does.
    Run("aim-at Nobody,Target\n", ScriptRunner::Status::Finished);
    // The nearer target, at its chest (1.3 m), from the eye at 1.6 m.
    const engine::Vector3 look = camera->transform()->forward();
    const engine::Vector3 want = (engine::Vector3{4, 1.3f, 3} - engine::Vector3{0, 1.6f, 0}).normalized();
    // A dot product of 0.999 allows an error of about 2.5 degrees.
    EXPECT_GT(engine::Vector3::Dot(look, want), 0.999f);

    struct Case {
        const char* script;
        const char* failure;
    };
    // Nothing moves this body, so the walk runs into its time limit with the player still at the
    // origin.
    const Case cases[] = {
        {"aim-at Nobody", "line 1: aim-at Nobody: no active object of that name is alive"},
        {"walk-to 30 0", "line 1: walk-to did not get there within 60 s: the player is at (0.00, 0.00, 0.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string failure = Run(c.script, ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
    // Both pass without any movement. (0.5, 0.5) is 0.71 from the origin, inside the default
    // radius of 0.75. With a duration given, aim-at runs out its 0.2 s instead of failing for want
    // of a target.
    Run("walk-to 0.5 0.5\naim-at Nobody 0.2\n", ScriptRunner::Status::Finished);
}
