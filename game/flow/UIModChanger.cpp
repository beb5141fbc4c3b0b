/*
 * Turns flow events and button presses into panel visibility and further events. Awake subscribes
 * the hub, after which its handlers switch panels through Show, which skips references that are
 * not set. The closing actions first bring the menu back with OnCloseLevel and then raise
 * LevelClose, so listeners run with the menu already visible. NextLevel and ReplayLevel raise
 * their load events only after that close.
 */
#include "game/flow/UIModChanger.h"

#include "engine/core/GameObject.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/Pause.h"
#include "game/flow/SceneContext.h"
#include "game/player/Player.h"
#include "game/services/Ads.h"

namespace game {
namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
} // namespace

void UIModChanger::Awake() {
    Lock();
    LevelStart.Add(this, &UIModChanger::OnStartEvent);
    LevelEnd.Add(this, &UIModChanger::OnEndEvent);
    SceneLoaded.Add(this, &UIModChanger::OnSceneLoaded);
    SettingsCall.Add(this, &UIModChanger::OnSettingsPanelCall);
    CallCloseLevel.Add(this, &UIModChanger::WeaponaryCloseWithoutAds);
    SelectEpisode.Add(this, &UIModChanger::OnSelectEpisode);
    SelectLevel.Add(this, &UIModChanger::OnSelectLevel);
    LevelChanger::SceneLoadFailed.Add(this, &UIModChanger::OnSceneLoadFailed);
}

void UIModChanger::OnStartEvent() {
    Show(_levelChanger, false);
    Show(_sceneLoadScreen, true);
    // Pause stops the time scale, so a level started from a paused state must end the pause first.
    if (Pause* pause = Pause::Instance()) pause->DeactivePause();
}

void UIModChanger::OnSceneLoadFailed() {
    Show(_sceneLoadScreen, false);
    Show(_menuCamera, true);
    Show(_levelChanger, true);
    Show(_levelEndPanel, false);
}

void UIModChanger::OnSceneLoaded() {
    Show(_sceneLoadScreen, false);
    Show(_menuCamera, false);
}

void UIModChanger::OnEndEvent(int, int) {
    Show(_levelEndPanel, true);
    // Replay is offered only when the level was started from its save file and no tutorial is
    // running.
    Show(_replayButtonLevelEnd, SceneContext::IsLoadedData() && !Player::TutorialRunning());
    LevelChanger* changer = LevelChanger::Instance();
    // Without a LevelChanger this is false, so the next button is shown and not the close button.
    const bool last = changer && changer->IsLastLevelCurrentEpisode();
    Show(_closeButtonEnd, last);
    Show(_nextLevelEnd, !last);
}

void UIModChanger::OnCloseLevel() {
    Show(_menuCamera, true);
    Show(_levelChanger, true);
    Show(_levelEndPanel, false);
}

void UIModChanger::OnSettingsPanelCall(bool) {
    Pause* pause = Pause::Instance();
    if (!pause) return;
    // The event's flag is ignored: each call flips the pause. The panel below reads the state
    // after the flip, so both open and close together.
    if (pause->IsPause()) pause->DeactivePause();
    else pause->ActivePause();
    Show(_settingsPanel, pause->IsPause());
    Show(_closeButtonSettings, !Player::TutorialRunning());
}

void UIModChanger::OnSelectEpisode() {
    Show(_episode, false);
    Show(_levels, true);
    Show(_previewPanel, false);
}

void UIModChanger::OnSelectLevel() { Show(_previewPanel, true); }

void UIModChanger::RevertToEpisodeSelector() {
    Show(_episode, true);
    Show(_levels, false);
}

void UIModChanger::LayoutEdit() { LayouyEdit.Invoke(); }

void UIModChanger::LevelCloseMethod() {
    OnCloseLevel();
    LevelClose.Invoke();
    if (!Player::TutorialRunning()) Ads::InterstitialShow.Invoke();
}

void UIModChanger::WeaponaryCloseWithoutAds() {
    OnCloseLevel();
    LevelClose.Invoke();
}

// The close, with its advert request outside the tutorial, is complete before the next load is
// asked for.
void UIModChanger::NextLevel() {
    LevelCloseMethod();
    NextLevelLoad.Invoke();
}

// The old scene's context still exists while its save is cleared; only then is it loaded again.
void UIModChanger::ReplayLevel() {
    Show(_settingsPanel, false);
    Show(_levelEndPanel, false);
    LevelClose.Invoke();
    ClearCurrentLevelSaves.Invoke();
    ReplayCurrentLevel.Invoke();
}

} // namespace game
