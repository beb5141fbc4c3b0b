/*
 * Runs the main loop of the engine and the life of its objects, from creation through Awake,
 * OnEnable and Start to deferred freeing. Step drives a frame: FlushStarts moves newly started
 * components into per-phase lists, RunPhase calls the hooks in those lists, and FlushDestroyed
 * frees what Destroy only flagged. Hooks may re-enter nearly everything here, so state flags are
 * set before a hook is called and tested again after it. Lists being walked get null entries
 * instead of losing elements, and are compacted later. Only the posting functions take locks; the
 * rest relies on running on the main thread.
 */
#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace engine {
namespace {
// The three tables are parallel, and the same index selects phaseLists_, slot_ and phaseDirty_.
// Step passes 0, 1 and 2 as literals, so a change of order has to be made in all of these
// together.
constexpr void (Component::*kPhaseHooks[3])() = {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
constexpr const char* kPhaseNames[3] = {"FixedUpdate", "Update", "LateUpdate"};
// Tested against a component's phases_ mask, so a component enters only the lists of the phases it
// asks for.
constexpr uint8_t kPhaseBits[3] = {uint8_t(Phase::FixedUpdate), uint8_t(Phase::Update), uint8_t(Phase::LateUpdate)};
} // namespace

// scenes_ is the first data member, so the SceneManager is constructed while the other members,
// such as the queues and lists, do not exist yet. Its constructor must not use them through the
// reference it gets.
World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
    assert(!current_ && "one World at a time");
    current_ = this;
    Time::Reset();
    Application::Reset();
    for (auto& list : phaseLists_) list.reserve(256);
    pendingStart_.reserve(256);
    startScratch_.reserve(256);
    walkStack_.reserve(256);
    posted_.reserve(64);
    postedRunning_.reserve(64);
    // Last: other threads may post from now on.
    std::lock_guard lock(mainThreadMutex_);
    mainThreadWorld_ = this;
}

World::~World() {
    {
        // From here on other threads' posts find no world instead of this dying one.
        std::lock_guard lock(mainThreadMutex_);
        // Posters hold the same mutex for the whole of PostToMainThread, so once this block ends
        // none of them is still inside this World's Post.
        if (mainThreadWorld_ == this) mainThreadWorld_ = nullptr;
    }
    // The OnDisable and OnDestroy hooks run by this flush still find current(), the scenes and the
    // routine list, which is why those are torn down only afterwards.
    scenes_->DestroyAll();
    FlushDestroyed();
    // Frames still suspended are destroyed explicitly, while the scenes still exist, because the
    // destructors of their locals run here.
    for (auto& e : routines_)
        if (e && e->root) e->root.destroy();
    routines_.clear();
    scenes_.reset();
    if (current_ == this) current_ = nullptr;
}

// Every lifecycle and phase hook in this file goes through here, so one that throws is logged and
// the frame carries on with the next component. The handlers read the component and its object
// again, so both must outlive the hook; that is one reason destruction is deferred.
void World::Call(Component* c, void (Component::*hook)(), const char* what) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed");
    }
}

// ---- frame loop ------------------------------------------------------------------------------

void World::Step(float dt) {
    assert(current_ == this);
    if (dt < 0) dt = 0;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = dt;
    Time::unscaledTime_ += dt;
    // The cap applies before the scale, and only to game time. With dt 0.5, a maximum of 0.1 and a
    // scale of 2, deltaTime_ becomes 0.2 while unscaledTime_ still advances by 0.5.
    const float scaled = std::min(dt, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::deltaTime_ = scaled;
    Time::time_ += scaled;

    // The size is read again on each pass and elements are reached by index, so a system that adds
    // another from its callback does not invalidate the loop.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
    FlushStarts();

    // Time left over from earlier frames counts too. With a step of 0.02 and 0.05 accumulated, the
    // loop runs twice and keeps 0.01 for the next frame.
    fixedAccumulator_ += scaled;
    const double step = Time::fixedDeltaTime_;
    // The small tolerance lets a remainder that rounding left just under a full step still count
    // as one. The test for a positive step keeps a zero step from looping forever.
    while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        Time::fixedTime_ += step;
        Time::inFixedStep_ = true;
        RunPhase(0);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(Time::fixedDeltaTime_);
        ResumeRoutines(true);
        Time::inFixedStep_ = false;
    }
    // A step taken thanks to the tolerance can leave the remainder slightly below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Fixed-step hooks and routines may have created or enabled components. Starting them here
    // puts their Start ahead of their first Update in this same frame.
    FlushStarts();
    RunPhase(1);
    ResumeRoutines(false);
    scenes_->ProcessPending();
    RunPosted();
    RunPhase(2);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
    FlushDestroyed();
    scenes_->ReleaseUnloaded();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
}

