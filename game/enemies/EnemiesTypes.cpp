#include "game/enemies/EnemiesTypes.h"

#include "engine/content/Reflect.h"

namespace game {

void RegisterEnemiesTypes() { [[maybe_unused]] auto& r = engine::content::TypeRegistry::Get(); }

} // namespace game
