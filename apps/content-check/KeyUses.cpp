/*
 * Walks a content folder for .json files and lists the string values of their localisation key
 * fields, each with its file, object and field. A document is either a list of objects with
 * components or a single record, and both shapes end in the same per-record step. That step asks
 * the type registry which fields a record has, so the types must be registered before the walk: a
 * record whose type is not found adds nothing.
 */
#include "apps/content-check/KeyUses.h"

#include "engine/content/JsonValue.h"
#include "engine/content/Reflect.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentcheck {
namespace {
namespace fs = std::filesystem;
using engine::content::JsonValue;

// The fields of one authored record ({"type", "fields"}) that hold keys.
void CollectFields(const std::string& file, const std::string& object, const JsonValue& record,
                   std::vector<game::LocalizationKeyUse>& out) {
    const JsonValue* typeName = record.Find("type");
    if (!typeName || !typeName->isString()) return;
    const auto* type = engine::content::TypeRegistry::Get().Find(typeName->stringValue());
    const JsonValue* fields = record.Find("fields");
    if (!type || !fields || !fields->isObject()) return; // the loader reports these
    std::vector<std::pair<const engine::content::TypeInfo*, const engine::content::FieldInfo*>> all;
    type->AllFields(all);
    for (const auto& [declaredBy, field] : all) {
        const JsonValue* value = fields->Find(field->name);
        if (!value || !value->isString()) continue;
        // Both the check and the reported name use the type that AllFields pairs with the field,
        // which need not be the record's own type.
        if (!game::IsLocalizationKeyField(declaredBy->name, field->name)) continue;
        out.push_back({file, object, declaredBy->name + "." + field->name, value->stringValue()});
    }
}
} // namespace

std::vector<game::LocalizationKeyUse> CollectKeyUses(const std::string& contentDir) {
    std::vector<game::LocalizationKeyUse> uses;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Relative with forward slashes, so the reported name does not depend on the platform or
        // on where the content folder lies.
        const std::string file = fs::relative(it->path(), contentDir).generic_string();
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        JsonValue doc;
        engine::content::JsonError ignored;
        // The content check reports bad JSON.
        if (!JsonValue::Parse(text.str(), doc, ignored) || !doc.isObject()) continue;
        // An "objects" array means a document with many records, one per component. Without such
        // an array, the document itself is taken as the one record and its type stands in for the
        // object id.
        if (const JsonValue* objects = doc.Find("objects"); objects && objects->isArray()) {
            for (const JsonValue& o : objects->items()) {
                const JsonValue* components = o.Find("components");
                if (!components || !components->isArray()) continue;
                const std::string id = o.StringOr("id", "");
                for (const JsonValue& c : components->items()) CollectFields(file, id, c, uses);
            }
        } else {
            CollectFields(file, doc.StringOr("type", ""), doc, uses);
        }
    }
    return uses;
}

} // namespace contentcheck
