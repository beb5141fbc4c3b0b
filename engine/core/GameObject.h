#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

namespace detail {
// The children of an object (or the roots of a scene) as they were when a walk reached them, held
// on the World's scratch stack so walks may nest (a hook starting another walk) without allocating.
// Next skips those that have since left (re-parented, moved to another scene) or been destroyed.
class ChildWalk {
public:
    explicit ChildWalk(const GameObject& parent);
    ChildWalk(const Scene* scene, const std::vector<GameObject*>& roots);
    ~ChildWalk();
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    GameObject* Next();

private:
    std::vector<GameObject*>& stack_;
    const Transform* parent_;
    const Scene* scene_;
    size_t base_;
    size_t next_;
    size_t end_;
};
} // namespace detail

// A scene object: a name, a tag, a layer, an active flag, a Transform and components.
// Created through GameObject::Create (in the active scene) or by scene and template loading.
class GameObject final : public Object {
public:
    // A new active object in the active scene, or under parent (and in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation propagates to children: OnEnable/OnDisable, Awake on first activation, routines end.
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->phases_ = Component::PhasesOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up the parents (nearest first).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Every component including the Transform (first); destroyed ones until the frame ends.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Scene:/Root/Child" style path, for logs and scripts.
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    // Walk of the subtree (this object first) without allocation. f may change the hierarchy: each
    // object's children are taken as they are when the walk reaches it, less those since destroyed or moved.
    template <class F>
    void ForEachInSubtree(F&& f, bool includeInactive) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // becomes true when it joins the world active
    bool inBatch_ = false;           // built inside an open batch; its hooks wait for the batch to close
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class F>
void GameObject::ForEachInSubtree(F&& f, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return;
    f(*this);
    detail::ChildWalk walk(*this);
    while (GameObject* child = walk.Next()) child->ForEachInSubtree(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Depth first, stopping at the first match.
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    ForEachInSubtree([&](const GameObject& go) { go.GetComponents(out); }, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        go->GetComponents(out);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
