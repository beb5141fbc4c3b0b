/*
 * Builds one pool of impact effects per surface kind from a list of templates and hands effects
 * out by kind. Awake learns each template's kind and then makes the pools, whose callbacks create,
 * switch on and switch off the effects. GetImpact takes an effect from the matching pool, and the
 * effect's own destroy action later puts it back there. Create has no parameter for the kind: it
 * reads _currentImpactType, which must be set before a pool may need a new copy.
 */
#include "game/player/BulletImpactEffectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace game {

namespace {
// The unsigned cast turns a negative value into a huge one, so one comparison rejects both ends.
// Kinds 0 to 5 pass; the 6 must match kKinds, the size of _impactPools.
bool Known(BulletImpactType type) { return static_cast<uint32_t>(type) < 6; }
} // namespace

void BulletImpactEffectPool::Awake() {
    instance_.Claim(this);
    // The kind of each template, from one probe copy.
    kinds_.reserve(_impactTypes.size());
    for (const auto& tmpl : _impactTypes) {
        if (!tmpl) continue;
        engine::GameObject* probe = engine::Instantiate(*tmpl, _poolParent.get());
        ImpactScript* effect = probe ? probe->GetComponent<ImpactScript>() : nullptr;
        if (!effect || !Known(effect->ImpactType())) {
            engine::Log::Error("BulletImpactEffectPool on " + gameObject()->path() + ": template " + tmpl->name() +
                               " has no ImpactScript of a known kind; it is left out");
        } else {
            // Keeps a raw pointer; the shared pointers in _impactTypes own the templates, so that
            // list must keep them while the pools live.
            kinds_.emplace_back(tmpl.get(), effect->ImpactType());
        }
        if (probe) engine::Destroy(probe);
    }
    for (const auto& [tmpl, type] : kinds_) {
        auto& slot = _impactPools[static_cast<size_t>(type)];
        // With kinds 0, 1, 0, 2 the pools for 0 and 1 are made, the second 0 ends the loop, and
        // kind 2 gets no pool.
        if (slot) {
            // Two templates of one kind: the rest of the list is not pooled.
            engine::Log::Error("BulletImpactEffectPool on " + gameObject()->path() + ": template " + tmpl->name() +
                               " repeats an already pooled surface kind; the templates from it on are left out");
            break;
        }
        // Set before the pool is made, because Create reads it while the pool preloads.
        _currentImpactType = type;
        slot = std::make_unique<Pool<ImpactScript>>(
            [this] { return Create(); },
            [this](ImpactScript* effect) {
                // Two pointers fit in the action without a heap block.
                effect->DestroyFunction([this, effect] {
                    // The pool is looked up when the effect ends, by the effect's own kind, not by
                    // _currentImpactType, which may have moved on by then.
                    if (Pool<ImpactScript>* pool = PoolOf(effect->ImpactType())) pool->Return(effect);
                });
                effect->gameObject()->SetActive(true);
            },
            [](ImpactScript* effect) { effect->gameObject()->SetActive(false); }, _preloadImpactCount);
    }
}

ImpactScript* BulletImpactEffectPool::Create() {
    // The first template of the kind, else the first of the list.
    const engine::Template* chosen = nullptr;
    for (const auto& [tmpl, type] : kinds_)
        if (type == _currentImpactType) {
            chosen = tmpl;
            break;
        }
    if (!chosen && !kinds_.empty()) chosen = kinds_.front().first;
    if (!chosen) return nullptr;
    engine::GameObject* go = engine::Instantiate(*chosen, {}, engine::Quaternion::identity(), _poolParent.get());
    if (!go) return nullptr;
    // New copies start switched off; the pool's take-out callback switches them on.
    go->SetActive(false);
    ImpactScript* effect = go->GetComponent<ImpactScript>();
    if (!effect) engine::Destroy(go);
    return effect;
}

// Null covers both an unknown kind and a known one that got no pool, so callers need a single
// check.
Pool<ImpactScript>* BulletImpactEffectPool::PoolOf(BulletImpactType type) {
    return Known(type) ? _impactPools[static_cast<size_t>(type)].get() : nullptr;
}

ImpactScript* BulletImpactEffectPool::GetImpact(BulletImpactType type) {
    Pool<ImpactScript>* pool = PoolOf(type);
    if (!pool) {
        engine::Log::Error("BulletImpactEffectPool: no pool for surface kind " +
                           std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    _currentImpactType = type;
    return pool->Get();
}

} // namespace game
