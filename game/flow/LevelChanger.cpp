/*
 * Keeps the menu's level list and loads scenes additively on top of the menu. Init subscribes to
 * the flow events, then Load restores the saved progress or starts the tutorial's first level.
 * SetEpisode rebuilds the entries, SelectLevel fills the preview and stores the level number and
 * scene id, and the start methods hand a scene id to BeginLoad. A finished load raises
 * SceneLoaded, which makes the new scene active, while a failed one goes through LoadFailed.
 * Completing a level raises the opened level and saves it.
 */
#include "game/flow/LevelChanger.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/RunReset.h"
#include "game/flow/Episode.h"
#include "game/flow/Pause.h"
#include "game/flow/SelectLevel.h"
#include "game/flow/UIModChanger.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/LocalizationManager.h"
#include "kits/analytics/Analytics.h"

namespace game {
namespace {
// Static events outlive the scenes; a new run starts with no listener of the last one, and so does
// the analytics recorder the automation reads.
const RunReset::Registration kResetRun{[](void*) {
    LevelChanger::OpenNewLevel.Clear();
    LevelChanger::SceneLoadFailed.Clear();
    kits::analytics::Analytics::ClearRecorded();
}};
} // namespace

namespace {
constexpr int32_t kArmoryScene = 1;
constexpr int32_t kDeathMatchScene = 2;
constexpr std::string_view kLoadFailedKey = "FailedMessage.LevelLoad";

void Show(const engine::Ref<engine::Button>& b, bool visible) {
    if (b) b->gameObject()->SetActive(visible);
}
} // namespace

void LevelChanger::Init() {
    // The listeners are added before Load, because Load may start a scene at once and its
    // completion is handled through SceneLoaded.
    instance_.Claim(this);
    OpenNewLevel.Add(this, &LevelChanger::NextLevelOpened);
    UIModChanger::LevelClose.Add(this, &LevelChanger::LevelClose);
    UIModChanger::SceneLoaded.Add(this, &LevelChanger::LoadSceneUnSubsrcube);
    UIModChanger::NextLevelLoad.Add(this, &LevelChanger::NextLevel);
    UIModChanger::ReplayCurrentLevel.Add(this, &LevelChanger::ReplayLevel);
    if (_levelStartButton) _levelStartButton->onClick.AddListener(this, &LevelChanger::StartLevel);
    if (_lockStartButton) _lockStartButton->onClick.AddListener(this, &LevelChanger::StartLevel);
    Load();
}

void LevelChanger::Load() {
    std::optional<LevelSaves> saves = SaveSystem<LevelSaves>::Load(_fileName);
    if (saves) {
        if (saves->OpenedLevels) _episodeOpenedLevels = *saves->OpenedLevels;
        // A save exists but the tutorial is unfinished: the player continues in the armoury
        // instead of waiting in the menu.
        if (Player::TutorialRunning()) StartSpecialScene(kArmoryScene);
        return;
    }
    // The very first run goes straight into the tutorial's first level.
    if (!_tutorial) {
        engine::Log::Error("LevelChanger: no tutorial episode is set; the first start waits in the menu");
        return;
    }
    // SetEpisode must come first: it creates the entries and sets the opened level that
    // SelectLevel works with.
    SetEpisode(_tutorial);
    SelectLevel(_tutorial->Level(0));
    StartNormalLevel();
}

void LevelChanger::SetEpisode(const Episode* episode) {
    if (!episode) return;
    if (_episodeName) _episodeName->text = LocalizationManager::GetText(episode->Name());
    _currentEpisode = episode;
    RebuildLevels();
}

void LevelChanger::RebuildLevels() {
    // Needs _currentEpisode, which SetEpisode sets just before the call. An episode with no saved
    // number starts with only level 1 open.
    const int32_t* saved = _episodeOpenedLevels.Find(_currentEpisode->Guid());
    _openedLevel = saved ? *saved : 1;
    for (const auto& entry : _levels)
        if (entry) engine::Destroy(entry->gameObject());
    _levels.clear();
    if (!_levelTemplate) {
        engine::Log::Error("LevelChanger: no level-entry template is set");
        return;
    }
    for (const EpisodeLevel* level : _currentEpisode->Conainer()) {
        engine::GameObject* go = engine::Instantiate(*_levelTemplate, _levelsRoot.get());
        auto* entry = go ? go->GetComponent<game::SelectLevel>() : nullptr;
        if (!entry) {
            engine::Log::Error("LevelChanger: the level-entry template has no SelectLevel");
            // The unusable copy is destroyed again, so it does not stay behind under _levelsRoot.
            if (go) engine::Destroy(go);
            continue;
        }
        _levels.emplace_back(entry);
        entry->SetLevel(level);
        if (level) go->SetName("Level" + std::to_string(level->Level())); // findable by scripts and logs
    }
    UnlockOpened();
}

void LevelChanger::UnlockOpened() {
    // With _openedLevel 3, entries 1 to 3 are activated. Nothing is locked here; a rebuild creates
    // fresh entries instead.
    for (const auto& entry : _levels)
        if (entry && entry->Level() <= _openedLevel) entry->ActivateLevel();
}

void LevelChanger::SelectLevel(const EpisodeLevel* level) {
    if (!level) return;
    UIModChanger::SelectLevel.Invoke();
    for (const auto& entry : _levels)
        if (entry) entry->SetSelected(entry->LevelObj() == level);
    if (_levelDescription) _levelDescription->text = LocalizationManager::GetText(level->Description());
    if (_levelImage) _levelImage->sprite = level->LevelImage();
    _sceneID = level->SceneID();
    _currentLevelObj = level;
    _currentLevel = level->Level();
    // With _openedLevel 3, level 3 with a scene shows the start button and level 4 shows the lock
    // button. Both buttons call StartLevel, which answers a locked level with a message.
    const bool startable = _sceneID >= 1 && _currentLevel >= 1 && _currentLevel <= _openedLevel;
    Show(_levelStartButton, startable);
    Show(_lockStartButton, !startable);
}

void LevelChanger::StartLevel() {
    // The same rule as the preview's start button: a scene id below 1 is no scene.
    if (_currentLevel >= 1 && _sceneID >= 1 && _currentLevel <= _openedLevel) {
        StartNormalLevel();
        return;
    }
    if (_failedMessagesPresenter) _failedMessagesPresenter->SearchText(FailedID::TooSoon);
}

void LevelChanger::OpenArmory() { StartSpecialScene(kArmoryScene); }

void LevelChanger::OpenDeathMatch() {
    _currentLevel = 2; // the level payment reads it
    StartSpecialScene(kDeathMatchScene);
}

void LevelChanger::StartSpecialScene(int32_t sceneId) {
    // Raised before the load, because BeginLoad can fail at once and SceneLoadFailed has to come
    // after LevelStart.
    UIModChanger::LevelStart.Invoke();
    BeginLoad(sceneId);
    kits::analytics::Analytics::LogEvent("TryStart" + std::to_string(sceneId));
}

// Does not look at _openedLevel: StartLevel has checked it already, while the first start, next
// level and replay come here directly.
void LevelChanger::StartNormalLevel() {
    // A next level or a first start without a scene: nothing to load (scene 0 is the menu itself).
    if (_sceneID < 1) {
        engine::Log::Error("LevelChanger: level " + std::to_string(_currentLevel) + " has no scene (scene id " +
                           std::to_string(_sceneID) + ")");
        if (_failedMessagesPresenter) _failedMessagesPresenter->SearchText(FailedID::TooSoon);
        return;
    }
    UIModChanger::LevelStart.Invoke();
    kits::analytics::Analytics::LogEvent("TryStart" + std::to_string(_sceneID));
    BeginLoad(_sceneID);
}

void LevelChanger::BeginLoad(int32_t sceneId) {
    // Stored before the request, so that LoadSceneUnSubsrcube can find the scene by this id
    // whenever the load completes.
    currentLoadScene = sceneId;
    currentScene = engine::World::current()->scenes().LoadSceneAsync(sceneId, engine::LoadSceneMode::Additive);
    if (!currentScene) { // not in the scene list (logged by the scene manager)
        LoadFailed(sceneId);
        return;
    }
    // A scene whose file is missing or broken completes without a scene.
    currentScene->OnCompleted([self = engine::Ref<LevelChanger>(this), sceneId](engine::AsyncOperation& op) {
        if (op.scene()) {
            UIModChanger::SceneLoaded.Invoke();
            return;
        }
        // The load may outlast this component; the reference is then null and the failure is
        // dropped.
        if (LevelChanger* changer = self.get()) changer->LoadFailed(sceneId);
    });
}

void LevelChanger::LoadFailed(int32_t sceneId) {
    engine::Log::Error("LevelChanger: scene " + std::to_string(sceneId) +
                       " could not be loaded; the player is back in the menu");
    // Another start may have replaced the id by now, and only the failed scene's own id may be
    // cleared.
    if (currentLoadScene == sceneId) currentLoadScene.reset();
    currentScene.reset();
    SceneLoadFailed.Invoke();
    if (_failedMessagesPresenter) _failedMessagesPresenter->SearchText(kLoadFailedKey);
}

void LevelChanger::LoadSceneUnSubsrcube() {
    if (!currentLoadScene) return;
    auto& scenes = engine::World::current()->scenes();
    if (engine::Scene* scene = scenes.GetSceneByBuildIndex(*currentLoadScene)) scenes.SetActiveScene(scene);
}

void LevelChanger::LevelClose() {
    // Time is resumed first, since a level closed while paused would otherwise leave the time
    // scale at 0 in the menu.
    if (Pause* pause = Pause::Instance()) pause->DeactivePause();
    if (currentLoadScene) {
        engine::World::current()->scenes().UnloadSceneAsync(*currentLoadScene);
        // Cleared so that a second close does not unload the scene again, and before the armoury
        // start below stores its own id.
        currentLoadScene.reset();
    }
    // While the tutorial runs, every close leads into the armoury.
    if (Player::TutorialRunning()) StartSpecialScene(kArmoryScene);
}

void LevelChanger::NextLevelOpened() {
    // Only finishing the newest opened level moves the limit: with _openedLevel 3, finishing level
    // 3 opens 4, while replaying level 2 leaves it at 3.
    if (_currentLevel == _openedLevel) _openedLevel = _currentLevel + 1;
    UnlockOpened();
    Save();
}

void LevelChanger::Save() {
    if (!_currentEpisode) return;
    _episodeOpenedLevels.Set(_currentEpisode->Guid(), _openedLevel);
    LevelSaves saves;
    // The whole map is written, so the progress of the other episodes is kept in the file.
    saves.OpenedLevels = _episodeOpenedLevels;
    // Written in the background, before any profile save that follows it.
    auto done = [fileName = _fileName](bool written) {
        if (!written) engine::Log::Error("LevelChanger: \"" + fileName + "\" could not be written");
    };
    if (!SaveSystem<LevelSaves>::SaveAsync(_fileName, saves, std::move(done)))
        engine::Log::Error("LevelChanger: \"" + _fileName + "\" could not be written");
}

void LevelChanger::NextLevel() {
    if (_currentLevel >= static_cast<int32_t>(_levels.size()) || !_currentEpisode) return;
    // Numbers count from 1 and indexes from 0, so the current number is the next level's index:
    // after level 2, Level(2) is level 3. On the last level the check above has already returned.
    // An empty entry gives scene id 0, which StartNormalLevel refuses.
    const int32_t i = _currentLevel;
    _currentLevel = i + 1;
    _currentLevelObj = _currentEpisode->Level(i);
    _sceneID = _currentLevelObj ? _currentLevelObj->SceneID() : 0;
    StartNormalLevel();
}

void LevelChanger::ReplayLevel() { StartNormalLevel(); }

} // namespace game
