#pragma once
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/SceneFiles.h"
#include "engine/content/tests/SampleTypes.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace content_tests {

inline std::string SampleDir() { return std::string(STRIKE_SOURCE_DIR) + "/engine/content/tests/data/sample"; }

// A content folder of the test's own in a temporary directory.
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-content-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
    }
    ~TempContent() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& dir() const { return dir_; }
    void Write(const std::string& relative, const std::string& text) const {
        auto path = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(std::filesystem::path(dir_) / relative); }
    void CopyFrom(const std::string& source) const {
        std::filesystem::copy(
            source, dir_, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::string dir_;
};

// A fresh world with the sample classes registered and the sample journal empty.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        sample::RegisterSampleTypes();
        sample::Journal::lines.clear();
    }

    // Loads scene `index` of the folder's scene list; null when it does not load.
    engine::Scene* LoadScene(engine::content::AssetDatabase& db, int index = 0) {
        EXPECT_TRUE(engine::content::SceneFiles::LoadBuildList(db, w.scenes()));
        return w.scenes().LoadScene(index);
    }
    // The first object of that name in the loaded scenes.
    engine::GameObject* Find(std::string_view name) {
        engine::GameObject* found = nullptr;
        w.world().ForEachGameObject(
            [&](engine::GameObject& go) {
                if (!found && go.name() == name) found = &go;
            },
            true);
        return found;
    }
    template <class T>
    T* FindComponent(std::string_view objectName) {
        engine::GameObject* go = Find(objectName);
        return go ? go->GetComponent<T>() : nullptr;
    }

    engine::testing::HeadlessWorld w;
};

// A one-object scene "Test" with these components (JSON list text), for value and error cases.
inline void WriteOneObjectScene(const TempContent& c, const std::string& components,
                                const std::string& extraObjects = "") {
    c.Write("scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/test"}]})");
    c.Write("scenes/test.json",
            R"({"objects": [{"id": "thing", "components": )" + components + "}" + extraObjects + "]}");
}

} // namespace content_tests
