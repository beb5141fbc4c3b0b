/*
 * Keeps the shared list of enabled lights in step with each light: enabling adds it, disabling or
 * destroying it takes it out.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/EnabledList.h"

namespace engine {

using List = detail::EnabledList<Light>;

Light::Light() = default;
Light::~Light() { Unlist(); }

Vector3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { List::Add(this, listed_); }
void Light::OnDisable() { Unlist(); }
void Light::Unlist() { List::Remove(this, listed_); }
const std::vector<Light*>& Light::enabledLights() { return List::items(); }

} // namespace engine
