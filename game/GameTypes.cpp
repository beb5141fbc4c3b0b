#include "game/GameTypes.h"

#include "engine/content/EngineTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/UITypes.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterFlowTypes();
    RegisterPlayerTypes();
    RegisterShopTypes();
    RegisterServicesTypes();
    RegisterUITypes();
}

} // namespace game
