#include "game/player/ShellLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace game {

void ShellLauncher::Start() {
    if (!shellTemplate) {
        engine::Log::Error("ShellLauncher on " + gameObject()->path() + " has no shell template: it fires nothing");
        return;
    }
    StartCoroutine(Fire());
}

engine::Routine ShellLauncher::Fire() {
    co_await engine::WaitForSeconds(startDelay);
    while (count <= 0 || fired_ < count) {
        engine::Transform* from = muzzle ? muzzle.get() : transform();
        engine::Instantiate(*shellTemplate, from->position(), from->rotation());
        ++fired_;
        // A zero interval would fire every frame: one shell a physics step at most.
        co_await engine::WaitForSeconds(std::max(interval, 0.02f));
    }
}

} // namespace game
