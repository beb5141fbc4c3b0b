/*
 * Runs one reusable shell through its cycle: Awake gathers the parts and hides it, Eject places
 * and throws it, and Update counts its life down and hides it again. Show is the one place that
 * switches the renderers, colliders and body, so they change together with visible_.
 */
#include "kits/rig/Casing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace kits::rig {

void Casing::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    std::vector<engine::MeshRenderer*> found;
    gameObject()->GetComponentsInChildren(found, true);
    renderers_.assign(found.begin(), found.end());
    std::vector<engine::Collider*> shapes;
    gameObject()->GetComponentsInChildren(shapes, true);
    colliders_.assign(shapes.begin(), shapes.end());
    Show(false);
}

void Casing::Eject(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 velocity) {
    transform()->SetPositionAndRotation(position, rotation);
    // The body is optional; without one the shell still appears and expires, but is not thrown.
    if (engine::Rigidbody* body = body_.get()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity({engine::Random::Range(spinMinimum.x, spinMaximum.x),
                                  engine::Random::Range(spinMinimum.y, spinMaximum.y),
                                  engine::Random::Range(spinMinimum.z, spinMaximum.z)});
    }
    // Set afresh on each throw, so ejecting a shell that is still visible restarts its full time.
    lifeLeft_ = lifetime;
    Show(true);
}

void Casing::Update() {
    if (!visible_) return;
    lifeLeft_ -= engine::Time::deltaTime();
    if (lifeLeft_ <= 0) Show(false);
}

void Casing::Show(bool shown) {
    visible_ = shown;
    for (const auto& r : renderers_)
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(shown);
    for (const auto& c : colliders_)
        if (engine::Collider* collider = c.get()) collider->SetEnabled(shown);
    if (engine::Rigidbody* body = body_.get()) body->SetEnabled(shown);
}

} // namespace kits::rig
