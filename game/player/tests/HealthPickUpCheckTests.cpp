/*
 * Writes small scene and template files into a temporary content folder, runs
 * CheckHealthPickUpTriggers over it and compares the errors it collects. ContentDir owns the
 * folder, and Object() builds the text of one pick-up so that a test varies only its scale and
 * collider. The error list starts empty in each test or case, so its size counts the findings of a
 * single call. The last test runs the same check over the project's own content.
 */
#include "game/player/HealthPickUpCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game::test {
namespace {

namespace fs = std::filesystem;

// A content folder in a temporary directory, removed afterwards.
class ContentDir {
public:
    // Must be built inside a running test, because the folder is named after it. Clearing the path
    // first drops whatever an interrupted run left there.
    ContentDir() {
        root_ = fs::temp_directory_path() /
                ("strike_pickup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates" / "pickups");
    }
    ~ContentDir() { fs::remove_all(root_); }
    // The folders in path must exist already, as a stream does not create them. The temporary
    // stream closes at the end of the statement, so the file is complete before the check reads
    // it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

// extra is pasted in raw after the id, so it must be empty or begin with a comma. An empty sphere
// leaves the HealthPickUp as the only component.
std::string Object(const std::string& id, const std::string& extra, const std::string& sphere) {
    std::string components = R"({"type": "HealthPickUp", "fields": {"_healthUp": 25}})";
    if (!sphere.empty()) components += ", " + sphere;
    return R"({"id": ")" + id + "\"" + extra + R"(, "components": [)" + components + "]}";
}

TEST(HealthPickUpCheckTest, ThePickUpsTriggerMustBeASphereOfRadiusOne) {
    struct Case {
        const char* name;
        std::string extra;  // more keys of the object
        std::string sphere; // its sphere collider, if any
        std::string message;
    };
    // The radius is judged after scaling by the largest axis: 0.5 at scale 2 gives 1 and passes,
    // while 1 at scale 1, 3, 1 gives 3 and fails. A sphere without a radius counts as 0.5.
    const Case cases[] = {
        {"sound", "", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}})", ""},
        {"sound with scale", R"(, "scale": [2, 2, 2])",
         R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}})", ""},
        {"no sphere", "", R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
         "a health pick-up needs a SphereCollider trigger of radius 1 beside it"},
        {"not a trigger", "", R"({"type": "SphereCollider", "fields": {"radius": 1}})",
         "the health pick-up's SphereCollider must be a trigger"},
        {"default radius", "", R"({"type": "SphereCollider", "fields": {"isTrigger": true}})",
         "the health pick-up's trigger sphere has radius 0.5 (scale included); it must be 1"},
        {"stretched", R"(, "scale": [1, 3, 1])",
         R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}})",
         "the health pick-up's trigger sphere has radius 3 (scale included); it must be 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the folder is removed before the next case uses the same
        // path.
        ContentDir dir;
        dir.Write("scenes/range.json", R"({"objects": [{"id": "floor"}, )" + Object("kit", c.extra, c.sphere) + "]}");
        std::vector<engine::content::ContentError> errors;
        const bool sound = CheckHealthPickUpTriggers(dir.path(), errors);
        EXPECT_EQ(sound, c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(), "scenes/range.json: kit.HealthPickUp: " + c.message);
    }
}

TEST(HealthPickUpCheckTest, EveryFileOfScenesAndTemplatesIsLookedAtAndBadJsonIsLeftToTheLoader) {
    ContentDir dir;
    // A pick-up without a sphere yields one error wherever it is written.
    const std::string bad = Object("medkit", "", "");
    dir.Write("templates/pickups/MedKit.json", R"({"objects": [)" + bad + "]}");
    dir.Write("scenes/a.json", R"({"objects": [)" + bad + ", " + Object("second", "", "") + "]}");
    dir.Write("scenes/broken.json", R"({"objects": [)");
    dir.Write("scenes/other.json", R"({"objects": [{"id": "crate", "components": [{"type": "BoxCollider"}]}]})");
    std::vector<engine::content::ContentError> errors;
    EXPECT_FALSE(CheckHealthPickUpTriggers(dir.path(), errors));
    // One error comes from the template and two from a.json; the broken file and the crate add
    // none. Scenes are reported before templates, even though the template was written first here.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].file, "scenes/a.json");
    EXPECT_EQ(errors[0].object, "medkit");
    EXPECT_EQ(errors[1].object, "second");
    EXPECT_EQ(errors[2].file, "templates/pickups/MedKit.json");
}

TEST(HealthPickUpCheckTest, ACopysScaleReachesTheTemplatesSphere) {
    ContentDir dir;
    dir.Write("templates/pickups/MedKit.json",
              R"({"objects": [)" +
                  Object("medkit", "", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}})") +
                  "]}");
    // The template's sphere has radius 1, so it passes by itself and in the copies at scale 1.
    // Scale 2 makes it 1 * 2 = 2, which is reported against the copy in the scene. A template that
    // cannot be found adds no error here.
    dir.Write("scenes/a.json", R"({"objects": [
        {"id": "plain", "template": "templates/pickups/MedKit"},
        {"id": "same", "template": "templates/pickups/MedKit", "scale": [1, 1, 1]},
        {"id": "big", "template": "templates/pickups/MedKit", "scale": [2, 2, 2]},
        {"id": "missing", "template": "templates/pickups/Nowhere", "scale": [2, 2, 2]}]})");
    std::vector<engine::content::ContentError> errors;
    EXPECT_FALSE(CheckHealthPickUpTriggers(dir.path(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "scenes/a.json: big.HealthPickUp: the health pick-up's trigger sphere has radius 2 "
              "(scale included); it must be 1");
}

TEST(HealthPickUpCheckTest, TheRepositoryContentIsSound) {
    std::vector<engine::content::ContentError> errors;
    // On failure the joined errors are printed, which names the files and objects at fault.
    EXPECT_TRUE(CheckHealthPickUpTriggers(STRIKE_CONTENT_DIR, errors)) << engine::content::JoinErrors(errors);
}

} // namespace
} // namespace game::test
