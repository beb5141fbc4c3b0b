/*
 * Raises SpecialCursorDefaultState on Awake, with the authored flag wrapped in an optional.
 */
#include "game/ui/SpecialCursorStateSetter.h"

#include "game/core/GameFlowEvents.h"

#include <optional>

namespace game {

void SpecialCursorStateSetter::Awake() {
    GameFlowEvents::SpecialCursorDefaultState.Invoke(std::optional<bool>(_state));
}

} // namespace game