// Disabling during the walk only nulls an entry, and enabling only appends, so index i stays
// correct throughout. Compact moves entries and therefore waits until the loop is over. For
// FixedUpdate the length is taken anew at each step, so a component enabled in one step can join
// the next step of the same frame.
void World::RunPhase(int phase) {
    auto& list = phaseLists_[phase];
    const size_t n = list.size(); // components enabled during the phase start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->IsDestroyed()) continue;
        Call(c, kPhaseHooks[phase], kPhaseNames[phase]);
    }
    if (phaseDirty_[phase]) Compact(phase);
}

// Closes the gaps left by DisableComponent while keeping the order. For [A, null, B], B moves to
// index 1 and the list shrinks to two. Each slot_ is rewritten along the way, because
// DisableComponent uses it to find the entry without searching.
void World::Compact(int phase) {
    auto& list = phaseLists_[phase];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->slot_[phase] = static_cast<int32_t>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    phaseDirty_[phase] = false;
}

void World::FlushStarts() {
    // A Start may enable components that need a Start of their own; each round handles those
    // queued by the one before. The limit keeps components that endlessly spawn others from
    // hanging the frame, and what is left waits for the next call.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        // Hooks append to pendingStart_, so the list being walked does not change length under the
        // loop.
        startScratch_.swap(pendingStart_);
        for (size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (!c) continue;
            // Cleared even when the component is skipped below. One disabled before its Start can
            // then be queued again by the next EnableComponent.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that disables and re-enables its own component takes
            // the already started branch of EnableComponent. That branch may fill the slots, hence
            // the slot test below, which prevents a second entry.
            c->started_ = true;
            Call(c, &Component::Start, "Start");
            // Start may have disabled or destroyed the component, which must then stay out of the
            // phase lists. A Start that threw does not keep it out.
            if (c->enabledCalled_ && !c->IsDestroyed())
                for (int p = 0; p < 3; ++p)
                    if ((c->phases_ & kPhaseBits[p]) && c->slot_[p] < 0) {
                        c->slot_[p] = static_cast<int32_t>(phaseLists_[p].size());
                        phaseLists_[p].push_back(c);
                    }
        }
        startScratch_.clear();
    }
}

// Adding a system twice has no effect. The World keeps a plain pointer and does not delete it, so
// a system has to be removed before it dies.
void World::AddSystem(WorldSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}
void World::RemoveSystem(WorldSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- posted work -----------------------------------------------------------------------------

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

bool World::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(mainThreadMutex_);
    if (!mainThreadWorld_) return false;
    // Called with mainThreadMutex_ still held, so the destructor cannot get past its first block
    // while the function is being queued. The lock order is mainThreadMutex_, then postMutex_.
    mainThreadWorld_->Post(std::move(fn));
    return true;
}

// The lock covers only the swap. A function that posts again can take the mutex without deadlock,
// and its new work lands in posted_ for the next call. The two vectors trade places each time, so
// their capacity is reused.
void World::RunPosted() {
    {
        std::lock_guard lock(postMutex_);
        postedRunning_.swap(posted_);
    }
    for (auto& fn : postedRunning_) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("posted work failed: ") + e.what());
        } catch (...) {
            Log::Error("posted work failed");
        }
    }
    postedRunning_.clear();
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    auto* go = new GameObject(std::move(name));
    // An explicit scene wins, then the scene being loaded, then the active one.
    if (!scene) scene = loadingScene_ ? loadingScene_ : scenes_->EnsureActive();
    Adopt(go, scene);
    // Set directly instead of through RefreshHierarchyActive, so no hook runs here. Components
    // attached later get theirs from OnAttached, or from EndBatch when a batch is open.
    go->activeInHierarchy_ = true;
    if (batchDepth_ > 0) {
        go->inBatch_ = true;
        batchObjects_.push_back(go);
    }
    return go;
}

// Only appends to the scene's roots. It does not take the object out of a scene it was in before.
void World::Adopt(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    if (scene) scene->roots_.push_back(go);
}

