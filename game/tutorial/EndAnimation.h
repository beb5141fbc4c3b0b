#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The end hook of the message animation: lowers the animator's "ShowMessage" flag the message
// presenter raised, so the next message can play.
class EndAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;

    // Called by an animation event at the end of the message animation.
    void AnimationEnd();

    STRIKE_REFLECT(EndAnimation, engine::Component) {
        r.Field("_animator", &EndAnimation::_animator);
        r.Method("AnimationEnd", &EndAnimation::AnimationEnd);
    }
};

} // namespace game
