#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/GameFlowEvents.h"

namespace game {

// The menu's flow hub: owns the game-flow events of the whole run and switches the menu's panels
// (episode and level lists, preview, loading screen, settings, level end, menu camera) in answer.
// The events are GameFlowEvents', reached here as UIModChanger::LevelStart and so on.
class UIModChanger : public engine::Component, public GameFlowEvents {
public:
    // Panels and buttons, set in the scene; the hub only shows and hides them.
    engine::Ref<engine::GameObject> _levelChanger;
    engine::Ref<engine::GameObject> _episode;
    engine::Ref<engine::GameObject> _levels;
    engine::Ref<engine::GameObject> _previewPanel;
    engine::Ref<engine::GameObject> _sceneLoadScreen;
    engine::Ref<engine::GameObject> _settingsPanel;
    engine::Ref<engine::GameObject> _replayButtonLevelEnd;
    engine::Ref<engine::GameObject> _nextLevelEnd;
    engine::Ref<engine::GameObject> _closeButtonSettings;
    engine::Ref<engine::GameObject> _closeButtonEnd;
    engine::Ref<engine::GameObject> _levelEndPanel;
    engine::Ref<engine::GameObject> _menuCamera;

    void Awake() override;

    // Button actions.
    void LevelCloseMethod();
    void NextLevel();
    void ReplayLevel();
    void RevertToEpisodeSelector();
    void LayoutEdit();

    // Listeners of the hub's own events.
    void OnStartEvent();
    void OnSceneLoaded();
    void OnEndEvent(int a, int b);
    void OnSettingsPanelCall(bool flag);
    void WeaponaryCloseWithoutAds();
    void OnSelectEpisode();
    void OnSelectLevel();
    // A started scene did not load: the loading screen gives way to the menu again.
    void OnSceneLoadFailed();

    STRIKE_REFLECT(UIModChanger, engine::Component) {
        r.Field("_levelChanger", &UIModChanger::_levelChanger);
        r.Field("_episode", &UIModChanger::_episode);
        r.Field("_levels", &UIModChanger::_levels);
        r.Field("_previewPanel", &UIModChanger::_previewPanel);
        r.Field("_sceneLoadScreen", &UIModChanger::_sceneLoadScreen);
        r.Field("_settingsPanel", &UIModChanger::_settingsPanel);
        r.Field("_replayButtonLevelEnd", &UIModChanger::_replayButtonLevelEnd);
        r.Field("_nextLevelEnd", &UIModChanger::_nextLevelEnd);
        r.Field("_closeButtonSettings", &UIModChanger::_closeButtonSettings);
        r.Field("_closeButtonEnd", &UIModChanger::_closeButtonEnd);
        r.Field("_levelEndPanel", &UIModChanger::_levelEndPanel);
        r.Field("_menuCamera", &UIModChanger::_menuCamera);
        r.Method("LevelCloseMethod", &UIModChanger::LevelCloseMethod);
        r.Method("NextLevel", &UIModChanger::NextLevel);
        r.Method("ReplayLevel", &UIModChanger::ReplayLevel);
        r.Method("RevertToEpisodeSelector", &UIModChanger::RevertToEpisodeSelector);
        r.Method("LayoutEdit", &UIModChanger::LayoutEdit);
    }

private:
    void OnCloseLevel();
};

} // namespace game
