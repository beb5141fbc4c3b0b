/*
 * Fills the button's label through LocalizationManager; a click still raises the SelectEpisode
 * event when there is no LevelChanger to take the episode.
 */
#include "game/flow/SelectEpisode.h"

#include "game/flow/Episode.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/UIModChanger.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void SelectEpisode::Start() {
    if (_textName && _episode) _textName->text = LocalizationManager::GetText(_episode->Name());
}

void SelectEpisode::OnClick() {
    if (LevelChanger* changer = LevelChanger::Instance()) changer->SetEpisode(_episode);
    UIModChanger::SelectEpisode.Invoke();
}

} // namespace game
