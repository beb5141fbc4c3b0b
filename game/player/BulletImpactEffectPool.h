#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/InstanceSlot.h"
#include "game/core/Pool.h"
#include "game/player/ImpactScript.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

// The level's bullet marks: one pool per surface kind, filled when the level starts.
class BulletImpactEffectPool : public engine::Component {
public:
    // The first live one; a later pool does not replace it.
    static BulletImpactEffectPool* Instance() { return instance_.get(); }

    int32_t _preloadImpactCount = 16;
    std::vector<std::shared_ptr<const engine::Template>> _impactTypes;
    engine::Ref<engine::Transform> _poolParent;

    // An effect of that kind, switched on; null (with an error) for a kind without a pool.
    ImpactScript* GetImpact(BulletImpactType type);
    Pool<ImpactScript>* PoolOf(BulletImpactType type);

    void Awake() override;

    STRIKE_REFLECT(BulletImpactEffectPool, engine::Component) {
        r.Field("_preloadImpactCount", &BulletImpactEffectPool::_preloadImpactCount);
        r.Field("_impactTypes", &BulletImpactEffectPool::_impactTypes);
        r.Field("_poolParent", &BulletImpactEffectPool::_poolParent);
    }

private:
    static constexpr size_t kKinds = 6;

    ImpactScript* Create();

    std::array<std::unique_ptr<Pool<ImpactScript>>, kKinds> _impactPools;
    // Each template's kind, learnt when the pool is made.
    std::vector<std::pair<const engine::Template*, BulletImpactType>> kinds_;
    BulletImpactType _currentImpactType = BulletImpactType::dirt;
    static inline InstanceSlot<BulletImpactEffectPool> instance_;
};

} // namespace game
