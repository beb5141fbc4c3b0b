#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/KillableObject.h"

#include <cstdint>
#include <vector>

namespace game {

// A checkpoint completed by killing its targets: every death counts, open or not, and once the
// count reaches the number of targets each further death tries to use it.
class CheckPointKill : public CheckPoint {
public:
    std::vector<engine::Ref<KillableObject>> _objectsForKilling;

    int32_t Counter() const { return _counter; }

    void Start() override;

    STRIKE_REFLECT(CheckPointKill, CheckPoint) { r.Field("_objectsForKilling", &CheckPointKill::_objectsForKilling); }

private:
    void OnTargetDeath();

    int32_t _targetCount = 0;
    int32_t _counter = 0;
};

} // namespace game
