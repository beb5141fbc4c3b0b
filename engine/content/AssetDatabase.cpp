/*
 * Loads data assets and templates from JSON files below one content folder and remembers the
 * outcome for each path. Load and LoadTemplate log the reason when Resolve and ResolveTemplate
 * give them null. Those normalize the path first, so one file has one key in the maps. An entry's
 * state then decides whether a finished object, one still being filled, or a remembered failure is
 * returned. Entries are marked as loading before their contents are read, which is what lets files
 * refer to each other in a circle.
 */
#include "engine/content/AssetDatabase.h"

#include "engine/content/FileTemplate.h"
#include "engine/content/Reflect.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/content/detail/ValueCodec.h"
#include "engine/platform/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::content {

// The database that was current is kept in previous_, so databases nest. Destroying them in
// reverse order of creation makes each older one current again.
AssetDatabase::AssetDatabase(std::string contentDir) : previous_(current_), dir_(std::move(contentDir)) {
    current_ = this;
}

AssetDatabase::~AssetDatabase() {
    // Templates still unread can no longer be read from here.
    for (auto& [path, entry] : templates_) entry.tmpl->Defer(nullptr);
    if (current_ == this) current_ = previous_;
}

bool AssetDatabase::NormalizePath(std::string_view path, std::string& out, std::string& problem) {
    std::string_view p = path;
    // The length must exceed five, so a bare ".json" stays a name and does not become an empty
    // path.
    if (p.size() > 5 && p.substr(p.size() - 5) == ".json") p.remove_suffix(5);
    if (p.empty()) {
        problem = "an empty content path";
        return false;
    }
    if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find(':') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos) {
        problem = "content path \"" + std::string(path) + "\" must be relative, with '/' between folders";
        return false;
    }
    size_t start = 0;
    // Using <= gives a trailing slash one more round: for "a/" the second part starts at 2, the
    // size, is empty and gets refused. For "a/b" start ends at 4 and the loop stops.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            problem = "content path \"" + std::string(path) + "\" has an empty, \".\" or \"..\" part";
            return false;
        }
        start = end + 1;
    }
    out.assign(p);
    return true;
}

bool AssetDatabase::ReadFile(std::string_view relative, std::string& out) const {
    std::filesystem::path full = std::filesystem::path(dir_) / std::filesystem::path(relative);
    std::error_code ec;
    // The error_code overload reports failure as false and does not throw. A folder with the right
    // name is refused here too.
    if (!std::filesystem::is_regular_file(full, ec)) return false;
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file still counts as read: copying nothing sets the fail bit on the string stream,
    // not on the file, and the result is an empty string.
    if (in.bad()) return false;
    out = std::move(s).str();
    return true;
}

const Asset* AssetDatabase::Load(std::string_view path) {
    std::string problem;
    const Asset* a = Resolve(path, problem);
    // This summary is logged on every failed call. The detailed errors of a broken file are logged
    // once, by Fail, when it is first read.
    if (!a) Log::Error(problem);
    return a;
}

std::shared_ptr<const Template> AssetDatabase::LoadTemplate(std::string_view path) {
    std::string problem;
    auto t = ResolveTemplate(path, problem);
    if (!t) Log::Error(problem);
    return t;
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view name) const {
    std::string normal, problem;
    if (!NormalizePath(name, normal, problem)) {
        Log::Error("text resource: " + problem);
        return std::nullopt;
    }
    std::string text;
    // A missing file is not logged, unlike a malformed name. Nothing is cached, so each call reads
    // the file again.
    if (!ReadFile("text/" + normal + ".txt", text)) return std::nullopt;
    return text;
}

const Asset* AssetDatabase::FindByPersistentId(std::string_view id) const {
    // Goes from id to path and from path to entry, and answers only with an asset that finished
    // loading.
    auto it = persistentIds_.find(id);
    if (it == persistentIds_.end()) return nullptr;
    auto a = assets_.find(it->second);
    return a != assets_.end() && a->second.state == State::Ready ? a->second.asset.get() : nullptr;
}

