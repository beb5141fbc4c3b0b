#pragma once
#include "game/core/SceneContextState.h"

namespace game {

// The level scene's context. The flow reads whether the running level started from its save file.
class SceneContext : public SceneContextState {};

} // namespace game
