#include "apps/strikeline/DemoScene.h"

#include "engine/content/ContentError.h"
#include "engine/content/SceneFiles.h"
#include "engine/platform/Log.h"

namespace strikeline {

std::vector<engine::SceneDefinition> GameSceneList(engine::content::AssetDatabase& db, bool touch) {
    std::vector<engine::SceneDefinition> scenes;
    std::vector<engine::content::ContentError> errors;
    if (!engine::content::SceneFiles::ReadBuildList(db, scenes, errors)) {
        for (const auto& e : errors) engine::Log::Error(e.ToString());
        return {};
    }
    // The touch menu differs from the desktop one only by its content: the run context object.
    if (touch && !scenes.empty())
        scenes[0] = engine::content::SceneFiles::Definition(db, scenes[0].name, "scenes/menu_touch");
    return scenes;
}

std::vector<engine::SceneDefinition> DemoSceneList(engine::content::AssetDatabase& db) {
    return {engine::content::SceneFiles::Definition(db, "Demo", "scenes/demo")};
}

} // namespace strikeline
