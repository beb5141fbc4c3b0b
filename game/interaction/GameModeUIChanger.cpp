/*
 * Switches the HUD by clearing it first: ChangeState hides the panels, records the new view and
 * turns on what that view needs. Empty panel references are skipped. The character camera and the
 * navigation overlay are not part of the common reset, so a view that does not touch them inherits
 * them from the view before.
 */
#include "game/interaction/GameModeUIChanger.h"

#include "kits/hud/NavigationOverlay.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* go = panel.get()) go->SetActive(shown);
}
} // namespace

void GameModeUIChanger::Awake() { instance_.Claim(this); }

void GameModeUIChanger::ShowCharacterCamera(bool shown) {
    // Switches the camera's whole scene object, so whatever else sits on that object goes on and
    // off with it.
    if (Character* character = _character.get())
        if (engine::Camera* camera = character->GetCameraDepth()) camera->gameObject()->SetActive(shown);
}

void GameModeUIChanger::PointOverlayAt(engine::Camera* camera) {
    if (kits::hud::NavigationOverlay* overlay = kits::hud::NavigationOverlay::Instance())
        overlay->SetPlayerCamera(camera);
}

void GameModeUIChanger::ChangeState(UIViewType type) {
    Show(_soldierUI, false);
    Show(_droneUI, false);
    Show(_codePanelUI, false);
    Show(_lockPickUI, false);
    Show(_indicatorPanel, false);
    if (game::TextPanel* panel = _textPanel.get()) panel->gameObject()->SetActive(false);
    Show(_taskPanel, false);
    Show(_healthBar, false);
    // Recorded before the view's own steps, so code called from them already reads the new state.
    _state = type;

    switch (type) {
    case UIViewType::soldier:
        Show(_taskPanel, true);
        Show(_indicatorPanel, true);
        Show(_soldierUI, true);
        ShowCharacterCamera(true);
        Show(_healthBar, true);
        if (Character* character = _character.get()) PointOverlayAt(character->GetCameraDepth());
        break;
    case UIViewType::codePanel: Show(_codePanelUI, true); break;
    case UIViewType::drone: {
        Show(_taskPanel, true);
        Show(_droneUI, true);
        Show(_indicatorPanel, true);
        ShowCharacterCamera(false);
        // The field holds a plain component, so the interface is reached by a cast; an empty
        // reference or a component of another kind gives null, and the overlay is then handed null
        // instead of keeping the soldier's camera.
        auto* source = dynamic_cast<DroneCameraSource*>(_droneTargetSelector.get());
        PointOverlayAt(source ? source->DroneCamera() : nullptr);
        break;
    }
    // Shows no panel and leaves the character camera as it was.
    case UIViewType::vehicle: break;
    case UIViewType::spectator: ShowCharacterCamera(false); break;
    case UIViewType::lockpick:
        ShowCharacterCamera(false);
        Show(_lockPickUI, true);
        break;
    case UIViewType::readText:
        if (game::TextPanel* panel = _textPanel.get()) {
            // The reset above switched this object off, so it is activated again before Show runs
            // on it.
            panel->gameObject()->SetActive(true);
            panel->Show();
        }
        break;
    }
}

} // namespace game
