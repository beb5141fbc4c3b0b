#pragma once
#include "game/ui/LocalizationKeyCheck.h"

#include <string>
#include <vector>

namespace contentcheck {

// Every localisation key that the scenes, templates and data assets of a content folder name in
// their key fields (components' and assets' own fields, as declared by their classes).
std::vector<game::LocalizationKeyUse> CollectKeyUses(const std::string& contentDir);

} // namespace contentcheck