void World::SetSceneOfSubtree(GameObject* go, Scene* scene) {
    // Calls nothing back, so the children cannot change under the loop.
    go->scene_ = scene;
    for (Transform* c : go->transform()->children()) SetSceneOfSubtree(c->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!IsAlive(go)) return;
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go) Log::Info("DontDestroyOnLoad works on root objects; keeping " + root->name() + " instead");
    Scene* target = scenes_->dontDestroyOnLoadScene();
    // A repeated call ends here, so a root is not listed twice.
    if (root->scene_ == target) return;
    if (root->scene_) {
        auto& roots = root->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    target->roots_.push_back(root);
    SetSceneOfSubtree(root, target);
}

void World::BeginBatch() {
    // The depth is already back at zero while EndBatch runs its hooks, so a batch opened by a hook
    // counts as an outermost one. Its start is recorded: if the running pass has 5 objects, the
    // new batch owns the entries from index 5 on.
    if (batchDepth_++ == 0 && batchPassRunning_) batchStarts_.push_back(batchObjects_.size());
}

void World::EndBatch() {
    assert(batchDepth_ > 0);
    if (--batchDepth_ > 0) return;
    // A batch closed by a hook of a running pass handles the objects it added (the end of the list)
    // and removes them, so the pass it interrupted never sees them.
    const bool nested = batchPassRunning_;
    const size_t start = nested ? batchStarts_.back() : 0;
    if (nested) batchStarts_.pop_back();
    batchPassRunning_ = true;
    // The flags are cleared for the whole batch before any hook runs. A hook that attaches a
    // component to a later object of the batch, or changes its active state, then takes effect at
    // once; awoken_ and enabledCalled_ keep the pass from repeating those hooks.
    for (size_t i = start; i < batchObjects_.size(); ++i)
        if (GameObject* go = batchObjects_[i]) go->inBatch_ = false;
    for (size_t i = start; i < batchObjects_.size(); ++i) {
        // The entry may be null, since FreeSubtree blanks objects it deletes. Inactive objects are
        // passed over and get their Awake when they are first activated.
        GameObject* go = batchObjects_[i];
        if (go && !go->IsDestroyed() && go->activeInHierarchy_) AwakeAndEnable(go);
    }
    // Cuts the list back to where this batch began, leaving the entries of an interrupted pass in
    // place.
    batchObjects_.resize(start);
    batchPassRunning_ = nested;
}

void World::OnAttached(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->IsDestroyed()) {
        // Joins an absent object: absent too, freed with it, never awoken.
        c->liveness()->destroyed = true;
        return;
    }
    if (go->inBatch_) return;
    if (batchDepth_ > 0) {
        // An object that existed before the batch joins it when it gains a component.
        // AwakeAndEnable then reaches only what has not been awoken or enabled yet.
        go->inBatch_ = true;
        batchObjects_.push_back(go);
        return;
    }
    if (!go->activeInHierarchy_ || go->IsDestroyed()) return;
    // Marked first, so an Awake that deactivates and reactivates its own object is not run a
    // second time.
    c->awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    if (c->enabled_ && !c->IsDestroyed() && go->activeInHierarchy_) EnableComponent(c);
}

void World::AwakeAndEnable(GameObject* go) {
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        // Checked for each component, because a hook of the previous one may have deactivated or
        // destroyed the object. Each component gets Awake and then OnEnable before the next is
        // looked at, so a later component may still be unawoken during an earlier one's OnEnable.
        if (!go->activeInHierarchy_ || go->IsDestroyed()) return;
        Component* c = go->components_[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Call(c, &Component::Awake, "Awake");
        }
        if (c->enabled_ && !c->enabledCalled_ && !c->IsDestroyed() && go->activeInHierarchy_) EnableComponent(c);
    }
}

// A component that has already started rejoins its phase lists at the end. One that has not is
// queued, and FlushStarts adds it to the lists after its Start. The startQueued_ flag keeps it
// from being queued twice when it is toggled before that.
void World::EnableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    if (c->started_) {
        for (int p = 0; p < 3; ++p)
            if ((c->phases_ & kPhaseBits[p]) && c->slot_[p] < 0) {
                c->slot_[p] = static_cast<int32_t>(phaseLists_[p].size());
                phaseLists_[p].push_back(c);
            }
    } else if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
    if (dynamic_cast<Transform*>(c) == nullptr) Call(c, &Component::OnEnable, "OnEnable");
}

