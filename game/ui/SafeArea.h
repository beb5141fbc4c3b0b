#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

namespace game {

// Fits its full-screen UI panel into the screen's safe area (the part free of notches and
// cut-outs): the panel's anchors become the safe area as fractions of the screen. Done when created,
// and again when the application gains or loses focus while the device is held otherwise than then.
class SafeArea : public engine::Component {
public:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    // Sets the anchors from the current safe area and screen size.
    void Apply();
    engine::ScreenOrientation RecordedOrientation() const { return _orientation; }

    STRIKE_REFLECT(SafeArea, engine::Component) {}

private:
    engine::ScreenOrientation _orientation = engine::ScreenOrientation::LandscapeLeft;
};

} // namespace game
