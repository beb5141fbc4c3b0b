#pragma once
#include "engine/core/Scene.h"

#include <vector>

namespace engine::content {
class AssetDatabase;
}

namespace strikeline {

// The game's scenes from content/scenes.json; with touch, the menu is its touch variant.
// Empty (and logged) when the list is broken.
std::vector<engine::SceneDefinition> GameSceneList(engine::content::AssetDatabase& db, bool touch);

// The engine's demo room alone (content/scenes/demo.json), for smoke tests of the engine.
std::vector<engine::SceneDefinition> DemoSceneList(engine::content::AssetDatabase& db);

} // namespace strikeline
