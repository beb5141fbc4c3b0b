#pragma once
#include "engine/content/Reflect.h"
#include "engine/ui/Sprite.h"
#include "game/persistence/GuidAsset.h"

#include <string>
#include <vector>

namespace game {

// One level of an episode: its number in the episode, its scene in the scene list, its texts.
class EpisodeLevel : public GuidAsset {
public:
    int32_t _level = 0;
    int32_t _sceneID = 0;          // 0 or below: the level has no scene
    std::string _name;             // localisation key
    std::string _descriptionLevel; // localisation key
    std::string _analyticsName;
    const engine::Sprite* _levelImage = nullptr;

    int32_t Level() const { return _level; }
    int32_t SceneID() const { return _sceneID; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _descriptionLevel; }
    const engine::Sprite* LevelImage() const { return _levelImage; }
    const std::string& AnalyticsName() const { return _analyticsName; }

    STRIKE_REFLECT(EpisodeLevel, GuidAsset) {
        r.Field("_level", &EpisodeLevel::_level);
        r.Field("_sceneID", &EpisodeLevel::_sceneID);
        r.Field("_name", &EpisodeLevel::_name);
        r.Field("_descriptionLevel", &EpisodeLevel::_descriptionLevel);
        r.Field("_analyticsName", &EpisodeLevel::_analyticsName);
        r.Field("_levelImage", &EpisodeLevel::_levelImage);
    }
};

// An ordered list of levels under one name.
class Episode : public GuidAsset {
public:
    std::string _name; // localisation key
    std::vector<const EpisodeLevel*> _levelContainer;

    // The level at a 0-based index; null outside the list.
    const EpisodeLevel* Level(int index) const {
        return index >= 0 && index < static_cast<int>(_levelContainer.size())
                   ? _levelContainer[static_cast<size_t>(index)]
                   : nullptr;
    }
    const std::string& Name() const { return _name; }
    const std::vector<const EpisodeLevel*>& Conainer() const { return _levelContainer; }

    // The numbers 1, 2, 3, ... must follow list order; refused otherwise.
    bool OnLoaded(std::string& error) override;

    STRIKE_REFLECT(Episode, GuidAsset) {
        r.Field("_name", &Episode::_name);
        r.Field("_levelContainer", &Episode::_levelContainer);
    }
};

} // namespace game
