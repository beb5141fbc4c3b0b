#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A template (prefab): a description of an object hierarchy that Instantiate builds into live objects.
// The builder creates the root (under the given parent) and everything below it; references it
// makes between the new objects point at the new copies, references to outside objects stay.
class Template {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    virtual ~Template() = default;

    const std::string& name() const { return name_; }
    // Builds one copy; Awake/OnEnable of the copy run after it is complete.
    virtual GameObject* Build(Transform* parent) const { return builder_ ? builder_(parent) : nullptr; }

private:
    std::string name_;
    Builder builder_;
};

// A live copy of the template at its authored local pose under parent (or at the scene root).
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
// A live copy placed at a world position and rotation.
GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

} // namespace engine
