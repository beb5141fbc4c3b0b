/*
 * Passes a component's requests on to its object or to the current World; StartCoroutine names the
 * component as owner, which lets StopAllCoroutines find its routines.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is already stored, but the World hears of it only for an awoken, live component
    // on an active object.
    if (!gameObject_ || IsDestroyed() || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) World::current()->EnableComponent(this);
    else World::current()->DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !IsDestroyed() && gameObject_->activeInHierarchy();
}

// Unlike transform(), this needs an attached object.
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

Coroutine Component::StartCoroutine(Routine routine) {
    return World::current()->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(Coroutine coroutine) { World::current()->StopRoutine(coroutine); }
void Component::StopAllCoroutines() { World::current()->StopRoutines(this); }

} // namespace engine