// Blanks the entries instead of erasing them, so a running RunPhase keeps its place and other
// components' slots stay valid. A pending start is left queued; FlushStarts passes over it unless
// the component is enabled again by then.
void World::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    for (int p = 0; p < 3; ++p)
        if (c->slot_[p] >= 0) {
            phaseLists_[p][static_cast<size_t>(c->slot_[p])] = nullptr;
            c->slot_[p] = -1;
            phaseDirty_[p] = true;
        }
    Call(c, &Component::OnDisable, "OnDisable");
}

void World::RefreshHierarchyActive(GameObject* go, bool parentActive) {
    // Idempotent: a hook that changes the hierarchy again starts its own walk, and this one then
    // finds those objects already in the state it would give them.
    const bool now = parentActive && go->activeSelf_;
    // When this object's state does not change, neither does what its children inherit, so the
    // subtree needs no visit.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (!go->inBatch_) { // one still being built gets its hooks when the batch closes
        if (now) Activate(go);
        else Deactivate(go);
    }
    if (go->IsDestroyed()) return;
    // Children read the parent's state as it is after the parent's own hooks.
    detail::ChildWalk walk(*go);
    while (GameObject* child = walk.Next()) RefreshHierarchyActive(child, go->activeInHierarchy_);
}

void World::Activate(GameObject* go) {
    if (!go->IsDestroyed()) AwakeAndEnable(go);
}

void World::Deactivate(GameObject* go) {
    // Index loop: hooks may add components. One that reactivates the object ends this pass; the
    // activation has already enabled the rest again.
    for (size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_; ++i) {
        Component* c = go->components_[i].get();
        // Routines end before OnDisable runs, and they end for disabled components too.
        StopRoutines(c);
        if (c->enabledCalled_) DisableComponent(c);
    }
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Flags the whole subtree now, while the memory stays until FlushDestroyed. A later
        // Destroy of a child or of one of its components returns at the top and queues nothing.
        MarkDestroyed(go);
        destroyQueue_.push_back(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy " + c->gameObject()->name() + " instead");
        return;
    }
    StopRoutines(c);
    c->liveness()->destroyed = true;
    componentDestroyQueue_.push_back(c);
}

void World::MarkSubtree(GameObject* go) {
    // Calls nothing back, so the hierarchy cannot change under the loops.
    go->liveness()->destroyed = true;
    for (auto& c : go->components_) c->liveness()->destroyed = true;
    for (Transform* child : go->transform()->children()) MarkSubtree(child->gameObject());
}

// For A with children B and C, where B has a child D, the result is A, B, D, C. FreeSubtree relies
// on parents coming before their children.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void World::MarkDestroyed(GameObject* go) {
    // Every flag first: ending a routine runs its destructors, which must find the subtree absent.
    MarkSubtree(go);
    StopRoutinesOfSubtree(go);
}

void World::StopRoutinesOfSubtree(GameObject* go) {
    // A destroyed subtree keeps its shape (SetParent refuses it) but may gain components: index loops.
    for (size_t i = 0; i < go->components_.size(); ++i) StopRoutines(go->components_[i].get());
    const auto& children = go->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) StopRoutinesOfSubtree(children[i]->gameObject());
}

void World::FlushDestroyed() {
    if (flushing_) return; // a hook of the flush cannot start another one
    flushing_ = true;
    // Queue order is safe: anything queued was alive when it was queued, and whatever is destroyed
    // later with it (its object, an ancestor) is queued after it.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        componentFlush_.swap(componentDestroyQueue_);
        for (size_t i = 0; i < componentFlush_.size(); ++i) FreeComponent(static_cast<Component*>(componentFlush_[i]));
        componentFlush_.clear();
        objectFlush_.swap(destroyQueue_);
        for (size_t i = 0; i < objectFlush_.size(); ++i) FreeSubtree(objectFlush_[i]);
        objectFlush_.clear();
    }
    // Erasing would shift the indices that a running EndBatch and batchStarts_ hold, so the blanks
    // stay while a pass is in progress.
    if (!batchPassRunning_)
        batchObjects_.erase(std::remove(batchObjects_.begin(), batchObjects_.end(), nullptr), batchObjects_.end());
    flushing_ = false;
}

// Blanks the entry so that no pointer to a freed component is left; FlushStarts skips nulls.
void World::ForgetStart(Component* c) {
    if (!c->startQueued_) return;
    for (auto& s : pendingStart_)
        if (s == c) s = nullptr;
}

// OnDestroy is owed only to a component that had its Awake. Erasing the list entry frees the
// component, so c must not be used after that.
void World::FreeComponent(Component* c) {
    if (c->enabledCalled_) DisableComponent(c);
    if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
    ForgetStart(c);
    auto& list = c->gameObject_->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
}

