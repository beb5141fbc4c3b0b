#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/InstanceSlot.h"
#include "game/objectives/CheckPoint.h"

#include <vector>

namespace game {

// The level's checkpoints in their order; index 0 is the first. All of them are closed when it is
// created.
class CheckPointHandler : public engine::Component {
public:
    static CheckPointHandler* Instance() { return instance_.get(); }

    std::vector<engine::Ref<CheckPoint>> CheckPoints;

    void Awake() override;

    STRIKE_REFLECT(CheckPointHandler, engine::Component) { r.Field("CheckPoints", &CheckPointHandler::CheckPoints); }

private:
    static inline InstanceSlot<CheckPointHandler> instance_;
};

} // namespace game
