/*
 * Turns the scene list into build-list entries that read their scene files only when a load runs.
 * ReadList checks the list and collects every problem it can, ReadBuildList wraps each accepted
 * entry in a Definition, and LoadBuildList logs the problems and hands the result to the scene
 * manager. A Definition carries two callbacks that share one state, so the file read by the check
 * can be used by the build that follows it. Both callbacks keep a plain pointer to the database.
 */
#include "engine/content/SceneFiles.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"

#include <memory>

namespace engine::content {

bool SceneFiles::ReadList(AssetDatabase& db, std::vector<Entry>& out, std::vector<ContentError>& errors) {
    const std::string file = kListFile;
    std::string text;
    if (!db.ReadFile(file, text)) {
        ContentError e;
        e.file = file;
        e.message = "file not found (it lists the scenes in build order)";
        errors.push_back(std::move(e));
        return false;
    }
    detail::FileReport report(file, text);
    JsonValue doc;
    if (!report.Parse(doc)) {
        report.MoveTo(errors);
        return false;
    }
    const JsonValue* scenes = doc.Find("scenes");
    if (!scenes || !scenes->isArray()) {
        report.Add("", "", "expected {\"scenes\": [{\"name\": \"Menu\", \"file\": \"scenes/menu\"}, ...]}", "");
        report.MoveTo(errors);
        return false;
    }
    // An extra key does not stop the reading, but it adds an error that is not counted in missing,
    // so the list ends up refused.
    for (const JsonMember& member : doc.members())
        if (member.key != "scenes") {
            std::string where;
            detail::AppendKey(where, member.key);
            report.Add("", member.key, "unknown key (the list has only \"scenes\")", where);
        }
    const JsonValue& list = *scenes;
    std::vector<Entry> entries;
    size_t missing = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonValue& s = list[i];
        std::string where = "/scenes";
        detail::AppendIndex(where, i);
        std::string label = "scenes[" + std::to_string(i) + "]";
        const JsonValue* name = s.Find("name");
        const JsonValue* path = s.Find("file");
        // Exactly two members with both names found leaves no room for a misspelled or additional
        // key.
        if (!s.isObject() || s.size() != 2 || !name || !path || !name->isString() || !path->isString() ||
            name->stringValue().empty()) {
            report.Add(label, "", "expected {\"name\": \"Menu\", \"file\": \"scenes/menu\"}", where);
            continue;
        }
        Entry e;
        e.name = name->stringValue();
        // Until here errors are labelled by position, such as scenes[2]; from here on the name is
        // known to be usable.
        label = e.name;
        // Compares with the entries kept so far. A duplicate is still kept, so a third "Menu" is
        // reported twice, once for each earlier one.
        for (const Entry& other : entries)
            if (other.name == e.name)
                report.Add(label, "name", "two scenes are named \"" + e.name + "\"", where + "/name");
        std::string problem;
        if (!AssetDatabase::NormalizePath(path->stringValue(), e.path, problem)) {
            report.Add(label, "file", problem, where + "/file");
            continue;
        }
        // The text is read only to learn whether the file exists; its content is not checked until
        // the scene's own check runs.
        std::string ignored;
        if (!db.ReadFile(e.path + ".json", ignored)) {
            report.Add(label, "file", "scene file " + e.path + ".json not found", where + "/file");
            ++missing;
        }
        entries.push_back(std::move(e));
    }
    // Missing files are the one kind of error that leaves the list usable. With two missing files
    // the count is 2 and the list passes; a duplicate name on top makes it 3 against 2 and it
    // fails. This must be worked out before MoveTo, which empties the report.
    const bool usable = report.count() == missing;
    report.MoveTo(errors);
    if (!usable) return false;
    out = std::move(entries);
    return true;
}

bool SceneFiles::ReadBuildList(AssetDatabase& db, std::vector<SceneDefinition>& out,
                               std::vector<ContentError>& errors) {
    std::vector<Entry> entries;
    if (!ReadList(db, entries, errors)) return false;
    out.clear();
    for (Entry& e : entries) out.push_back(Definition(db, std::move(e.name), std::move(e.path)));
    return true;
}

bool SceneFiles::LoadBuildList(AssetDatabase& db, SceneManager& scenes) {
    std::vector<SceneDefinition> list;
    std::vector<ContentError> errors;
    const bool ok = ReadBuildList(db, list, errors);
    // Errors can be present even when ok is true, because missing scene files are reported without
    // refusing the list.
    for (const ContentError& e : errors) Log::Error(e.ToString());
    if (ok) scenes.SetBuildList(std::move(list));
    return ok;
}

SceneDefinition SceneFiles::Definition(AssetDatabase& db, std::string name, std::string path) {
    struct State {
        AssetDatabase* db;
        std::string path;
        // Null means there is nothing to hand over: no check has run, the last one failed, or a
        // build has already taken the file.
        std::shared_ptr<const detail::ObjectFile> checked; // from the check to the build of one load
    };
    auto state = std::make_shared<State>(State{&db, std::move(path), nullptr});
    SceneDefinition def;
    def.name = std::move(name);
    def.check = [state](std::string& error) {
        std::vector<ContentError> errors;
        // Overwrites the earlier result even on failure, so a build cannot pick up a file from an
        // older check.
        state->checked = detail::ObjectFile::Read(*state->db, state->path, detail::ObjectFile::Kind::Scene, errors);
        if (!state->checked) error = JoinErrors(errors);
        return state->checked != nullptr;
    };
    def.build = [state](Scene&) {
        // Taking the file out of the state frees it after this build and makes a later build
        // without a check read the file again.
        std::shared_ptr<const detail::ObjectFile> file = std::move(state->checked);
        state->checked = nullptr;
        std::vector<ContentError> errors;
        if (!file) file = detail::ObjectFile::Read(*state->db, state->path, detail::ObjectFile::Kind::Scene, errors);
        std::vector<GameObject*> roots;
        // A failed read leaves file null, which skips Build and gives false; its errors are logged
        // below.
        bool ok = file && file->Build(nullptr, roots, errors, false);
        for (const ContentError& e : errors) Log::Error(e.ToString());
        return ok;
    };
    return def;
}

bool SceneFiles::Check(AssetDatabase& db, std::string_view path, std::vector<ContentError>& errors) {
    std::string normal, problem;
    if (!AssetDatabase::NormalizePath(path, normal, problem)) {
        ContentError e;
        // There is no normalized path to name here, so the error carries the path as the caller
        // gave it.
        e.file = std::string(path);
        e.message = problem;
        errors.push_back(std::move(e));
        return false;
    }
    return detail::ObjectFile::Read(db, normal, detail::ObjectFile::Kind::Scene, errors) != nullptr;
}

} // namespace engine::content
