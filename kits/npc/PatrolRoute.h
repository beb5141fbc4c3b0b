#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <vector>

namespace kits::npc {

class EnemyAgent;

// A level's patrol route for one placed enemy: the points it walks in turn, handed to the agent as
// the level loads (enemy templates carry no level positions of their own).
class PatrolRoute : public engine::Component {
public:
    engine::Ref<EnemyAgent> agent;
    std::vector<engine::Ref<engine::Transform>> points;

    void Awake() override;

    STRIKE_REFLECT(PatrolRoute, engine::Component) {
        r.Field("agent", &PatrolRoute::agent);
        r.Field("points", &PatrolRoute::points);
    }
};

} // namespace kits::npc
