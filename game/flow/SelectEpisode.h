#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/flow/Episode.h"

namespace game {

// An episode button of the menu. Episodes are never locked.
class SelectEpisode : public engine::Component {
public:
    const Episode* _episode = nullptr;
    engine::Ref<engine::Text> _textName;

    void Start() override;
    // Click: the level list takes the episode, then the hub shows its levels.
    void OnClick();

    STRIKE_REFLECT(SelectEpisode, engine::Component) {
        r.Field("_episode", &SelectEpisode::_episode);
        r.Field("_textName", &SelectEpisode::_textName);
        r.Method("OnClick", &SelectEpisode::OnClick);
    }
};

} // namespace game