void AssetDatabase::LogWrongType(std::string_view path, const char* wanted) {
    Log::Error("asset \"" + std::string(path) + "\" is not a " + wanted);
}

void AssetDatabase::Fail(std::vector<ContentError>& errors) {
    for (ContentError& e : errors) {
        // Logged before the move, which leaves the caller's vector with emptied errors.
        Log::Error(e.ToString());
        loadErrors_.push_back(std::move(e));
    }
}

const Asset* AssetDatabase::Resolve(std::string_view path, std::string& problem) {
    std::string normal;
    if (!NormalizePath(path, normal, problem)) return nullptr;
    return LoadAsset(normal, problem);
}

const Asset* AssetDatabase::LoadAsset(const std::string& path, std::string& problem) {
    if (auto it = assets_.find(path); it != assets_.end()) {
        switch (it->second.state) {
        case State::Ready:
        case State::Loading: // assets that refer to each other: it is being filled right now
            return it->second.asset.get();
        case State::Failed: problem = "asset \"" + path + "\" has errors"; return nullptr;
        case State::Missing:
        case State::Deferred: problem = "asset \"" + path + "\" not found (no file " + path + ".json)"; return nullptr;
        }
    }
    // A new entry starts out as Loading. Each way out of this function has to replace that state,
    // or later calls would take the asset for one still being filled.
    AssetEntry& entry = assets_[path];
    const std::string file = path + ".json";
    std::string text;
    if (!ReadFile(file, text)) {
        entry.state = State::Missing;
        problem = "asset \"" + path + "\" not found (no file " + file + ")";
        return nullptr;
    }
    detail::FileReport report(file, text);
    std::vector<ContentError> errors;
    // Returns null so that callers can leave with it in one statement. The asset itself stays in
    // its entry, because others in a cycle may already hold its address.
    auto fail = [&](std::string why) -> const Asset* {
        assets_[path].state = State::Failed;
        report.MoveTo(errors);
        Fail(errors);
        problem = std::move(why);
        return nullptr;
    };
    const std::string hasErrors = "asset \"" + path + "\" has errors";

    JsonValue doc;
    if (!report.Parse(doc)) return fail(hasErrors);
    const JsonValue* typeValue = doc.Find("type");
    if (!typeValue || !typeValue->isString()) {
        report.Add("", "", "expected {\"type\": \"AssetType\", \"fields\": { ... }}", "");
        return fail(hasErrors);
    }
    // Unknown keys do not stop the load at once. They are collected together with the field
    // errors, and the check of the report further down refuses the asset.
    for (const JsonMember& member : doc.members())
        if (member.key != "type" && member.key != "fields") {
            std::string where;
            detail::AppendKey(where, member.key);
            report.Add("", member.key, "unknown key (an asset file has \"type\" and \"fields\")", where);
        }
    const std::string& typeName = typeValue->stringValue();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || type->role != TypeRole::Asset) {
        report.Add("", "type", "unknown asset type \"" + typeName + "\"", "/type");
        return fail(hasErrors);
    }
    if (!type->createAsset) {
        report.Add(typeName, "", typeName + " is abstract and cannot be loaded", "/type");
        return fail(hasErrors);
    }
    // Assets never move once created, so one being filled can already be pointed at.
    std::unique_ptr<Asset> owned = type->createAsset();
    Asset* asset = owned.get();
    asset->SetAssetPath(path);
    // Stored before the fields are read: if this asset names a second one that names this one
    // back, the inner lookup finds the entry and returns this pointer.
    assets_[path].asset = std::move(owned);

    // Without "fields" the asset keeps the values it was created with, and still has to pass
    // OnLoaded.
    if (const JsonValue* fields = doc.Find("fields")) {
        detail::Instance inst;
        inst.asset = asset;
        // A data asset's fields are written straight into it; refused as a whole on any error.
        detail::ValueReader writer(report, this, nullptr, true);
        writer.SetSubject(typeName, "", "/fields");
        writer.ReadFields(*fields, *type, inst);
    }
    // Checked before OnLoaded, so that it never works on fields that were only partly read.
    if (!report.empty()) return fail(hasErrors);

    std::string why;
    bool accepted = false;
    // An exception leaves accepted false and is reported like a refusal, with its message as the
    // reason.
    try {
        accepted = asset->OnLoaded(why);
    } catch (const std::exception& e) {
        why = std::string("failed while finishing its load: ") + e.what();
    }
    if (!accepted) {
        report.Add(typeName, "", why.empty() ? "refused its values" : why, "");
        return fail(hasErrors);
    }
    if (std::optional<std::string> id = asset->PersistentId()) {
        // emplace keeps the first holder of an id. A second asset with the same id fails, and the
        // id goes on leading to the first.
        auto [it, added] = persistentIds_.emplace(*id, path);
        if (!added && it->second != path) {
            std::string field(asset->PersistentIdField());
            std::string where = "/fields";
            if (!field.empty()) detail::AppendKey(where, field);
            report.Add(typeName, field, "id \"" + *id + "\" is already used by " + it->second,
                       field.empty() ? "" : where);
            return fail(hasErrors);
        }
    }
    assets_[path].state = State::Ready;
    // Any asset that finished while this one's fields were being read is already in the list, so
    // it comes before this one in load order.
    loaded_.push_back(asset);
    return asset;
}

