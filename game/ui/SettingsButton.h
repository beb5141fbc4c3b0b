#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// The settings button: asks the flow hub to toggle the settings panel and the pause.
class SettingsButton : public engine::Component {
public:
    void Awake() override;
    void OnClick();

    STRIKE_REFLECT(SettingsButton, engine::Component) { r.Method("OnClick", &SettingsButton::OnClick); }
};

} // namespace game
