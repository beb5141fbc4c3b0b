/*
 * Gives access to one overlay and passes the player's camera on to the markers. Instance searches
 * again whenever its cached reference reads null. SetPlayerCamera writes to the markers found at
 * that moment, so one created later keeps its own camera setting.
 */
#include "kits/hud/NavigationOverlay.h"

#include "engine/core/World.h"
#include "kits/hud/NavigationMarker.h"

namespace kits::hud {

NavigationOverlay* NavigationOverlay::Instance() {
    if (NavigationOverlay* overlay = cached_.get()) return overlay;
    engine::World* world = engine::World::current();
    cached_ = world ? world->FindObjectOfType<NavigationOverlay>(true) : nullptr;
    return cached_.get();
}

void NavigationOverlay::SetPlayerCamera(engine::Camera* camera) {
    if (!camera || camera_.get() == camera) return;
    camera_ = camera;
    ++refreshes_;
    engine::World* world = engine::World::current();
    if (!world) return;
    for (NavigationMarker* marker : world->FindObjectsOfType<NavigationMarker>(true)) marker->camera = camera;
}

} // namespace kits::hud
