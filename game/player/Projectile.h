#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/ImpactScript.h"

#include <cstdint>
#include <functional>

namespace engine {
class Rigidbody;
} // namespace engine

namespace game {

// Bullet kinds; each has its own pool.
enum class ProjectileType : int32_t { pistolSMG = 0, assault = 1, sniper = 2, shotgun = 3 };

// One of the player's bullets: a fast physical body that, at its first touch, hurts the enemy body
// part or reacts the prop it hit, then goes back to its pool; one that hits nothing goes back after
// destroyAfter seconds.
class Projectile : public engine::Component {
public:
    ProjectileType _type = ProjectileType::pistolSMG;
    float destroyAfter = 3;
    int32_t _damage = 10;

    ProjectileType BulletType() const { return _type; }
    ImpactScript* LastImpact() const { return _impact.get(); }
    engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    // Set by the pool at every hand-out: sends this bullet back.
    void DestroyFunction(std::function<void()> action) { _destroyAction = std::move(action); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    STRIKE_REFLECT(Projectile, engine::Component) {
        r.Field("_type", &Projectile::_type);
        r.Field("destroyAfter", &Projectile::destroyAfter);
        r.Field("_damage", &Projectile::_damage);
    }

private:
    void Destroy();
    void IgnorePlayer();

    std::function<void()> _destroyAction;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<ImpactScript> _impact; // the last mark this bullet left
    // A countdown rather than a timed routine: a routine per shot would allocate.
    float timeLeft_ = 0;
    bool ignoringPlayer_ = false;
    bool returned_ = false; // one return per hand-out, even with several contacts in one step
};

} // namespace game

STRIKE_ENUM(game::ProjectileType, {"pistolSMG", 0}, {"assault", 1}, {"sniper", 2}, {"shotgun", 3});
