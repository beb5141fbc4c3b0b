/*
 * Loads a content folder through the database and gathers the problems into one list. Run finds
 * the files on disk, checks the scenes named in the scene list, then goes through the remaining
 * JSON files by folder. A file that fails to resolve leaves its details in the database's load
 * errors, so those are added after the walk, and only then is the list sorted and stripped of
 * repeats.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneFiles.h"
#include "engine/content/detail/FileReport.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine::content {

namespace {
bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// Expects a name that passed EndsWith(".json"): "scenes/menu.json" becomes "scenes/menu", the form
// the database takes as a path.
std::string WithoutJson(const std::string& s) { return s.substr(0, s.size() - 5); }
} // namespace

std::vector<ContentError> ContentCheck::Run(AssetDatabase& db) {
    namespace fs = std::filesystem;
    std::vector<ContentError> errors;
    const fs::path root(db.contentDir());
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        ContentError e;
        e.file = db.contentDir();
        e.message = "content folder not found";
        errors.push_back(std::move(e));
        return errors;
    }

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
    // Directory iteration has no defined order; sorting makes files load in the same order on
    // every run.
    std::sort(files.begin(), files.end());

    std::set<std::string> checkedScenes;
    std::vector<SceneFiles::Entry> listed;
    SceneFiles::ReadList(db, listed, errors);
    for (const SceneFiles::Entry& e : listed) {
        std::string ignored;
        if (!db.ReadFile(e.path + ".json", ignored)) continue; // reported by the list already
        // insert reports false for a path already in the set, so a scene listed twice is checked
        // once and the walk below skips it.
        if (checkedScenes.insert(e.path).second) SceneFiles::Check(db, e.path, errors);
    }
    for (const std::string& f : files) {
        if (!EndsWith(f, ".json") || f == SceneFiles::kListFile || StartsWith(f, "text/")) continue;
        const std::string path = WithoutJson(f);
        std::string problem;
        if (StartsWith(f, "scenes/")) {
            if (checkedScenes.insert(path).second) SceneFiles::Check(db, path, errors);
        } else if (StartsWith(f, "templates/")) {
            // A file with errors has them among the database's load errors; anything else is said here.
            if (!db.ResolveTemplate(path, problem) && problem != "template \"" + path + "\" has errors") {
                ContentError e;
                e.file = f;
                e.message = problem;
                errors.push_back(std::move(e));
            }
        } else {
            if (!StartsWith(f, "assets/")) {
                // Outside assets/ only a file with a "type" is a data asset; others belong to other readers.
                std::string text;
                JsonValue doc;
                db.ReadFile(f, text);
                detail::FileReport report(f, text);
                // The database is not asked to resolve a file outside assets/ until its type is
                // known, so its syntax errors are moved into the list here.
                if (!report.Parse(doc)) {
                    report.MoveTo(errors);
                    continue;
                }
                if (!doc.Contains("type")) continue;
            }
            // For "assets/door.json" the message 'asset "assets/door" has errors' is dropped,
            // since the load errors added below carry the details. A different message appears
            // nowhere else and is kept.
            if (!db.Resolve(path, problem) && problem != "asset \"" + path + "\" has errors") {
                ContentError e;
                e.file = f;
                e.message = problem;
                errors.push_back(std::move(e));
            }
        }
    }
    // Has to come after the loop, because resolving the files is what fills the load errors.
    for (const ContentError& e : db.loadErrors()) errors.push_back(e);
    std::stable_sort(errors.begin(), errors.end(), [](const ContentError& a, const ContentError& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
    // An asset referred to from several files failed once; its errors are listed once.
    errors.erase(std::unique(errors.begin(), errors.end(),
                             [](const ContentError& a, const ContentError& b) { return a.ToString() == b.ToString(); }),
                 errors.end());
    return errors;
}

} // namespace engine::content
