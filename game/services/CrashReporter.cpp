/*
 * Keeps its root object alive across scene loads, prepares the crash kit on the main thread, and
 * starts the kit once a dependency check has passed. Awake does the main-thread part before Start
 * launches the check. If the check fails, the error is logged and the kit is not started.
 */
#include "game/services/CrashReporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "kits/crash/CrashKit.h"

#include <filesystem>

namespace game {

std::string_view CrashReporter::Version() { return STRIKE_GAME_VERSION; }

void CrashReporter::Awake() {
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    kits::crash::CrashKit::PrepareMainThread();
}

void CrashReporter::Start() {
    kits::crash::CrashSettings settings;
    settings.reportDirectory = (std::filesystem::path(engine::Platform::persistentDataPath()) / "crashes").string();
    settings.version = std::string(Version());
    // Read here on the main thread, so the worker does not touch the static flag; setting it after
    // Start has no effect.
    const bool fault = faultOnceStarted_;
    // The continuation runs on the check's worker thread: it touches only the crash kit and the log.
    kits::crash::CrashKit::CheckAndFixDependencies(settings, [settings, fault](kits::crash::DependencyStatus status) {
        if (status != kits::crash::DependencyStatus::Available) {
            engine::Log::Error(
                "crash reporting: could not resolve all dependencies of the crash SDK (the report folder "
                "and the unwinder): " +
                std::string(kits::crash::ToString(status)));
            return;
        }
        kits::crash::CrashKit::StartDefaultApp(settings);
        if (fault) engine::World::PostToMainThread([] { kits::crash::CrashKit::CrashTestFault(); });
    });
}

} // namespace game
