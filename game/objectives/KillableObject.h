#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "kits/npc/EnemyAgent.h"

namespace game {

// A kill target of a kill checkpoint. OnDeath is wired to the death of what the object stands for:
// in content through a call, or by naming the enemy whose death it is (_enemy).
class KillableObject : public engine::Component {
public:
    engine::Ref<kits::npc::EnemyAgent> _enemy;
    engine::Event<> Death;

    void OnDeath() { Death.Invoke(); }
    void Awake() override;

    STRIKE_REFLECT(KillableObject, engine::Component) {
        r.Field("_enemy", &KillableObject::_enemy);
        r.Method("OnDeath", &KillableObject::OnDeath);
    }
};

} // namespace game
