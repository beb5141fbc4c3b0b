#pragma once
#include "engine/core/Event.h"

namespace game {

// The death match's static events. The death-match component inherits them, so they read as
// DeathMatch::EnemyKill there; the enemies raise them from below. Cleared with the run.
class DeathMatchEvents {
public:
    // Raised for each enemy the player kills.
    static inline engine::Event<> EnemyKill;
};

} // namespace game
