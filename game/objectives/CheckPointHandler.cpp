/*
 * Claims the handler's slot, then closes the listed checkpoints, skipping empty references.
 */
#include "game/objectives/CheckPointHandler.h"

namespace game {

void CheckPointHandler::Awake() {
    instance_.Claim(this);
    for (const auto& point : CheckPoints)
        if (CheckPoint* p = point.get()) p->DisableCheckpoint();
}

} // namespace game
