#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

// A launcher's explosive shell: launched once along its nose (or pushed by its motor), it turns
// to follow its flight and, on its first touch of anything but the player, blows up there and
// hurts every enemy collider tagged "AI" within `radius` with the full damage, once per collider.
// A motor-driven shell that touches nothing blows up harmlessly after `explodeAfter` seconds.
class ProjectileScript : public engine::Component {
public:
    bool useConstantForce = false;
    float constantForceSpeed = 0;
    float explodeAfter = 0;
    int32_t _damage = 1000;
    bool hasStartedExplode = false, hasCollided = false;
    std::shared_ptr<const engine::Template> explosionTemplate;
    float force = 5000;
    float despawnTime = 30;
    float radius = 50;
    bool usesParticles = false;
    // Flame and smoke trails, switched off when the shell stops.
    engine::Ref<engine::GameObject> smokeParticles, flameParticles;
    float destroyDelay = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    STRIKE_REFLECT(ProjectileScript, engine::Component) {
        r.Field("useConstantForce", &ProjectileScript::useConstantForce);
        r.Field("constantForceSpeed", &ProjectileScript::constantForceSpeed);
        r.Field("explodeAfter", &ProjectileScript::explodeAfter);
        r.Field("_damage", &ProjectileScript::_damage);
        r.Field("explosionTemplate", &ProjectileScript::explosionTemplate);
        r.Field("force", &ProjectileScript::force);
        r.Field("despawnTime", &ProjectileScript::despawnTime);
        r.Field("radius", &ProjectileScript::radius);
        r.Field("usesParticles", &ProjectileScript::usesParticles);
        r.Field("smokeParticles", &ProjectileScript::smokeParticles);
        r.Field("flameParticles", &ProjectileScript::flameParticles);
        r.Field("destroyDelay", &ProjectileScript::destroyDelay);
    }

private:
    engine::Routine DestroyAfter(float seconds);
    engine::Routine SelfExplosion();
    // No mesh, no more pushes, a trigger: what is left waits for its removal.
    void Stop();
    void StopParticles();
    void ShowExplosion(engine::Vector3 at, engine::Vector3 normal);

    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace game
