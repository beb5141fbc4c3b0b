/*
 * Checks that the localisation keys named by content exist in the table. One part lists the fields
 * that hold keys and matches a class and field name against that list; the other reads the
 * resource once per language and reports each use whose key is absent.
 */
#include "game/ui/LocalizationKeyCheck.h"

#include "engine/content/AssetDatabase.h"
#include "game/ui/LocalizationTable.h"

#include <algorithm>

namespace game {

const std::vector<std::string>& LocalizationKeyFields() {
    // Every class with a key field adds it here when it lands.
    static const std::vector<std::string> fields = {
        "LocalizationText._staticText",
        "Episode._name",
        "EpisodeLevel._name",
        "EpisodeLevel._descriptionLevel",
        "ShopElement._nameLocalizationKey",
        "ShopElement._descriptionLocalizationKey",
        "PortalTeleport.displayName",
    };
    return fields;
}

bool IsLocalizationKeyField(std::string_view typeName, std::string_view fieldName) {
    const auto& fields = LocalizationKeyFields();
    return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) {
        // The equal length makes the index of the dot valid and rules out partial matches:
        // "Episode" and "_name" need 7 + 1 + 5 = 13 characters, which "EpisodeLevel._name"
        // exceeds.
        return f.size() == typeName.size() + 1 + fieldName.size() && f.starts_with(typeName) &&
               f[typeName.size()] == '.' && f.ends_with(fieldName);
    });
}

bool CheckLocalizationKeys(const engine::content::AssetDatabase& db, const std::vector<LocalizationKeyUse>& uses,
                           std::vector<engine::content::ContentError>& errors) {
    // The caller's list may already hold errors, so the result compares sizes instead of testing
    // for empty.
    const size_t before = errors.size();
    const std::optional<std::string> text = db.LoadText("Localization");
    if (!text) {
        errors.push_back({"text/Localization.txt", "", "", "the localisation resource is missing", 0, 0});
        return false;
    }
    // A table holds one text per key, so each language needs its own.
    LocalizationTable english, russian;
    english.Read(*text, LocalizationTable::EnglishColumn);
    russian.Read(*text, LocalizationTable::RussianColumn);
    for (const LocalizationKeyUse& use : uses) {
        if (use.key.empty()) continue;
        const char* problem = nullptr;
        // Each problem text starts with the quote that closes the key in the message. Russian is
        // tried only when English is present, so a use adds at most one error.
        if (!english.Contains(use.key)) problem = "\" is not in the localisation table";
        else if (!russian.Contains(use.key)) problem = "\" has no Russian text in the localisation table";
        if (problem) errors.push_back({use.file, use.object, use.field, "key \"" + use.key + problem, 0, 0});
    }
    return errors.size() == before;
}

} // namespace game
