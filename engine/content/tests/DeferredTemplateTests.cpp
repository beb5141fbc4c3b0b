// Template references read when first built: an object loads although the template it names uses
// classes this program does not know, and the one template object serves every reader of the path.
#include "engine/content/FileTemplate.h"
#include "engine/content/tests/ContentFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <memory>

using namespace engine;
using namespace engine::content;
using namespace content_tests;
using sample::Door;
using sample::Launcher;

namespace {

// Follows a launcher's `_round` from scene load to its first Instantiate. Write lays out a scene
// naming one template path, plus two templates, one with a registered class and one with an
// unknown class. Each test then opens an AssetDatabase on that folder and looks at when the
// template's file is read, what a build returns or what is logged. A scene that has loaded is
// unloaded while its database is still open.
class DeferredTemplateTest : public ContentTest {
protected:
    // A scene with one launcher whose round is `round`, and the round templates.
    void Write(const std::string& round) {
        WriteOneObjectScene(c, R"([{"type": "Launcher", "fields": {"_round": ")" + round + R"("}}])");
        c.Write("templates/known.json",
                R"({"objects": [{"id": "r", "name": "Known", "components": [{"type": "Door"}]}]})");
        c.Write("templates/foreign.json",
                R"({"objects": [{"id": "r", "name": "Foreign", "components": [{"type": "Unregistered"}]}]})");
    }
    void UnloadAll() {
        w.scenes().UnloadSceneAsync(w.scenes().GetSceneAt(0));
        w.Step();
    }
    TempContent c;
};

TEST_F(DeferredTemplateTest, TheRoundIsReadAtItsFirstBuild) {
    struct Case {
        const char* round;
        bool builds;            // the copy comes out
        const char* buildError; // else this is logged at the build
    };
    const Case cases[] = {
        {"templates/known", true, nullptr},
        {"templates/foreign", false, "unknown component type \"Unregistered\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.round);
        Write(k.round);
        AssetDatabase db(c.dir());
        LogCapture log;
        ASSERT_TRUE(LoadScene(db)) << "the launcher loads whatever its round holds";
        auto* launcher = FindComponent<Launcher>("thing");
        ASSERT_TRUE(launcher && launcher->_round);
        // file() belongs to FileTemplate, so the cast is what lets the test see whether the
        // contents have been read.
        auto* file = dynamic_cast<const FileTemplate*>(launcher->_round.get());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->file(), nullptr) << "nothing of the round is read before it is needed";

        GameObject* copy = Instantiate(*launcher->_round);
        EXPECT_EQ(copy != nullptr, k.builds);
        if (copy) {
            EXPECT_TRUE(copy->GetComponent<Door>());
        }
        if (k.buildError) {
            EXPECT_TRUE(log.Contains(k.buildError));
        }
        // A second build answers the same.
        EXPECT_EQ(Instantiate(*launcher->_round) != nullptr, k.builds);
        UnloadAll();
    }
}

TEST_F(DeferredTemplateTest, OneObjectPerPathWhicheverReaderComesFirst) {
    Write("templates/known");
    for (bool launcherFirst : {true, false}) {
        SCOPED_TRACE(launcherFirst ? "launcher first" : "direct load first");
        AssetDatabase db(c.dir());
        std::shared_ptr<const Template> direct;
        // Loading directly before the scene makes the launcher find an existing template; the
        // other order makes LoadTemplate find the one the launcher already holds.
        if (!launcherFirst) direct = db.LoadTemplate("templates/known");
        ASSERT_TRUE(LoadScene(db));
        if (launcherFirst) direct = db.LoadTemplate("templates/known");
        auto* launcher = FindComponent<Launcher>("thing");
        ASSERT_TRUE(launcher && direct);
        EXPECT_EQ(launcher->_round.get(), direct.get()) << "pools tell templates apart by identity";
        // LoadTemplate reads the file at once, so the shared object is filled here even where the
        // launcher, which leaves it unread, came first.
        EXPECT_TRUE(dynamic_cast<const FileTemplate&>(*direct).file());
        UnloadAll();
    }
}

// Only the reading of the contents waits for a build. Whether the file exists is checked while the
// scene loads.
TEST_F(DeferredTemplateTest, AMissingFileStillRefusesTheScene) {
    Write("templates/none");
    AssetDatabase db(c.dir());
    LogCapture log;
    EXPECT_FALSE(LoadScene(db));
    EXPECT_TRUE(log.Contains("template \"templates/none\" not found (no file templates/none.json)"));
}

TEST_F(DeferredTemplateTest, ARoundOutlivingItsContentFolderBuildsNothing) {
    Write("templates/known");
    // Shared ownership keeps the template object alive past the database in the inner block. Its
    // file was not read there, so the build below has nothing to copy and must answer null with a
    // log line.
    std::shared_ptr<const Template> kept;
    {
        AssetDatabase db(c.dir());
        ASSERT_TRUE(LoadScene(db));
        kept = FindComponent<Launcher>("thing")->_round;
        UnloadAll();
    }
    LogCapture log;
    EXPECT_EQ(Instantiate(*kept), nullptr);
    EXPECT_TRUE(log.Contains("after its content folder closed"));
}

TEST_F(DeferredTemplateTest, ContentCheckStillReadsTheRoundsFile) {
    Write("templates/foreign");
    AssetDatabase db(c.dir());
    bool named = false;
    // rfind with position 0 matches at the start only, so the error must belong to the template's
    // file and not just mention it; |= keeps a match found earlier in the list.
    for (const ContentError& e : ContentCheck::Run(db)) named |= e.ToString().rfind("templates/foreign.json", 0) == 0;
    EXPECT_TRUE(named);
}

} // namespace
