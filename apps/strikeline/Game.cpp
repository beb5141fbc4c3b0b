#include "apps/strikeline/Game.h"

#include "apps/strikeline/DemoScene.h"
#include "apps/strikeline/ScriptRunner.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "game/GameTypes.h"
#include "game/core/RunReset.h"
#include "game/services/Ads.h"
#include "game/services/CrashReporter.h"
#include "game/ui/LocalizationManager.h"
#include "kits/ads/AdNetwork.h"
#include "kits/npc/NavDebugView.h"

#include <filesystem>
#include <memory>

namespace strikeline {

void RegisterTypes() { game::RegisterGameTypes(); }

namespace {

engine::HostOptions HostOptionsOf(const Options& o) {
    engine::HostOptions h;
    h.width = o.width;
    h.height = o.height;
    h.fullscreen = o.fullscreen;
    h.dt = o.dt;
    h.seed = o.seed;
    h.safeArea = o.safeArea;
    h.renderScale = o.renderScale;
    h.touch = o.menu == Options::Menu::Touch;
    h.vsync = o.vsync;
    h.fpsCap = o.fpsCap;
    h.showFps = o.showFps;
    return h;
}

// The frame-time readout speaks the game's language once the first scene has read the table.
void LabelFrameTimes(engine::FrameTimeOverlay& overlay) {
    const game::LocalizationTable& table = game::LocalizationManager::Table();
    const std::string* fps = table.Find("FrameTime.FPS");
    const std::string* frame = table.Find("FrameTime.Frame");
    const std::string* slowest = table.Find("FrameTime.Slowest");
    const std::string* ms = table.Find("FrameTime.Milliseconds");
    if (fps && frame && slowest && ms) overlay.SetLabels({*fps, *frame, *slowest, *ms});
}

// The run's advertising network: none with --ads off; a short simulated video in every mode.
std::unique_ptr<kits::ads::AdNetwork> MakeAdNetwork(const Options& o) {
    if (o.ads == Options::Ads::Off) return nullptr;
    kits::ads::NetworkSettings s;
    s.mode = o.ads == Options::Ads::NoFill ? kits::ads::FillMode::NoFill
             : o.ads == Options::Ads::Fail ? kits::ads::FillMode::FailShow
                                           : kits::ads::FillMode::Fill;
    // Scripted runs that watch rewarded videos keep the interstitial timer from stopping game time.
    if (o.ads == Options::Ads::Rewarded) s.demand = kits::ads::RewardedVideo;
    if (o.seed) s.seed = *o.seed;
    // Headless frames take no real time: the network's time passes with the frames, so scripts see
    // the same network every run.
    s.frameClock = o.headless;
    return std::make_unique<kits::ads::AdNetwork>(s);
}

// The desktop bindings, when the content has them; a bad file is reported and the run goes on.
void LoadBindings(const std::string& contentDir, engine::InputSystem& input) {
    for (const char* file : {"default_bindings.json", "character_bindings.json"}) {
        const std::string path = (std::filesystem::path(contentDir) / "input" / file).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        if (!engine::InputBindingLoader::LoadFile(path, input, error)) engine::Log::Error(error);
    }
}

// An installed game keeps its content in share/strikeline/content beside its bin folder; a game run from
// its build tree reads the source tree's content.
std::string DefaultContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "strikeline" / "content";
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return STRIKE_CONTENT_DIR;
}

} // namespace

