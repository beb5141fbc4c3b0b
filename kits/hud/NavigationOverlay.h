#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace kits::hud {

// The navigation-marker overlay of the HUD: the camera through which every marker is projected.
class NavigationOverlay : public engine::Component {
public:
    // The cached overlay; with none cached, the first one of the loaded scenes (may be null).
    static NavigationOverlay* Instance();

    // Ignores null and the camera already set; otherwise points every marker at the new camera.
    void SetPlayerCamera(engine::Camera* camera);
    engine::Camera* PlayerCamera() const { return camera_.get(); }
    // How many times markers were re-pointed (a repeated camera does not count).
    int RefreshCount() const { return refreshes_; }

    STRIKE_REFLECT(NavigationOverlay, engine::Component) {}

private:
    static inline engine::Ref<NavigationOverlay> cached_;
    engine::Ref<engine::Camera> camera_;
    int refreshes_ = 0;
};

} // namespace kits::hud
