#include "game/interaction/InteractionTypes.h"

#include "engine/content/Reflect.h"

namespace game {

void RegisterInteractionTypes() { [[maybe_unused]] auto& r = engine::content::TypeRegistry::Get(); }

} // namespace game
