#include "game/tutorial/TutorialHint.h"

#include "engine/input/InputSystem.h"
#include "game/ui/TouchOrDesktopHud.h"

namespace game {

TutorialHint::Controls TutorialHint::CurrentControls() {
    if (TouchOrDesktopHud::TouchRun()) return Controls::touch;
    const engine::InputSystem* input = engine::InputSystem::current();
    return input && input->gamepadCount() > 0 ? Controls::pad : Controls::keys;
}

std::string TutorialHint::KeyFor(Controls controls) const {
    if (!_perControls) return _key;
    switch (controls) {
    case Controls::touch: return _key + ".Touch";
    case Controls::pad: return _key + ".Pad";
    case Controls::keys:
    case Controls::none: break;
    }
    return _key + ".Keys";
}

void TutorialHint::Awake() {
    if (!_text) _text = GetComponent<LocalizationText>();
}

// Shown from the first Update on: the text widget below may wake after this object.
void TutorialHint::OnEnable() { _shown = Controls::none; }

void TutorialHint::Update() {
    // Only a change of controls touches the text: a steady frame allocates nothing.
    const Controls now = CurrentControls();
    if (now != _shown && !_key.empty()) Show(now);
}

void TutorialHint::SetKey(const std::string& key) {
    _key = key;
    if (key.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    else if (_shown != Controls::none) Show(CurrentControls());
}

void TutorialHint::Show(Controls controls) {
    _shown = controls;
    if (LocalizationText* text = _text.get()) text->Text(KeyFor(controls));
}

} // namespace game
