#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <optional>

namespace game {

// The menu's flow hub: owns the game-flow events of the whole run and switches the menu's panels
// (episode and level lists, preview, loading screen, settings, level end, menu camera) in answer.
class UIModChanger : public engine::Component {
public:
    // Game-flow events; created once per process, never cleared.
    static inline engine::Event<> LevelStart;
    static inline engine::Event<> SceneLoaded;
    static inline engine::Event<int, int> LevelEnd;
    static inline engine::Event<> CallLevelPayment;
    static inline engine::Event<> LevelClose;
    static inline engine::Event<> CallCloseLevel;
    static inline engine::Event<> NextLevelLoad;
    static inline engine::Event<> ClearCurrentLevelSaves;
    static inline engine::Event<> ReplayCurrentLevel;
    static inline engine::Event<bool> SettingsCall;
    static inline engine::Event<> SelectEpisode;
    static inline engine::Event<> SelectLevel;
    static inline engine::Event<> LayouyEdit;
    static inline engine::Event<bool> CursorState;
    static inline engine::Event<std::optional<bool>> SpecialCursorDefaultState;

    // False until a hub is created, then true for the rest of the run.
    static bool IsLocked() { return isLocked_; }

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
    static inline bool isLocked_ = false;
};

} // namespace game
