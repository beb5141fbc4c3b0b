#include "game/services/ServicesTypes.h"

#include "engine/content/Reflect.h"
#include "game/services/TimerInvoker.h"

namespace game {

void RegisterServicesTypes() {
    auto& registry = engine::content::TypeRegistry::Get();
    registry.Register<TimerInvoker>();
}

} // namespace game
