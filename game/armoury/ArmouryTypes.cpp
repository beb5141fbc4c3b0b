#include "game/armoury/ArmouryTypes.h"

#include "engine/content/Reflect.h"

namespace game {

void RegisterArmouryTypes() { [[maybe_unused]] auto& r = engine::content::TypeRegistry::Get(); }

} // namespace game
