#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace kits::hud {

// A HUD marker of the navigation overlay that points at a place of the level: its rectangle sits
// where the place shows through the player's camera, clamped to the screen edge with an arrow
// toward the place when it is off screen (or behind), with the distance in whole metres.
// SetEnable switches it on and off (its object's active state).
class NavigationMarker : public engine::Component {
public:
    engine::Ref<engine::Transform> target;    // the place pointed at
    engine::Ref<engine::Camera> camera;       // the player's camera; empty: the main camera
    engine::Ref<engine::Canvas> canvas;       // the HUD canvas, for its scale; empty: scale 1
    engine::Ref<engine::RectTransform> arrow; // shown off screen, pointing up when not turned
    engine::Ref<engine::Text> distanceText;   // optional
    std::string distanceSuffix;               // after the metres, as content gives it
    float edgeMargin = 48;                    // screen pixels kept free at the edge
    float arrowDistance = 44;                 // canvas units from the marker\'s centre to the arrow\'s

    void SetEnable(bool state);
    bool IsEnable() const;

    // Where the last update put the marker, in screen pixels, and whether it was clamped there.
    engine::Vector2 ScreenPosition() const { return screen_; }
    bool OffScreen() const { return offScreen_; }

    void LateUpdate() override;

    STRIKE_REFLECT(NavigationMarker, engine::Component) {
        r.Field("target", &NavigationMarker::target);
        r.Field("camera", &NavigationMarker::camera);
        r.Field("canvas", &NavigationMarker::canvas);
        r.Field("arrow", &NavigationMarker::arrow);
        r.Field("distanceText", &NavigationMarker::distanceText);
        r.Field("distanceSuffix", &NavigationMarker::distanceSuffix);
        r.Field("edgeMargin", &NavigationMarker::edgeMargin);
        r.Field("arrowDistance", &NavigationMarker::arrowDistance);
        r.Method("SetEnableOn", &NavigationMarker::SetEnableOn);
        r.Method("SetEnableOff", &NavigationMarker::SetEnableOff);
    }

private:
    void SetEnableOn() { SetEnable(true); }
    void SetEnableOff() { SetEnable(false); }

    engine::Vector2 screen_{};
    bool offScreen_ = false;
    int shownMetres_ = -1;
};

} // namespace kits::hud
