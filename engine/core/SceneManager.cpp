/*
 * Queues scene loads and unloads, carries them out in a later frame and tracks which scene is
 * active. Asynchronous requests wait in pending_ until ProcessPending passes them to DoLoad or
 * DoUnload, while LoadScene calls DoLoad directly. An unloading scene moves from loaded_ to
 * unloaded_, and ReleaseUnloaded frees it once its root list is empty.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : roots_)
        if (!go->IsDestroyed()) out.push_back(go);
    return out;
}

int Scene::rootCount() const {
    return static_cast<int>(
        std::count_if(roots_.begin(), roots_.end(), [](GameObject* g) { return !g->IsDestroyed(); }));
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) return;
    if (done_) fn(*this);
    else callbacks_.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
    done_ = true;
    // The list is moved out before it is walked. A callback that registers another finds done_
    // already true, so the new one runs at once and the walk is undisturbed.
    auto callbacks = std::move(callbacks_);
    for (auto& fn : callbacks) fn(*this);
}

SceneManager::SceneManager(World& world) : world_(world), persistent_(std::make_unique<Scene>()) {
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    // This scene is not put in loaded_, so lookups and single loads pass it by. Other handles
    // count up from 1.
    persistent_->handle_ = -1;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) { buildList_ = std::move(scenes); }

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The frame stamp delays the work: a request made in frame 10 is first taken in frame 11.
    pending_.push_back(Pending{Pending::Kind::Load, buildIndex, mode, nullptr, Time::frameCount(), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("scene \"" + std::string(name) + "\" is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    return DoLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->unloading_ || scene == persistent_.get()) return nullptr;
    // Set at request time, so a second request is refused and the lookups skip the scene while it
    // still waits in the queue.
    scene->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back(
        Pending{Pending::Kind::Unload, scene->buildIndex_, LoadSceneMode::Additive, scene, Time::frameCount(), op});
    return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == persistent_.get()) return false;
    if (scene == active_) return true;
    Scene* previous = active_;
    // Assigned before the event, so handlers that ask for the active scene get the new one.
    active_ = scene;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : loaded_)
        if (s->buildIndex_ == buildIndex && !s->unloading_) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

// Falls back from the active scene to the first loaded one, then to a new empty scene whose build
// index stays -1.
Scene* SceneManager::EnsureActive() {
    if (active_) return active_;
    if (!loaded_.empty()) return active_ = loaded_.front().get();
    auto untitled = std::make_unique<Scene>();
    untitled->name_ = "Untitled";
    untitled->handle_ = nextHandle_++;
    untitled->loaded_ = true;
    active_ = untitled.get();
    loaded_.push_back(std::move(untitled));
    return active_;
}

void SceneManager::ProcessPending() {
    const uint64_t frame = Time::frameCount();
    // Requests that callbacks add during this loop carry the current frame, so they wait and the
    // loop ends.
    while (!pending_.empty() && pending_.front().frame < frame) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (p.kind == Pending::Kind::Load) {
            Scene* scene = DoLoad(p.buildIndex, p.mode);
            // Null after a failed load; the operation completes all the same, so callbacks must
            // check scene().
            p.op->scene_ = scene;
            p.op->Complete();
        } else {
            // An earlier single load may have unloaded the target already. The pointer is only
            // compared here, and the operation completes either way.
            bool stillLoaded =
                std::any_of(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == p.target; });
            if (stillLoaded) DoUnload(p.target);
            p.op->Complete();
        }
    }
}

Scene* SceneManager::DoLoad(int buildIndex, LoadSceneMode mode) {
    const SceneDefinition& def = buildList_[static_cast<size_t>(buildIndex)];
    std::string error;
    if (def.check && !def.check(error)) {
        Log::Error("scene \"" + def.name + "\" cannot load: " + error);
        return nullptr;
    }
    // Runs after the check, so a rejected scene leaves the loaded ones in place. With A and B
    // loaded and B active, unloading B makes A active for a moment, then A goes and active_ ends
    // as null.
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) DoUnload(loaded_.back().get());
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = def.name;
    scene->buildIndex_ = buildIndex;
    scene->handle_ = nextHandle_++;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    loaded_.push_back(std::move(scene));

    // Saved and put back later, so a load started inside build returns to the outer scene.
    Scene* previousLoading = world_.loadingScene_;
    world_.loadingScene_ = raw;
    // Holds back waking until the build has finished or its objects have been destroyed.
    world_.BeginBatch();
    bool ok = true;
    if (def.build) {
        try {
            ok = def.build(*raw);
        } catch (const std::exception& e) {
            Log::Error("scene \"" + def.name + "\" failed to build: " + e.what());
            ok = false;
        }
    }
    if (!ok) {
        // Nothing of a broken scene stays: its objects go before any of them wakes.
        for (GameObject* root : raw->roots_) world_.Destroy(root);
    }
    world_.EndBatch();
    world_.loadingScene_ = previousLoading;
    if (!ok) {
        DoUnload(raw);
        return nullptr;
    }
    // An additive load leaves the active scene alone unless there is none. Handlers hear of the
    // active change before sceneLoaded.
    if (mode == LoadSceneMode::Single || !active_) SetActiveScene(raw);
    sceneLoaded.Invoke(raw, mode);
    return raw;
}

void SceneManager::DoUnload(Scene* scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == loaded_.end()) return;
    for (GameObject* root : scene->roots_) world_.Destroy(root);
    scene->loaded_ = false;
    // Ownership moves before the erase, so the pointer stays valid for the destroyed objects and
    // for the event below.
    unloaded_.push_back(std::move(*it));
    loaded_.erase(it);
    if (active_ == scene) {
        // Cleared first, so activeSceneChanged reports null as the previous scene. If no scene is
        // left, that event does not fire.
        active_ = nullptr;
        if (!loaded_.empty()) SetActiveScene(loaded_.front().get());
    }
    sceneUnloaded.Invoke(scene);
}

void SceneManager::ReleaseUnloaded() {
    // Objects of unloaded scenes are freed by now; their scenes can go.
    std::erase_if(unloaded_, [](const std::unique_ptr<Scene>& s) { return s->roots_.empty(); });
}

void SceneManager::DestroyAll() {
    while (!loaded_.empty()) DoUnload(loaded_.back().get());
    for (GameObject* root : persistent_->roots_) world_.Destroy(root);
    // Comes last to drop requests made by unload handlers too. Dropped operations are not
    // completed, so their callbacks do not run.
    pending_.clear();
}

} // namespace engine
