#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class AsyncOperation;
}

namespace game {

// A trigger volume that takes the player to another scene behind a loading screen: fade in, load,
// fade out, then switch itself off. Fades run on game time, so a pause holds them.
class PortalTeleport : public engine::Component {
public:
    std::string displayName; // a localisation key
    std::string sceneToLoad;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> sceneText;
    float fadeDuration = 1;
    // Levels play on top of the menu, so a replacing load would drop the menu: with this set the
    // portal closes the level through the flow instead (the same close as the Exit button), and the
    // flow decides what opens next (the armoury while the tutorial runs).
    bool closeLevel = false;

    // True from the player's entry until the routine has ended.
    bool IsTeleporting() const { return _teleporting; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(PortalTeleport, engine::Component) {
        r.Field("displayName", &PortalTeleport::displayName);
        r.Field("sceneToLoad", &PortalTeleport::sceneToLoad);
        r.Field("loadingScreen", &PortalTeleport::loadingScreen);
        r.Field("canvasGroup", &PortalTeleport::canvasGroup);
        r.Field("sceneText", &PortalTeleport::sceneText);
        r.Field("fadeDuration", &PortalTeleport::fadeDuration);
        r.Field("closeLevel", &PortalTeleport::closeLevel);
    }

private:
    engine::Routine Transition();
    engine::Routine Fade(float target, float duration);
    void SetAlpha(float alpha);

    bool _teleporting = false;
};

} // namespace game
