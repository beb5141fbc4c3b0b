/*
 * Carries the player to another scene in one coroutine: the trigger starts Transition, which shows
 * the loading screen, awaits Fade, then either has the flow close the level or loads the scene
 * itself. Both ways wait for a loaded scene before fading back and switching the portal off. A
 * load that cannot start fades back and leaves the portal active.
 */
#include "game/tutorial/PortalTeleport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/core/GameFlowEvents.h"
#include "game/ui/LocalizationManager.h"

#include <memory>

namespace game {

void PortalTeleport::Start() { SetAlpha(0); }

void PortalTeleport::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject() || !other.gameObject()->CompareTag("Player")) return;
    StartCoroutine(Transition());
}

void PortalTeleport::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
}

// Starts from the alpha it finds: going from 0 to 1 over 2 seconds, it stands at 0.25 after half a
// second. A duration of zero skips the loop, and with it the division.
engine::Routine PortalTeleport::Fade(float target, float duration) {
    const float start = canvasGroup ? canvasGroup->alpha : 0.0f;
    float elapsed = 0;
    while (elapsed < duration) {
        SetAlpha(start + (target - start) * engine::Mathf::Clamp01(elapsed / duration));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends without drawing its last step, so the exact target is set here.
    SetAlpha(target);
}

engine::Routine PortalTeleport::Transition() {
    _teleporting = true;
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    if (engine::Text* text = sceneText.get()) text->text = LocalizationManager::GetText(displayName);
    co_await Fade(1, fadeDuration);

    engine::SceneManager& scenes = engine::World::current()->scenes();
    if (closeLevel) {
        // The close unloads this scene; the routine ends with it unless the portal survives.
        GameFlowEvents::CallCloseLevel.Invoke();
        // Looked up by name on each check, since the scene may not exist yet when the wait begins.
        co_await engine::WaitUntil([&scenes, this] {
            engine::Scene* next = scenes.GetSceneByName(sceneToLoad);
            return next && next->isLoaded();
        });
    } else {
        std::shared_ptr<engine::AsyncOperation> load =
            scenes.LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Single);
        if (!load) {
            // Nothing to go to: back to the level, the portal kept for what comes next.
            engine::Log::Error("PortalTeleport: scene \"" + sceneToLoad + "\" is not in the scene list");
            co_await Fade(0, fadeDuration);
            if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
            _teleporting = false;
            co_return;
        }
        // The captured shared pointer keeps the operation alive while the routine waits.
        co_await engine::WaitUntil([load] { return load->isDone(); });
    }

    co_await Fade(0, fadeDuration);
    _teleporting = false;
    gameObject()->SetActive(false);
}

} // namespace game
