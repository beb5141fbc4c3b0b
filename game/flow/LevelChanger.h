#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InstanceSlot.h"
#include "game/flow/Episode.h"
#include "game/flow/SelectLevel.h"
#include "game/persistence/Guid.h"
#include "game/persistence/SaveMap.h"
#include "game/rewards/LevelNumberSource.h"
#include "game/ui/FailedMessagesPresenter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The menu's level list: episodes and their levels, the opened level per episode ("LevelsSystem"),
// and the starts, closes, replays and next levels of the scenes loaded on top of the menu.
class LevelChanger : public engine::Component, public LevelNumberSource {
public:
    // The first LevelChanger that initialised; null once it is destroyed.
    static LevelChanger* Instance() { return instance_.get(); }
    // Raised when a level has been completed.
    static inline engine::Event<> OpenNewLevel;
    // Raised when a started scene could not be loaded (not in the scene list, its file missing or
    // broken): the hub puts the menu back, then the failure message shows.
    static inline engine::Event<> SceneLoadFailed;

    std::string _fileName = "LevelsSystem";
    engine::Ref<engine::Text> _episodeName;
    engine::Ref<engine::Text> _levelDescription;
    engine::Ref<engine::Image> _levelImage;
    engine::Ref<engine::Transform> _levelsRoot;
    std::shared_ptr<const engine::Template> _levelTemplate;
    engine::Ref<engine::Button> _levelStartButton;
    engine::Ref<engine::Button> _lockStartButton;
    const Episode* _tutorial = nullptr;
    engine::Ref<FailedMessagesPresenter> _failedMessagesPresenter;

    int32_t CurrentLevel() const override { return _currentLevel; }
    const Episode* CurrentEpisode() const { return _currentEpisode; }
    const EpisodeLevel* CurrentLevelObj() const { return _currentLevelObj; }
    // True from the last entry of the list on (also past it, as after the death match).
    bool IsLastLevelCurrentEpisode() const { return _currentLevel >= static_cast<int32_t>(_levels.size()); }
    int32_t OpenedLevel() const { return _openedLevel; }
    std::optional<int32_t> CurrentLoadScene() const { return currentLoadScene; }
    const std::vector<engine::Ref<game::SelectLevel>>& Levels() const { return _levels; }

    // Called once by the menu's entry point, after the profile.
    void Init();
    void SetEpisode(const Episode* episode);
    void SelectLevel(const EpisodeLevel* level);
    void OpenArmory();
    void OpenDeathMatch();
    void StartLevel();
    void NextLevelOpened();

    STRIKE_REFLECT(LevelChanger, engine::Component) {
        r.Field("_fileName", &LevelChanger::_fileName);
        r.Field("_episodeName", &LevelChanger::_episodeName);
        r.Field("_levelDescription", &LevelChanger::_levelDescription);
        r.Field("_levelImage", &LevelChanger::_levelImage);
        r.Field("_levelsRoot", &LevelChanger::_levelsRoot);
        r.Field("_levelTemplate", &LevelChanger::_levelTemplate);
        r.Field("_levelStartButton", &LevelChanger::_levelStartButton);
        r.Field("_lockStartButton", &LevelChanger::_lockStartButton);
        r.Field("_tutorial", &LevelChanger::_tutorial);
        r.Field("_failedMessagesPresenter", &LevelChanger::_failedMessagesPresenter);
        r.Method("OpenArmory", &LevelChanger::OpenArmory);
        r.Method("OpenDeathMatch", &LevelChanger::OpenDeathMatch);
        r.Method("StartLevel", &LevelChanger::StartLevel);
    }

private:
    // Game-flow listeners.
    void LevelClose();
    void LoadSceneUnSubsrcube();
    void NextLevel();
    void ReplayLevel();

    void Load();
    void RebuildLevels();
    void UnlockOpened();
    void StartNormalLevel();
    void StartSpecialScene(int32_t sceneId);
    void BeginLoad(int32_t sceneId);
    void LoadFailed(int32_t sceneId);
    void Save();

    static inline InstanceSlot<LevelChanger> instance_;

    std::vector<engine::Ref<game::SelectLevel>> _levels;
    int32_t _currentLevel = 1;
    int32_t _sceneID = 1;
    int32_t _openedLevel = 1;
    std::optional<int32_t> currentLoadScene;
    std::shared_ptr<engine::AsyncOperation> currentScene;
    const Episode* _currentEpisode = nullptr;
    const EpisodeLevel* _currentLevelObj = nullptr;
    SaveMap<Guid, int32_t> _episodeOpenedLevels;
};

} // namespace game
