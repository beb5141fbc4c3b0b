/*
 * Hands the tutorial's component types to the content registry, one call for each type, so that
 * scene files can use them.
 */
#include "game/tutorial/TutorialTypes.h"

#include "engine/content/Reflect.h"
#include "game/tutorial/EndAnimation.h"
#include "game/tutorial/EndCamera.h"
#include "game/tutorial/PortalTeleport.h"
#include "game/tutorial/SRPInstancingOFf.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialGoal.h"
#include "game/tutorial/TutorialHint.h"

namespace game {

void RegisterTutorialTypes() {
    // The registry is shared, so registering here makes the types known beyond this function; a
    // new tutorial component needs its own line.
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<Tutorial>();
    r.Register<TutorialBox>();
    r.Register<TutorialHint>();
    r.Register<TutorialGoal>();
    r.Register<PortalTeleport>();
    r.Register<EndAnimation>();
    r.Register<EndCamera>();
    r.Register<SRPInstancingOFf>();
}

} // namespace game
