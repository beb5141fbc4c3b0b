#pragma once
#include "engine/core/Scene.h"

#include <deque>
#include <memory>
#include <string_view>

namespace engine {

class World;

// The build list and the loaded scenes. Loads by index or name, additive or single, asynchronous:
// a load requested in one frame completes in a later frame's completion phase.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<SceneDefinition> scenes);
    const std::vector<SceneDefinition>& buildList() const { return buildList_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    int BuildIndexOf(std::string_view name) const;

    // Null when the index or name is not in the build list (an error is logged).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads right now (start-up); returns the scene or null.
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene with this build index; null when none is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int i) const { return loaded_.at(static_cast<size_t>(i)).get(); }
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(std::string_view name) const;
    // Objects kept across single loads live here.
    Scene* dontDestroyOnLoadScene() const { return persistent_.get(); }

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // Frame loop: completes operations requested in earlier frames.
    void ProcessPending();
    bool HasPending() const { return !pending_.empty(); }
    // Removes every scene (world shutdown).
    void DestroyAll();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene* target = nullptr;
        uint64_t frame = 0;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* DoLoad(int buildIndex, LoadSceneMode mode);
    void DoUnload(Scene* scene);
    friend class World;
    Scene* EnsureActive();
    void ReleaseUnloaded();

    World& world_;
    std::vector<SceneDefinition> buildList_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> unloaded_; // kept until their objects are freed
    Scene* active_ = nullptr;
    std::deque<Pending> pending_;
    int nextHandle_ = 1;
};

} // namespace engine
