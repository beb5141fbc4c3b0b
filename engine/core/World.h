#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// An engine module that joins the frame loop (physics, input, animation, rendering, audio).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Before anything else in the frame: gather input.
    virtual void OnFrameBegin() {}
    // After every FixedUpdate of one physics step: step the simulation, send contacts.
    virtual void OnFixedStep(float /*dt*/) {}
    // After LateUpdate: draw.
    virtual void OnRender() {}
    // After deferred destruction: the frame is over.
    virtual void OnFrameEnd() {}
};

// The running engine: objects, the frame loop, routines, scenes and the main-thread queue.
// One World is current at a time; the static helpers (Destroy, FindObjectOfType, ...) use it.
//
// Walks that call hooks take each child or component list as reached, skipping what hooks since moved or destroyed.
//
// A frame: input -> starts -> fixed steps (FixedUpdate, systems' fixed step, fixed-step routines)
//   -> starts -> Update -> routines -> async completions and posted work -> LateUpdate -> render
//   -> deferred destruction.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Main thread only.
    static World* current() { return current_; }

    // Advances one frame by dt real seconds (scaled by the time scale for game time).
    void Step(float dt);

    SceneManager& scenes() { return *scenes_; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Thread-safe: fn runs on the main thread in a following frame, in posting order.
    void Post(std::function<void()> fn);
    // For other threads (an SDK's callbacks), which must not read current(): hands fn to the running
    // World's queue, or drops it and answers false when none runs (between runs, at shutdown).
    static bool PostToMainThread(std::function<void()> fn);

    // Creates an object in the given scene (or the active one, or the one being loaded).
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    // Deferred to the end of the frame; the object counts as absent from now on.
    void Destroy(Object* object);
    // Moves a root object (with its children) out of the scenes that single loads replace.
    void DontDestroyOnLoad(GameObject* object);

    // While a batch is open, Awake/OnEnable of new objects wait; closing the outermost batch runs
    // them in creation order, so every Awake of a load or instantiation precedes its Starts. A batch
    // opened and closed by one of those hooks (an Awake instantiating a template) runs its own objects
    // as it closes.
    void BeginBatch();
    void EndBatch();

    // Every live object of every loaded scene (and the survivors), roots first in scene order.
    // f may change the hierarchy: each scene's roots and each object's children are taken as they are
    // when the walk reaches them, less those since destroyed or moved.
    template <class F>
    void ForEachGameObject(F&& f, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // "Scene:/Root/Child" or "/Root/Child" (any scene); null when absent.
    GameObject* FindByPath(std::string_view path) const;

    // Application notifications, delivered to every enabled component of active objects.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class detail::ChildWalk;

    // Object lifecycle plumbing.
    void Adopt(GameObject* go, Scene* scene);
    void OnAttached(Component* c);
    void Activate(GameObject* go);   // after activeInHierarchy became true
    void Deactivate(GameObject* go); // after activeInHierarchy became false
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AwakeAndEnable(GameObject* go);
    void RefreshHierarchyActive(GameObject* go, bool parentActive);
    void MarkDestroyed(GameObject* go);
    static void MarkSubtree(GameObject* go);
    static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out); // this object first, depth first
    void StopRoutinesOfSubtree(GameObject* go);
    void FlushDestroyed();
    void FreeComponent(Component* c);
    void FreeSubtree(GameObject* go);
    void ForgetStart(Component* c);
    void FlushStarts();
    void RunPhase(int phase);
    void Compact(int phase);

    // Routines.
    Coroutine StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Coroutine c);
    void StopRoutines(Component* owner);
    void ResumeRoutines(bool fixedStep);
    void Resume(detail::RoutineEntry& e);
    void FinishRoutine(detail::RoutineEntry& e);
    void CompactRoutines();

    void RunPosted();
    // Every enabled, awake component of an active object, chosen before the first is told.
    void Notify(const char* what, const std::function<void(Component&)>& f);
    static void SetSceneOfSubtree(GameObject* go, Scene* scene);
    static void Call(Component* c, void (Component::*hook)(), const char* what);

    // Main thread only; set by the constructor, cleared by the destructor.
    static inline World* current_ = nullptr;
    // The World other threads post to; guarded by mainThreadMutex_.
    static inline std::mutex mainThreadMutex_;
    static inline World* mainThreadWorld_ = nullptr;

    std::unique_ptr<SceneManager> scenes_;
    std::vector<WorldSystem*> systems_;
    std::vector<Component*> phaseLists_[3];
    bool phaseDirty_[3] = {};
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> batchObjects_;
    std::vector<size_t> batchStarts_; // where each batch opened by a running pass's hooks begins
    bool batchPassRunning_ = false;
    int batchDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Object*> componentDestroyQueue_;
    // Scratch kept between frames so that walks and flushes allocate nothing once warm.
    mutable std::vector<GameObject*> walkStack_; // ChildWalk snapshots, stacked as walks nest
    std::vector<GameObject*> objectFlush_;
    std::vector<Object*> componentFlush_;
    std::vector<GameObject*> subtreeFlush_;
    std::vector<Component*> notifyTargets_; // stacked as notifications nest
    bool flushing_ = false;
    std::vector<std::unique_ptr<detail::RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    double fixedAccumulator_ = 0;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedRunning_;
    Scene* loadingScene_ = nullptr;
};

// Shorthands on the current world, in the game's own words.
inline void Destroy(Object* object) { World::current()->Destroy(object); }
inline void DontDestroyOnLoad(GameObject* object) { World::current()->DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::current()->FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::current()->FindObjectsOfType<T>(includeInactive);
}

template <class F>
void World::ForEachGameObject(F&& f, bool includeInactive) const {
    auto walk = [&](const Scene* s) {
        if (!s) return;
        detail::ChildWalk roots(s, s->roots_);
        while (GameObject* root = roots.Next())
            root->ForEachInSubtree([&](const GameObject& go) { f(const_cast<GameObject&>(go)); }, includeInactive);
    };
    for (int i = 0; i < scenes_->sceneCount(); ++i) walk(scenes_->GetSceneAt(i));
    walk(scenes_->dontDestroyOnLoadScene());
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachGameObject(
        [&](GameObject& go) {
            if (found) return;
            for (const auto& c : go.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                    found = t;
                    return;
                }
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachGameObject(
        [&](GameObject& go) {
            for (const auto& c : go.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        },
        includeInactive);
    return out;
}

} // namespace engine
