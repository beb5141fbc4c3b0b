/*
 * Checks an episode's level list and refuses it with a message that names the first bad entry.
 */
#include "game/flow/Episode.h"

namespace game {

bool Episode::OnLoaded(std::string& error) {
    for (size_t i = 0; i < _levelContainer.size(); ++i) {
        const EpisodeLevel* level = _levelContainer[i];
        if (!level) {
            error = "_levelContainer[" + std::to_string(i) + "] is empty";
            return false;
        }
        // LevelChanger::NextLevel depends on this: it uses the current level's number as the index
        // of the next.
        if (level->Level() != static_cast<int32_t>(i) + 1) {
            error = "_levelContainer[" + std::to_string(i) + "] is level " + std::to_string(level->Level()) +
                    "; levels are numbered 1, 2, 3, ... in list order";
            return false;
        }
    }
    return true;
}

} // namespace game
