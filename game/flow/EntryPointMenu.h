#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/flow/LevelChanger.h"
#include "game/player/Player.h"

namespace game {

// Starts the profile and then the level list: the level list decides on the tutorial from the profile.
class EntryPointMenu : public engine::Component {
public:
    engine::Ref<Player> _player;
    engine::Ref<LevelChanger> _levelChanger;

    void Start() override;

    STRIKE_REFLECT(EntryPointMenu, engine::Component) {
        r.Field("_player", &EntryPointMenu::_player);
        r.Field("_levelChanger", &EntryPointMenu::_levelChanger);
    }
};

} // namespace game
