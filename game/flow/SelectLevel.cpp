/*
 * Copies a level's data into one list entry and shows it; the name is written by both SetLevel and
 * Start, so a name bound before Start is looked up again there.
 */
#include "game/flow/SelectLevel.h"

#include "game/flow/Episode.h"
#include "game/flow/LevelChanger.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void SelectLevel::SetLevel(const EpisodeLevel* level) {
    _levelObj = level;
    // Null clears the level pointer only; number, scene, name and picture stay as they were.
    if (!level) return;
    _level = level->Level();
    _sceneID = level->SceneID();
    _name = level->Name();
    ShowName();
    if (_levelImage) _levelImage->sprite = level->LevelImage();
}

void SelectLevel::ShowName() {
    if (_textName && !_name.empty()) _textName->text = LocalizationManager::GetText(_name);
}

void SelectLevel::ActivateLevel() {
    if (_lockScreen) _lockScreen->SetActive(false);
}

void SelectLevel::SetSelected(bool selected) {
    _selected = selected;
    if (_selectedMark) _selectedMark->SetActive(selected);
}

void SelectLevel::Start() {
    ShowName();
    // Applies a choice that SetSelected may have stored before Start.
    if (_selectedMark) _selectedMark->SetActive(_selected);
}

void SelectLevel::OnClick() {
    if (LevelChanger* changer = LevelChanger::Instance()) changer->SelectLevel(_levelObj);
}

} // namespace game
