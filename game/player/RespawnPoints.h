#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/InstanceSlot.h"

#include <vector>

namespace game {

// Where the player can come back in this level; the first entry is the level's start.
class RespawnPoints : public engine::Component {
public:
    // The first live one; a later RespawnPoints does not replace it.
    static RespawnPoints* Instance() { return instance_.get(); }

    std::vector<engine::Ref<engine::Transform>> RespawnPointsList;

    void Awake() override { instance_.Claim(this); }

    STRIKE_REFLECT(RespawnPoints, engine::Component) {
        r.Field("RespawnPointsList", &RespawnPoints::RespawnPointsList);
    }

private:
    static inline InstanceSlot<RespawnPoints> instance_;
};

} // namespace game
