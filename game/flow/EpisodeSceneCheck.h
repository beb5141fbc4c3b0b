#pragma once
#include "engine/content/ContentError.h"

#include <vector>

namespace engine::content {
class AssetDatabase;
}

namespace game {

// Adds an error for every loaded EpisodeLevel whose scene id is 1 or more but past the end of the
// scene list (such a level would start and never load); ids of 0 and below are levels without a
// scene and fine. An unusable scene list adds nothing here (the scene check reports it). True when
// nothing was added.
bool CheckEpisodeLevelScenes(engine::content::AssetDatabase& db, std::vector<engine::content::ContentError>& errors);

} // namespace game
