/*
 * Builds the props and the witnesses that prop tests share, on top of the headless physics and
 * audio world of RigWorldTest. An exploding prop is put together from a collider, two child
 * objects, an effect and an audio source, whose pointers are then wired into the prop's fields.
 * What a blast causes is caught by recorders: a component on a victim keeps the hits it takes, and
 * the fixture keeps the noises it hears for as long as it lives.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "kits/rig/Damageable.h"
#include "kits/rig/ExplosionEffect.h"
#include "kits/rig/ExplosiveBarrel.h"
#include "kits/rig/GasTank.h"
#include "kits/rig/Noise.h"
#include "kits/rig/Target.h"
#include "kits/rig/tests/RigBodyFixture.h"

#include <memory>
#include <vector>

namespace kits::rig::testing {

// Something that takes damage and remembers every hit.
class DamageLog : public engine::Component, public Damageable {
public:
    std::vector<DamageHit> hits;
    void TakeDamage(const DamageHit& hit) override { hits.push_back(hit); }
};

class PropTest : public RigWorldTest {
protected:
    static DamageHit Hit(int amount, AttackerType by = AttackerType::None) {
        DamageHit hit;
        hit.amount = amount;
        hit.attackerType = by;
        return hit;
    }

    PropTest() {
        listener = engine::GameObject::Create("Ears");
        // The lambda captures this, so the destructor must remove it under the same listener, or a
        // later noise would call into a fixture that is gone.
        Noise::Made().Add(listener, [this](engine::Vector3 at, float radius, engine::Transform*) {
            noises.push_back({at, radius});
        });
    }
    ~PropTest() override { Noise::Made().RemoveAll(listener); }

    // A short click: real samples, so the sources really play.
    std::unique_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
        // The sample count is seconds times kFrequency, cut to a whole number: 0.5 s gives half of
        // kFrequency samples.
        return engine::AudioClip::Create(
            name, 1, std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kFrequency), 0.2f));
    }
    // The parts every exploding prop has, as the templates build them.
    template <class P>
    P* Exploding(const char* name, const char* tag, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        auto* shape = go->AddComponent<engine::CapsuleCollider>();
        shape->radius = 0.3f;
        shape->height = 1;
        // Raised by half the height, so that the position passed in marks the foot of the shape
        // and not its middle.
        shape->center = {0, 0.5f, 0};
        engine::GameObject* body = engine::GameObject::Create("Body", go->transform());
        engine::GameObject* fire = engine::GameObject::Create("Fireball", go->transform());
        auto* effect = fire->AddComponent<ExplosionEffect>();
        fire->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        // The prop is added before its fields are set, so what it does while being added sees
        // their defaults.
        auto* prop = go->AddComponent<P>();
        prop->body = body;
        prop->effect = effect;
        prop->explosionClip = boom.get();
        prop->explosion.radius = 6;
        prop->explosion.damage = 100;
        prop->center = {0, 0.5f, 0};
        return prop;
    }
    ExplosiveBarrel* Barrel(engine::Vector3 at) { return Exploding<ExplosiveBarrel>("Barrel", "ExplosiveBarrel", at); }
    // A half-metre box that logs its damage.
    DamageLog* Victim(engine::Vector3 centre) {
        engine::GameObject* go = Box("Victim", centre, {0.5f, 0.5f, 0.5f});
        return go->AddComponent<DamageLog>();
    }

    struct Heard {
        engine::Vector3 at;
        float radius;
    };
    std::vector<Heard> noises;
    engine::GameObject* listener = nullptr;
    // Props get only the raw pointer, so the fixture must keep the clip while they may play it.
    std::unique_ptr<engine::AudioClip> boom = Clip("boom", 1.0f);
};

} // namespace kits::rig::testing
