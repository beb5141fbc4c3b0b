#include "game/player/PlayerTypes.h"

#include "engine/content/Reflect.h"
#include "game/player/Player.h"

namespace game {

void RegisterPlayerTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<Player>();
}

} // namespace game
