/*
 * Creates game objects, toggles them and attaches components, passing each change on to the
 * current World, which must exist. ChildWalk copies children or roots onto one stack shared by the
 * World's walks, so nested walks must end in reverse order of their start.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// The Transform is set up here rather than through Attach: it becomes the first component, counts
// as awoken from the start and is not reported through OnAttached.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* world = World::current();
    GameObject* go = world->CreateGameObject(std::move(name), parent ? parent->gameObject()->scene() : nullptr);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // A root has no parent to switch it off, so it passes true.
    World::current()->RefreshHierarchyActive(this, p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::current()->OnAttached(raw);
}

detail::ChildWalk::ChildWalk(const GameObject& parent)
    : stack_(World::current()->walkStack_), parent_(parent.transform()), scene_(nullptr), base_(stack_.size()) {
    for (Transform* child : parent_->children()) stack_.push_back(child->gameObject());
    next_ = base_;
    end_ = stack_.size();
}

detail::ChildWalk::ChildWalk(const Scene* scene, const std::vector<GameObject*>& roots)
    : stack_(World::current()->walkStack_), parent_(nullptr), scene_(scene), base_(stack_.size()) {
    stack_.insert(stack_.end(), roots.begin(), roots.end());
    next_ = base_;
    end_ = stack_.size();
}

detail::ChildWalk::~ChildWalk() { stack_.resize(base_); }

GameObject* detail::ChildWalk::Next() {
    // By index: a nested walk may grow the stack meanwhile.
    while (next_ < end_) {
        GameObject* go = stack_[next_++];
        if (go->IsDestroyed()) continue;
        const Transform* p = go->transform()->parent();
        // The copy may be out of date: a child must still have the same parent, a root still no
        // parent and the same scene.
        if (parent_ ? p == parent_ : (!p && go->scene() == scene_)) return go;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string p;
    // Built from the leaf upwards by inserting in front: Child, then Root, gives /Root/Child, and
    // scene Main makes it Main:/Root/Child.
    for (const Transform* t = transform_; t; t = t->parent()) p.insert(0, "/" + t->gameObject()->name());
    return (scene_ ? scene_->name() : std::string()) + ":" + p;
}

} // namespace engine
