#include "apps/content-check/KeyUses.h"

#include "engine/content/Reflect.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentcheck {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The fields of one authored record ({"type", "fields"}) that hold keys.
void CollectFields(const std::string& file, const std::string& object, const json& record,
                   std::vector<game::LocalizationKeyUse>& out) {
    if (!record.is_object() || !record.contains("type") || !record["type"].is_string()) return;
    const auto* type = engine::content::TypeRegistry::Get().Find(record["type"].get<std::string>());
    auto fields = record.find("fields");
    if (!type || fields == record.end() || !fields->is_object()) return;  // the loader reports these
    std::vector<std::pair<const engine::content::TypeInfo*, const engine::content::FieldInfo*>> all;
    type->AllFields(all);
    for (const auto& [declaredBy, field] : all) {
        auto value = fields->find(field->name);
        if (value == fields->end() || !value->is_string()) continue;
        if (!game::IsLocalizationKeyField(declaredBy->name, field->name)) continue;
        out.push_back({file, object, declaredBy->name + "." + field->name, value->get<std::string>()});
    }
}
} // namespace

std::vector<game::LocalizationKeyUse> CollectKeyUses(const std::string& contentDir) {
    std::vector<game::LocalizationKeyUse> uses;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string file = fs::relative(it->path(), contentDir).generic_string();
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const json doc = json::parse(text.str(), nullptr, false, true);
        if (doc.is_discarded() || !doc.is_object()) continue;  // the content check reports bad JSON
        if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array()) {
            for (const json& o : *objects) {
                if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
                const std::string id = o.value("id", std::string());
                for (const json& c : o["components"]) CollectFields(file, id, c, uses);
            }
        } else {
            CollectFields(file, doc.value("type", std::string()), doc, uses);
        }
    }
    return uses;
}

} // namespace contentcheck
