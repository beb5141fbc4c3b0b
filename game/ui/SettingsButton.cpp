#include "game/ui/SettingsButton.h"

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/flow/SceneContext.h"
#include "game/flow/UIModChanger.h"

namespace game {

void SettingsButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &SettingsButton::OnClick);
    else
        engine::Log::Error("SettingsButton on " + gameObject()->name() + " has no Button beside it");
}

void SettingsButton::OnClick() { UIModChanger::SettingsCall.Invoke(SceneContext::IsLoadedData()); }

}  // namespace game