std::shared_ptr<const Template> AssetDatabase::ResolveTemplate(std::string_view path, std::string& problem,
                                                               bool deferred) {
    std::string normal;
    if (!NormalizePath(path, normal, problem)) return nullptr;
    std::shared_ptr<FileTemplate> tmpl;
    if (auto it = templates_.find(normal); it != templates_.end()) {
        switch (it->second.state) {
        case State::Ready:
        case State::Loading: // a template whose fields refer to itself
            return it->second.tmpl;
        case State::Deferred:
            if (deferred) return it->second.tmpl;
            tmpl = it->second.tmpl; // read now into the object already handed out
            break;
        case State::Failed: problem = "template \"" + normal + "\" has errors"; return nullptr;
        case State::Missing:
            problem = "template \"" + normal + "\" not found (no file " + normal + ".json)";
            return nullptr;
        }
    }
    if (!tmpl) tmpl = std::make_shared<FileTemplate>(normal);
    const std::string fileName = normal + ".json";
    std::error_code ec;
    // A deferred request for an absent file falls through to the read below, which records it as
    // missing right away.
    if (deferred && std::filesystem::is_regular_file(std::filesystem::path(dir_) / fileName, ec)) {
        tmpl->Defer(this);
        templates_[normal] = TemplateEntry{State::Deferred, tmpl};
        return tmpl;
    }
    // Marked before the file is read, so a template that refers to itself gets this same object
    // instead of starting another read.
    templates_[normal] = TemplateEntry{State::Loading, tmpl};
    std::string text;
    // The text is not passed on to ObjectFile::Read, which takes the path. This read separates a
    // missing file from one with errors.
    if (!ReadFile(fileName, text)) {
        templates_[normal].state = State::Missing;
        problem = "template \"" + normal + "\" not found (no file " + fileName + ")";
        return nullptr;
    }
    std::vector<ContentError> errors;
    auto file = detail::ObjectFile::Read(*this, normal, detail::ObjectFile::Kind::Template, errors);
    if (!file) {
        // A template handed out earlier as deferred keeps its object, but from now on resolving
        // this path returns null.
        templates_[normal].state = State::Failed;
        Fail(errors);
        problem = "template \"" + normal + "\" has errors";
        return nullptr;
    }
    // The contents go in before the deferral is lifted, and Ready is set last, once the template
    // can be built from.
    tmpl->Attach(std::move(file));
    tmpl->Defer(nullptr);
    templates_[normal].state = State::Ready;
    return tmpl;
}

} // namespace engine::content
