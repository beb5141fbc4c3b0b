#pragma once
#include "engine/content/ContentError.h"

#include <string>
#include <vector>

namespace game {

// A health pick-up is used by whatever enters a sphere of radius 1 around it: every object of the
// scenes and templates under contentDir that carries a HealthPickUp must carry a SphereCollider
// beside it that is a trigger of radius 1, the object's own scale included (also the scale a template
// copy gives a pick-up template; the parents' scales are not looked at). Adds one error per object
// that breaks the rule; true when nothing was added.
bool CheckHealthPickUpTriggers(const std::string& contentDir, std::vector<engine::content::ContentError>& errors);

} // namespace game