int RunGame(const Options& o) {
    // A run in a process that already ran one starts as the first did.
    game::ResetForNewRun();
    if (!o.dataDir.empty()) engine::Platform::SetPersistentDataPath(o.dataDir);
    if (!o.language.empty()) engine::Platform::SetSystemLanguage(o.language);
    // Two games saving into one directory would overwrite each other's saves; held until the run returns.
    const engine::DataDirectoryLock dataLock =
        engine::DataDirectoryLock::Acquire(engine::Platform::persistentDataPath());
    if (dataLock.state() == engine::DataDirectoryLock::State::Busy) {
        engine::Log::Error("strikeline: " + dataLock.message());
        return kExitFailure;
    }
    if (dataLock.state() == engine::DataDirectoryLock::State::Unavailable)
        engine::Log::Error("strikeline: " + dataLock.message() + "; playing on without the lock");
    RegisterTypes();
    kits::npc::NavDebugView::enabled = o.navDebug;

    const std::string contentDir = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        engine::Log::Error("strikeline: no content folder at " + contentDir);
        return kExitFailure;
    }
    // A bad script fails before any window opens.
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        std::string error;
        if (!Script::Load(o.script, commands, error)) {
            engine::Log::Error("strikeline: " + error);
            return kExitFailure;
        }
    }

    // Outlives the world, whose Ads listens to it.
    const std::unique_ptr<kits::ads::AdNetwork> adNetwork = MakeAdNetwork(o);
    game::Ads::UseNetwork(adNetwork.get());
    game::CrashReporter::FaultOnceStarted(o.crashTest);
    engine::content::AssetDatabase db(contentDir); // outlives the world: components point at its assets
    std::unique_ptr<engine::Host> host;
    if (o.headless) {
        host = std::make_unique<engine::HeadlessHost>(HostOptionsOf(o));
    } else {
        auto desktop = std::make_unique<engine::DesktopHost>(HostOptionsOf(o));
        if (!desktop->ok()) {
            engine::Log::Error("strikeline: " + desktop->error());
            return kExitFailure;
        }
        host = std::move(desktop);
    }

    LoadBindings(contentDir, host->input());
    engine::SceneManager& scenes = host->world().scenes();
    scenes.SetBuildList(o.demo ? DemoSceneList(db) : GameSceneList(db, o.menu == Options::Menu::Touch));
    if (!o.scene.empty()) {
        const int index = scenes.BuildIndexOf(o.scene);
        if (index < 0 || !scenes.LoadScene(index)) {
            engine::Log::Error("strikeline: --scene " + o.scene +
                               ": no such scene in the scene list, or it does not load");
            return kExitFailure;
        }
    } else if (!scenes.LoadScene(0)) {
        engine::Log::Error("strikeline: the first scene of the build list does not load");
        return kExitFailure;
    }
    LabelFrameTimes(host->frameTimes());

    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) runner = std::make_unique<ScriptRunner>(std::move(commands), *host, o.script);

    int status = kExitOk;
    bool shotRequested = false, shotDone = false, shotOk = false;
    // A screenshot run without a length of its own ends with the picture.
    const bool endsWithShot = !o.screenshot.empty() && o.frames == 0 && o.script.empty();
    for (;;) {
        if (runner) {
            const ScriptRunner::Status s = runner->BeforeFrame();
            if (s == ScriptRunner::Status::Failed) {
                status = kExitFailure;
                break;
            }
            if (s == ScriptRunner::Status::Finished) break;
        }
        if (!o.screenshot.empty() && !shotRequested && host->frames() + 1 >= static_cast<uint64_t>(o.screenshotFrame)) {
            shotRequested = true;
            host->renderer().RequestScreenshot(o.screenshot, [&](bool ok, const std::string&) {
                shotDone = true;
                shotOk = ok;
            });
        }
        const bool more = host->Frame();
        if (runner) runner->AfterFrame();
        if (shotDone && !shotOk) {
            status = kExitFailure;
            break;
        }
        if (shotDone && endsWithShot) break;
        const bool limit = o.frames > 0 && host->frames() >= static_cast<uint64_t>(o.frames);
        if (!more || limit) {
            const char* why = limit                                  ? "the --frames limit was reached"
                              : engine::Application::quitRequested() ? "the game quit"
                                                                     : "the window was closed";
            if (runner && runner->Interrupted(why) == ScriptRunner::Status::Failed) status = kExitFailure;
            break;
        }
    }
    if (runner && !runner->failure().empty()) engine::Log::Error(runner->failure());
    return status;
}

} // namespace strikeline
