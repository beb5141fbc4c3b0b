#pragma once
#include "engine/content/ContentError.h"

#include <vector>

namespace engine::content {

class AssetDatabase;

// Checks a whole content folder the way the game loads it:
//   scenes.json        the scene list
//   scenes/**.json     scene files (listed or not)
//   templates/**.json  template files
//   text/**            text resources (not checked)
//   assets/**.json     data assets, and so is any other .json file with a top-level "type";
//   other .json files  formats of other modules: only checked to be well-formed JSON
class ContentCheck {
public:
    // Every problem found (all references, persistent-id uniqueness included), ordered by file;
    // empty when the content is sound. Assets and templates stay loaded in db.
    static std::vector<ContentError> Run(AssetDatabase& db);
};

} // namespace engine::content
