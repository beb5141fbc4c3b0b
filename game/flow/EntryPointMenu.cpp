/*
 * Brings up the menu by initialising the player profile and then the level list, or neither if one
 * is missing.
 */
#include "game/flow/EntryPointMenu.h"

#include "engine/platform/Log.h"
#include "game/flow/LevelChanger.h"
#include "game/player/Player.h"

namespace game {

void EntryPointMenu::Start() {
    if (!_player || !_levelChanger) {
        engine::Log::Error("EntryPointMenu: the profile or the level list is not set; the menu cannot start");
        return;
    }
    _player->Init();
    _levelChanger->Init();
}

} // namespace game
