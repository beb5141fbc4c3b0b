#pragma once
#include "engine/content/ContentError.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneManager;
}

namespace engine::content {

class AssetDatabase;

// Scene files and the scene list ("scenes.json") that fills the scene manager's build list.
// The database must outlive the build list: its entries read their files through it.
class SceneFiles {
public:
    static constexpr const char* kListFile = "scenes.json";

    struct Entry {
        std::string name;
        std::string path; // "scenes/menu"
    };
    // The entries of scenes.json in build order. False when the list itself is unusable; a listed
    // scene file that does not exist is reported but keeps its place (it fails when loaded).
    static bool ReadList(AssetDatabase& db, std::vector<Entry>& out, std::vector<ContentError>& errors);
    // The build list of scenes.json; false (out untouched) when the list is unusable.
    static bool ReadBuildList(AssetDatabase& db, std::vector<SceneDefinition>& out, std::vector<ContentError>& errors);
    // Reads scenes.json into the scene manager's build list; every problem is logged.
    static bool LoadBuildList(AssetDatabase& db, SceneManager& scenes);

    // A build-list entry made from a scene file: its check reads and checks the file (a scene with
    // errors does not load, and the errors are the check's message), its build creates the objects.
    static SceneDefinition Definition(AssetDatabase& db, std::string name, std::string path);
    // Reads and checks a scene file without building anything.
    static bool Check(AssetDatabase& db, std::string_view path, std::vector<ContentError>& errors);
};

} // namespace engine::content
