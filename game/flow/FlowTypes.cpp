/*
 * Enters the flow's components and assets into the content type registry. The fields and methods
 * that content may use come from the reflection block of each class, not from here.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/EntryPointMenu.h"
#include "game/flow/Episode.h"
#include "game/flow/FPSControl.h"
#include "game/flow/GameContext.h"
#include "game/flow/GameContextElement.h"
#include "game/flow/LevelChanger.h"
#include "game/flow/LevelClose.h"
#include "game/flow/Pause.h"
#include "game/flow/PlayerSaves.h"
#include "game/flow/SceneContext.h"
#include "game/flow/SelectEpisode.h"
#include "game/flow/SelectLevel.h"
#include "game/flow/UIModChanger.h"

namespace game {

// A new flow class that content files should name needs a line here besides its reflection block.
void RegisterFlowTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<UIModChanger>();
    r.Register<EntryPointMenu>();
    r.Register<Pause>();
    r.Register<GameContext>();
    r.Register<GameContextElement>();
    r.Register<LevelClose>();
    r.Register<FPSControl>();
    r.Register<LevelChanger>();
    r.Register<SelectEpisode>();
    r.Register<SelectLevel>();
    r.Register<Episode>();
    r.Register<EpisodeLevel>();
    r.Register<SceneContext>();
    r.Register<PlayerSaves>();
}

} // namespace game
