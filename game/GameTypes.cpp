/*
 * Runs the type registration of the whole program from one place: the engine first, then the rig,
 * HUD and NPC kits, then each area of the game. Nothing is registered directly here, since each
 * call hands over to the function of the area that owns the classes.
 */
#include "game/GameTypes.h"

#include "engine/content/EngineTypes.h"
#include "game/armoury/ArmouryTypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/objectives/ObjectivesTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/ui/UITypes.h"
#include "kits/hud/HudTypes.h"
#include "kits/npc/NpcTypes.h"
#include "kits/rig/RigTypes.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    // The kits come before the game areas, whose classes build on them: WeaponAttachmentManager,
    // for one, names a rig class as its reflected base.
    kits::rig::RegisterRigTypes();
    kits::hud::RegisterHudTypes();
    kits::npc::RegisterNpcTypes();
    RegisterFlowTypes();
    RegisterObjectivesTypes();
    RegisterInteractionTypes();
    RegisterEnemiesTypes();
    RegisterArmouryTypes();
    RegisterRewardsTypes();
    RegisterTutorialTypes();
    RegisterPlayerTypes();
    RegisterShopTypes();
    RegisterServicesTypes();
    RegisterUITypes();
}

} // namespace game
