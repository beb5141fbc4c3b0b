#include "game/objectives/CheckPointKill.h"

namespace game {

void CheckPointKill::Start() {
    _targetCount = static_cast<int32_t>(_objectsForKilling.size());
    for (const auto& target : _objectsForKilling)
        if (KillableObject* k = target.get()) k->Death.Add(this, &CheckPointKill::OnTargetDeath);
}

void CheckPointKill::OnTargetDeath() {
    ++_counter;
    // An empty list never reaches here, so it is never used by kills.
    if (_counter >= _targetCount) CheckPointUse();
}

} // namespace game
