#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace kits::rig {

// A spent shell: thrown out of the ejection port, visible for `lifetime` seconds, then hidden until
// its weapon throws it again. It stays active all along; hidden, its body and colliders are switched
// off (switching them on again allocates nothing).
class Casing : public engine::Component {
public:
    float lifetime = 2;                                                  // seconds
    engine::Vector3 spinMinimum{-10, -10, -10}, spinMaximum{10, 10, 10}; // radians per second

    // Places the shell, shows it and throws it with the given velocity and a random spin.
    void Eject(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 velocity);
    bool IsVisible() const { return visible_; }

    void Awake() override;
    void Update() override;

    STRIKE_REFLECT(Casing, engine::Component) {
        r.Field("lifetime", &Casing::lifetime);
        r.Field("spinMinimum", &Casing::spinMinimum);
        r.Field("spinMaximum", &Casing::spinMaximum);
    }

private:
    void Show(bool shown);

    engine::Ref<engine::Rigidbody> body_;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    // Out of the physics world while hidden: a bullet must not stop on a shell no one sees.
    std::vector<engine::Ref<engine::Collider>> colliders_;
    float lifeLeft_ = 0;
    bool visible_ = true;
};

} // namespace kits::rig
