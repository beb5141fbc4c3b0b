#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class AudioClip;
} // namespace engine

namespace game {

// Surface kinds a bullet can mark; each has its own pool of effects.
enum class BulletImpactType : int32_t { dirt = 0, concrete = 1, metal = 2, blood = 3, wood = 4, water = 5 };

// A bullet's mark on a surface (sparks, dust, chips): stays despawnTimer seconds, then goes back to
// its pool.
class ImpactScript : public engine::Component {
public:
    BulletImpactType _type = BulletImpactType::dirt;
    float despawnTimer = 10;
    std::vector<const engine::AudioClip*> impactSounds;
    engine::Ref<engine::AudioSource> audioSource;

    BulletImpactType ImpactType() const { return _type; }
    // Set by the pool at every hand-out: sends this effect back.
    void DestroyFunction(std::function<void()> action) { _destroyAction = std::move(action); }

    void Start() override;
    void OnEnable() override;
    void Update() override;

    STRIKE_REFLECT(ImpactScript, engine::Component) {
        r.Field("_type", &ImpactScript::_type);
        r.Field("despawnTimer", &ImpactScript::despawnTimer);
        r.Field("impactSounds", &ImpactScript::impactSounds);
        r.Field("audioSource", &ImpactScript::audioSource);
    }

private:
    std::function<void()> _destroyAction;
    // A countdown rather than a timed routine: a routine per impact would allocate.
    float timeLeft_ = 0;
    bool returned_ = false;
};

} // namespace game

STRIKE_ENUM(game::BulletImpactType, {"dirt", 0}, {"concrete", 1}, {"metal", 2}, {"blood", 3}, {"wood", 4},
            {"water", 5});
