/*
 * Subscribes OnClick to the Button on the same object; a click then raises SettingsCall, passing
 * on whether SceneContextState reports its data as loaded at that moment.
 */
#include "game/ui/SettingsButton.h"

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/SceneContextState.h"

namespace game {

void SettingsButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &SettingsButton::OnClick);
    else engine::Log::Error("SettingsButton on " + gameObject()->name() + " has no Button beside it");
}

void SettingsButton::OnClick() { GameFlowEvents::SettingsCall.Invoke(SceneContextState::IsLoadedData()); }

} // namespace game
