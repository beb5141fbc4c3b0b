/*
 * Scans the scene and template JSON for health pick-ups whose trigger sphere has the wrong size.
 * File names are gathered and sorted first, then each object is judged either by its own
 * components or, for a scaled template copy, by the components of the template's root. Both ways
 * end in Problem, whose text becomes one ContentError. The helpers return pointers into a parsed
 * document, so that document must outlive them.
 */
#include "game/player/HealthPickUpCheck.h"

#include "engine/content/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace game {
namespace {
namespace fs = std::filesystem;
using engine::content::ContentError;
using engine::content::JsonValue;

// Returns the first match, so a second component of the same type is not looked at.
const JsonValue* FindComponent(const JsonValue& components, std::string_view type) {
    for (const JsonValue& c : components.items())
        if (c.StringOr("type", "") == type) return &c;
    return nullptr;
}

// The fallback covers a missing "fields" object, a missing field and a value that is not a number.
float FieldOr(const JsonValue& component, std::string_view name, float fallback) {
    const JsonValue* fields = component.Find("fields");
    const JsonValue* value = fields ? fields->Find(name) : nullptr;
    std::optional<float> f = value ? value->ToFloat() : std::nullopt;
    return f ? *f : fallback;
}

bool BoolFieldOr(const JsonValue& component, std::string_view name, bool fallback) {
    const JsonValue* fields = component.Find("fields");
    const JsonValue* value = fields ? fields->Find(name) : nullptr;
    return value && value->isBool() ? value->boolValue() : fallback;
}

// The largest axis of the object's own scale, as the sphere collider takes it; 1 when not given.
float LargestScale(const JsonValue& object) {
    // Anything but an array of three counts as unscaled.
    const JsonValue* scale = object.Find("scale");
    if (!scale || !scale->isArray() || scale->size() != 3) return 1;
    float largest = 0;
    // The sign is dropped, so a mirrored axis counts by its size: [1, -2, 0.5] gives 2. An axis
    // that is not a number counts as 1.
    for (const JsonValue& axis : scale->items()) largest = std::max(largest, std::fabs(axis.ToFloat().value_or(1)));
    return largest;
}

// The problem with one object's trigger; empty when it is sound.
std::string Problem(const JsonValue& object, const JsonValue& components) {
    const JsonValue* sphere = FindComponent(components, "SphereCollider");
    if (!sphere) return "a health pick-up needs a SphereCollider trigger of radius 1 beside it";
    if (!BoolFieldOr(*sphere, "isTrigger", false)) return "the health pick-up's SphereCollider must be a trigger";
    // A sphere without a radius counts as 0.5 and so passes only at scale 2: 0.5 * 2 = 1.
    const float radius = FieldOr(*sphere, "radius", 0.5f) * LargestScale(object);
    // The tolerance absorbs float rounding in the product; 1.00005 passes, 1.001 does not.
    if (std::fabs(radius - 1.0f) > 1e-4f) {
        std::ostringstream text;
        text << "the health pick-up's trigger sphere has radius " << radius << " (scale included); it must be 1";
        return text.str();
    }
    return {};
}

// True guarantees that doc has an "objects" array, which is why callers dereference
// Find("objects") without a test.
bool ReadObjects(const std::string& contentDir, const std::string& file, JsonValue& doc) {
    std::ifstream in(fs::path(contentDir) / file);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    engine::content::JsonError ignored;
    // Bad JSON is the content check's own report.
    if (!JsonValue::Parse(text.str(), doc, ignored)) return false;
    const JsonValue* objects = doc.Find("objects");
    return objects && objects->isArray();
}

// The components of a template's root object, when it carries a pick-up.
const JsonValue* TemplatePickUp(const std::string& contentDir, const std::string& path, JsonValue& doc) {
    // Template paths come without their extension. One containing ".." is turned down before any
    // file is opened.
    if (path.find("..") != std::string::npos || !ReadObjects(contentDir, path + ".json", doc)) return nullptr;
    // Only the first object without a parent is judged, and the search ends there whether or not
    // it has a pick-up.
    for (const JsonValue& object : doc.Find("objects")->items()) {
        if (object.Contains("parent")) continue;
        const JsonValue* components = object.Find("components");
        if (components && components->isArray() && FindComponent(*components, "HealthPickUp")) return components;
        return nullptr;
    }
    return nullptr;
}
} // namespace

bool CheckHealthPickUpTriggers(const std::string& contentDir, std::vector<ContentError>& errors) {
    // The list may already hold errors of other checks, so success is measured against its size on
    // entry.
    const size_t before = errors.size();
    std::vector<std::string> files;
    std::error_code ec;
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path root = fs::path(contentDir) / folder;
        // A missing folder is skipped and is no error.
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                files.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the errors come out in the same order
    // on each run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        JsonValue doc;
        if (!ReadObjects(contentDir, file, doc)) continue;
        for (const JsonValue& object : doc.Find("objects")->items()) {
            const JsonValue* components = object.Find("components");
            std::string problem;
            if (components && components->isArray() && FindComponent(*components, "HealthPickUp")) {
                problem = Problem(object, *components);
            } else if (const JsonValue* path = object.Find("template");
                       path && path->isString() && object.Contains("scale")) {
                // A copy's scale replaces its template's own, and so scales the template's sphere.
                JsonValue templateDoc;
                // The copy supplies the scale and the template the sphere. A template of radius
                // 0.5 at scale 2 is sound, but its copy at scale 1 gives 0.5 and is reported. A
                // copy without a scale is not examined here, as the template's own file is checked
                // in this loop.
                if (const JsonValue* inTemplate = TemplatePickUp(contentDir, path->stringValue(), templateDoc))
                    problem = Problem(object, *inTemplate);
            }
            if (problem.empty()) continue;
            ContentError e;
            e.file = file;
            e.object = object.StringOr("id", "");
            e.field = "HealthPickUp";
            e.message = std::move(problem);
            errors.push_back(std::move(e));
        }
    }
    return errors.size() == before;
}

} // namespace game
