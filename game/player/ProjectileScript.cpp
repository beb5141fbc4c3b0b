/*
 * Flies an explosive shell and ends it by touch, by its own timer or by age. Start gives the
 * single launch push, or with useConstantForce leaves the push and the self-explosion timer to
 * FixedUpdate; in both cases it starts the despawn timer. A touch raises hasCollided, stops the
 * shell, shows the explosion and deals the damage. The timers are not cancelled: the first to run
 * out removes the object.
 */
#include "game/player/ProjectileScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/Character.h"
#include "game/player/ExplosionTargets.h"
#include "kits/rig/Target.h"

#include <vector>

namespace game {

void ProjectileScript::Awake() { _rb = GetComponent<engine::Rigidbody>(); }

void ProjectileScript::Start() {
    if (!useConstantForce && _rb) _rb->AddForce(transform()->forward() * force);
    StartCoroutine(DestroyAfter(despawnTime));
}

void ProjectileScript::FixedUpdate() {
    // Without a body the self-explosion timer is not started either, which leaves a touch or
    // despawnTime to end the shell.
    if (!_rb) return;
    const engine::Vector3 v = _rb->velocity();
    // The nose follows the flight.
    if (v.sqrMagnitude() >= 1e-10f) transform()->SetRotation(engine::Quaternion::LookRotation(v));
    if (useConstantForce && !hasStartedExplode) {
        _rb->AddForce(transform()->forward() * constantForceSpeed);
        StartCoroutine(SelfExplosion());
        // Closes this block after its first run, so only one self-explosion timer is started.
        hasStartedExplode = true;
    }
}

engine::Routine ProjectileScript::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::Destroy(gameObject());
}

engine::Routine ProjectileScript::SelfExplosion() {
    co_await engine::WaitForSeconds(explodeAfter);
    // hasCollided is read after the wait, so a shell that hit something in the meantime shows no
    // second explosion. Calling Stop again then only sets the same values.
    if (!hasCollided && explosionTemplate)
        engine::Instantiate(*explosionTemplate, transform()->position(), transform()->rotation());
    Stop();
    co_await engine::WaitForSeconds(destroyDelay);
    engine::Destroy(gameObject());
}

// Hides and freezes the shell without removing it, because the collision code still needs its
// position and the removal waits for destroyDelay.
void ProjectileScript::Stop() {
    std::vector<engine::MeshRenderer*> meshes;
    gameObject()->GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) mesh->SetEnabled(false);
    if (_rb) _rb->isKinematic = true;
    if (auto* box = GetComponent<engine::BoxCollider>()) box->isTrigger = true;
    if (usesParticles) StopParticles();
}

void ProjectileScript::StopParticles() {
    if (engine::GameObject* smoke = smokeParticles.get()) smoke->SetActive(false);
    if (engine::GameObject* flame = flameParticles.get()) flame->SetActive(false);
}

void ProjectileScript::ShowExplosion(engine::Vector3 at, engine::Vector3 normal) {
    if (explosionTemplate) engine::Instantiate(*explosionTemplate, at, engine::Quaternion::LookRotation(normal));
}

void ProjectileScript::OnCollisionEnter(const engine::Collision& collision) {
    // Tested before hasCollided is raised, so brushing the player on the way out does not use up
    // the one explosion.
    if (collision.transform && collision.transform->gameObject()->CompareTag("Player")) return;
    if (hasCollided) return;
    hasCollided = true;
    if (_rb) _rb->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
    Stop();
    StartCoroutine(DestroyAfter(destroyDelay));

    const engine::Vector3 point =
        collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    const engine::Vector3 normal =
        collision.contactCount() > 0 ? collision.GetContact(0).normal : -transform()->forward();
    ShowExplosion(point, normal);
    // A target not yet hit gets a second explosion at the same spot; one that is already marked is
    // left alone.
    if (collision.transform && collision.transform->gameObject()->CompareTag("Target"))
        if (auto* target = collision.transform->gameObject()->GetComponent<kits::rig::Target>();
            target && !target->isHit) {
            ShowExplosion(point, normal);
            target->isHit = true;
        }

    // Every "AI" collider of an enemy in the radius takes the full damage, however far it is.
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(transform()->position(), radius);
    engine::Transform* attacker = Character::PlayerTransform();
    for (engine::Collider* c : found) {
        // The list was gathered before the first Damage call, which may lead to objects being
        // removed, so each collider is checked at its turn.
        if (!engine::IsAlive(c) || !c->gameObject()->CompareTag("AI")) continue;
        if (kits::npc::EnemyAgent* agent = AgentOf(*c))
            agent->Damage(_damage, kits::npc::TargetType::None, attacker, 100, false);
    }
}

} // namespace game
