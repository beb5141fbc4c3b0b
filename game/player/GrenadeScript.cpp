#include "game/player/GrenadeScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Character.h"
#include "game/player/ExplosionTargets.h"
#include "game/player/IDestructible.h"
#include "kits/npc/EnemyAgent.h"

namespace game {

namespace {
constexpr float kVisualReach = 50; // metres below the grenade where the blast can still be shown
} // namespace

void GrenadeScript::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    throwForce_ = engine::Random::Range(minimumForce, maximumForce);
    // A spin about its own x axis, so that it tumbles as it flies.
    if (_rb) _rb->AddRelativeTorque({static_cast<float>(engine::Random::Range(500, 1500)), 0, 0});
}

void GrenadeScript::Start() {
    if (_rb) _rb->AddForce(transform()->forward() * throwForce_);
    StartCoroutine(Fuse());
}

void GrenadeScript::OnCollisionEnter(const engine::Collision&) {
    if (engine::AudioSource* source = impactSound.get()) source->Play();
}

engine::Routine GrenadeScript::Fuse() {
    co_await engine::WaitForSeconds(grenadeTimer);
    Explode();
}

void GrenadeScript::Explode() {
    const engine::Vector3 at = transform()->position();
    // The blast is drawn on the ground below; high in the air it is not drawn, but it still hurts.
    engine::RaycastHit ground;
    if (explosionTemplate && engine::Physics::Raycast(at, engine::Vector3::down(), ground, kVisualReach))
        engine::Instantiate(*explosionTemplate, ground.point,
                            engine::Quaternion::FromToRotation(engine::Vector3::forward(), ground.normal));

    colliders.fill(nullptr);
    const int found = engine::Physics::OverlapSphereNonAlloc(at, radius, colliders, mask);
    engine::Transform* attacker = Character::PlayerTransform();
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = colliders[static_cast<size_t>(i)];
        if (!engine::IsAlive(c)) continue;
        engine::GameObject* go = c->gameObject();
        if (go->CompareTag("Vehicle"))
            if (auto* wreck = go->GetComponent<IDestructible>()) wreck->Destroy();
        if (kits::npc::EnemyAgent* agent = AgentOf(*c))
            agent->Damage(_damage, kits::npc::TargetType::None, attacker, _ragdollForce, false);
    }
    engine::Destroy(gameObject());
}

} // namespace game
