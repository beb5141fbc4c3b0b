#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "kits/npc/EnemyAgent.h"

#include <vector>

namespace game {

// Sends a group of enemies to one point, which becomes their only destination and home (wired to
// another object's event: an alarm, an opened gate).
class BehaviourChanger : public engine::Component {
public:
    std::vector<engine::Ref<kits::npc::EnemyAgent>> AIs;
    engine::Ref<engine::Transform> _destPoint;

    void Change();

    STRIKE_REFLECT(BehaviourChanger, engine::Component) {
        r.Field("AIs", &BehaviourChanger::AIs);
        r.Field("_destPoint", &BehaviourChanger::_destPoint);
        r.Method("Change", &BehaviourChanger::Change);
    }
};

} // namespace game
