#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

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
    World::current()->RefreshHierarchyActive(this, p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::current()->OnAttached(raw);
}

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = transform_; t; t = t->parent()) p.insert(0, "/" + t->gameObject()->name());
    return (scene_ ? scene_->name() : std::string()) + ":" + p;
}

} // namespace engine
