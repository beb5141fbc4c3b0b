#include "engine/content/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    // One call per engine module that has authored types; a new module adds its own here.
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
}

} // namespace engine
