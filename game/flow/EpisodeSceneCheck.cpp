/*
 * Compares the scene ids of the loaded episode levels with the length of the scene list and
 * reports ids beyond its end.
 */
#include "game/flow/EpisodeSceneCheck.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneFiles.h"
#include "game/flow/Episode.h"

#include <string>

namespace game {

bool CheckEpisodeLevelScenes(engine::content::AssetDatabase& db, std::vector<engine::content::ContentError>& errors) {
    std::vector<engine::content::SceneFiles::Entry> scenes;
    std::vector<engine::content::ContentError> listErrors;
    if (!engine::content::SceneFiles::ReadList(db, scenes, listErrors)) return true;
    // The caller's list may already hold errors, so the result compares sizes instead of testing
    // for empty.
    const size_t before = errors.size();
    const auto count = static_cast<int64_t>(scenes.size());
    for (const EpisodeLevel* level : db.LoadedAssets<EpisodeLevel>()) {
        const int64_t id = level->SceneID();
        // With 5 scenes, ids 1 to 4 pass and id 5 is reported.
        if (id < 1 || id < count) continue;
        errors.push_back({level->assetPath() + ".json", "EpisodeLevel", "_sceneID",
                          "scene id " + std::to_string(id) + " is not in the scene list (" + std::to_string(count) +
                              " scenes, ids 0 to " + std::to_string(count - 1) + ")",
                          0, 0});
    }
    return errors.size() == before;
}

} // namespace game
