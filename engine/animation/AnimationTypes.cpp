/*
 * Enters the animation module's four types in the registry that content::TypeRegistry::Get
 * returns, with one Register call for each, so a new type needs its own line here.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& registry = content::TypeRegistry::Get();
    registry.Register<Animator>();
    registry.Register<Animation>();
    registry.Register<AnimatorController>();
    registry.Register<AnimationClip>();
}

} // namespace engine