void World::FreeSubtree(GameObject* go) {
    // OnDisable for the whole subtree, then OnDestroy, then the memory. The subtree keeps its shape
    // (SetParent refuses destroyed objects); components added by the hooks are born destroyed and
    // owe none, and the index loops survive them.
    subtreeFlush_.clear();
    // The list is a member reused by each call, so hooks must not re-enter this function while it
    // is in use; the flushing_ guard stops a nested flush.
    CollectSubtree(go, subtreeFlush_);
    for (size_t i = 0; i < subtreeFlush_.size(); ++i) {
        GameObject* g = subtreeFlush_[i];
        for (size_t k = 0; k < g->components_.size(); ++k)
            if (Component* c = g->components_[k].get(); c->enabledCalled_) DisableComponent(c);
    }
    for (size_t i = 0; i < subtreeFlush_.size(); ++i) {
        GameObject* g = subtreeFlush_[i];
        for (size_t k = 0; k < g->components_.size(); ++k)
            if (Component* c = g->components_[k].get(); c->awoken_ && !dynamic_cast<Transform*>(c))
                Call(c, &Component::OnDestroy, "OnDestroy");
    }
    // Detach the top object from its parent or scene.
    Transform* t = go->transform();
    // Only the top object is unlinked, as its descendants go with it. Once it has left its
    // parent's children, freeing that parent later does not collect it again.
    if (Transform* p = t->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    for (GameObject* g : subtreeFlush_) {
        for (auto& c : g->components_) ForgetStart(c.get());
        if (!batchObjects_.empty())
            for (auto& b : batchObjects_)
                if (b == g) b = nullptr;
    }
    // Walks backwards so that children are deleted before their parents. The condition tests and
    // then decrements, so 3 entries give 2, 1, 0 and an empty list gives no pass, without the
    // unsigned index going below zero in the body.
    for (size_t i = subtreeFlush_.size(); i-- > 0;) delete subtreeFlush_[i];
    subtreeFlush_.clear();
}

// Splits "Main:/Root/Child/Leaf" into scene "Main", root "Root" and rest "Child/Leaf". The first
// colon always ends the scene name, so an object name containing one needs a scene or a bare colon
// in front of it. Inactive objects are found too, as only destroyed roots are skipped.
GameObject* World::FindByPath(std::string_view path) const {
    std::string_view sceneName;
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
        sceneName = path.substr(0, colon);
        path.remove_prefix(colon + 1);
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto search = [&](const Scene* s) -> GameObject* {
        if (!s || (!sceneName.empty() && s->name() != sceneName)) return nullptr;
        for (GameObject* root : s->roots_) {
            if (root->IsDestroyed() || root->name() != rootName) continue;
            if (rest.empty()) return root;
            // Roots may share a name, so when this one lacks the rest of the path the search moves
            // on to the next.
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
        return nullptr;
    };
    for (int i = 0; i < scenes_->sceneCount(); ++i)
        if (GameObject* go = search(scenes_->GetSceneAt(i))) return go;
    return search(scenes_->dontDestroyOnLoadScene());
}

// ---- application notifications ---------------------------------------------------------------

void World::Notify(const char* what, const std::function<void(Component&)>& f) {
    // A notification sent from a hook stacks its targets above these.
    const size_t base = notifyTargets_.size();
    ForEachGameObject([&](GameObject& go) {
        for (auto& c : go.components())
            if (c->enabled_ && c->awoken_ && !c->IsDestroyed()) notifyTargets_.push_back(c.get());
    });
    // Nested notifications push above this mark and cut back to it, so the outer targets keep
    // their indices even if the vector reallocates. With 3 outer targets, a nested call uses the
    // entries from 3 on.
    const size_t end = notifyTargets_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = notifyTargets_[i];
        // Only destruction is checked again. A component disabled by an earlier target's hook is
        // still told.
        if (c->IsDestroyed()) continue;
        try {
            f(*c);
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed");
        }
    }
    notifyTargets_.resize(base);
}

void World::SendApplicationPause(bool paused) {
    // Updated before the notification, so hooks that read the state see the new value.
    Application::paused_ = paused;
    Notify("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    Application::focused_ = focused;
    Notify("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
    Notify("OnApplicationQuit", [&](Component& c) { c.OnApplicationQuit(); });
}

} // namespace engine
