/*
 * Looks up a note's two localised strings and hands them to the HUD's panel.
 */
#include "game/interaction/Note.h"

#include "engine/platform/Log.h"
#include "game/interaction/GameModeUIChanger.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void Note::Active() {
    GameModeUIChanger* changer = GameModeUIChanger::Instance();
    if (!changer || !changer->TextPanel()) {
        engine::Log::Error("Note " + gameObject()->path() + ": the level's HUD has no reading panel");
        return;
    }
    // Filled before the view changes, so the panel opens with this note's text already in place.
    changer->TextPanel()->SetText(LocalizationManager::GetText(_title), LocalizationManager::GetText(_text));
    changer->ChangeState(GameModeUIChanger::UIViewType::readText);
}

} // namespace game
