#pragma once
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its root objects. Scenes are created by the SceneManager.
class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // Distinguishes two loads of the same build entry.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Live root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

private:
    friend class World;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

// Completion of an asynchronous scene load or unload. The completion runs on the main thread.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Runs fn when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);
    Scene* scene() const { return scene_; }

private:
    friend class SceneManager;
    void Complete();
    bool done_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// One entry of the build list: a name and what fills the scene (code or a scene file).
struct SceneDefinition {
    std::string name;
    // Optional: validates the scene before anything changes; on false nothing is unloaded or built.
    std::function<bool(std::string& error)> check;
    // Creates the scene's objects; called while the scene loads (objects created here join it).
    std::function<bool(Scene&)> build; // false: the scene does not load
};

} // namespace engine
