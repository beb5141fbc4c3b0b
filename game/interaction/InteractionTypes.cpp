/*
 * Adds the component types of the included headers to the engine's type registry in one call. The
 * interfaces, such as IChangable and DroneCameraSource, are not registered, because they are
 * reached by casting from a registered component. A new interaction component needs both its
 * include and its Register line here.
 */
#include "game/interaction/InteractionTypes.h"

#include "engine/content/Reflect.h"
#include "game/interaction/BehaviourChanger.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/interaction/Changable.h"
#include "game/interaction/ComplexInteract.h"
#include "game/interaction/DestTriggerZone.h"
#include "game/interaction/Door.h"
#include "game/interaction/GameModeUIChanger.h"
#include "game/interaction/HitActivate.h"
#include "game/interaction/InteractableBehaviour.h"
#include "game/interaction/Interactor.h"
#include "game/interaction/Note.h"
#include "game/interaction/SlideDoor.h"
#include "game/interaction/TextPanel.h"
#include "game/interaction/UniversalCollideImpact.h"
#include "game/interaction/Universalinteractable.h"

namespace game {

void RegisterInteractionTypes() {
    // Bound by reference, so the registrations land in the shared registry and not in a copy.
    auto& r = engine::content::TypeRegistry::Get();
    // The base stands ahead of Door, which names it as its parent in its reflection.
    r.Register<InteractableBehaviour>();
    r.Register<Universalinteractable>();
    r.Register<Door>();
    r.Register<ComplexInteract>();
    r.Register<HitActivate>();
    r.Register<Note>();
    r.Register<TextPanel>();
    r.Register<SlideDoor>();
    r.Register<DestTriggerZone>();
    r.Register<UniversalCollideImpact>();
    r.Register<BehaviourChanger>();
    r.Register<Interactor>();
    r.Register<GameModeUIChanger>();
    r.Register<Changable>();
    r.Register<ChanagableEnvironmentScene>();
}

} // namespace game
