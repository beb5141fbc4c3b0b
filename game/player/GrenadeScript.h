#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

// The player's hand grenade: thrown with a random force and spin, it clatters on every bounce and,
// after its fuse, shows the blast on the ground below and hurts the enemies (and wrecks the
// vehicles) its search finds around it. The search holds four colliders: a fifth is not seen.
class GrenadeScript : public engine::Component {
public:
    static constexpr int kBufferSize = 4;

    float grenadeTimer = 5;
    engine::LayerMask mask;
    int32_t _damage = 300;
    int32_t _ragdollForce = 200;
    std::shared_ptr<const engine::Template> explosionTemplate;
    float radius = 25;
    float minimumForce = 1500, maximumForce = 2500;
    engine::Ref<engine::AudioSource> impactSound;

    // The force the throw got when the grenade was made.
    float ThrowForce() const { return throwForce_; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    STRIKE_REFLECT(GrenadeScript, engine::Component) {
        r.Field("grenadeTimer", &GrenadeScript::grenadeTimer);
        r.Field("mask", &GrenadeScript::mask);
        r.Field("_damage", &GrenadeScript::_damage);
        r.Field("_ragdollForce", &GrenadeScript::_ragdollForce);
        r.Field("explosionTemplate", &GrenadeScript::explosionTemplate);
        r.Field("radius", &GrenadeScript::radius);
        r.Field("minimumForce", &GrenadeScript::minimumForce);
        r.Field("maximumForce", &GrenadeScript::maximumForce);
        r.Field("impactSound", &GrenadeScript::impactSound);
    }

private:
    engine::Routine Fuse();
    void Explode();

    engine::Ref<engine::Rigidbody> _rb;
    float throwForce_ = 0;
    std::array<engine::Collider*, kBufferSize> colliders{};
};

} // namespace game
