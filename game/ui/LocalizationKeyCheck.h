#pragma once
#include "engine/content/ContentError.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::content {
class AssetDatabase;
}

namespace game {

// One place where content names a localisation key.
struct LocalizationKeyUse {
    std::string file;   // "scenes/menu.json"
    std::string object; // object id in scene and template files, the asset type in data assets
    std::string field;  // "LocalizationText._staticText"
    std::string key;
};

// The authored string fields whose values are localisation keys, as "Class._field".
const std::vector<std::string>& LocalizationKeyFields();
bool IsLocalizationKeyField(std::string_view typeName, std::string_view fieldName);

// Adds an error for every use whose key the "Localization" resource of db lacks, or has without an
// English or a Russian text; an empty key names no text and is fine. A missing resource is one
// error. True when nothing was added.
bool CheckLocalizationKeys(const engine::content::AssetDatabase& db, const std::vector<LocalizationKeyUse>& uses,
                           std::vector<engine::content::ContentError>& errors);

} // namespace game
