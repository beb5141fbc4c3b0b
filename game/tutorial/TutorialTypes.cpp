#include "game/tutorial/TutorialTypes.h"

#include "engine/content/Reflect.h"

namespace game {

void RegisterTutorialTypes() { [[maybe_unused]] auto& r = engine::content::TypeRegistry::Get(); }

} // namespace game
