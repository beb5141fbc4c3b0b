#pragma once

namespace engine {

// Registers the animation module's components and assets with content::TypeRegistry:
// Animator, Animation, AnimatorController, AnimationClip.
void RegisterAnimationTypes();

} // namespace engine
