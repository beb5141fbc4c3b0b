// The asset database: data assets by path, loaded once and shared; text resources by name.
#include "engine/content/tests/ContentFixture.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace engine::content;
using namespace content_tests;
using sample::ItemData;
using sample::KeyedItem;
using sample::ToneData;

namespace {

// Loads assets, templates and text through an AssetDatabase and checks what comes back: pointer
// identity, log lines and recorded errors. Each test builds its own database, over either the
// sample content or a temporary folder it fills first. Where messages matter, a LogCapture is
// created before the calls that should log.
class AssetDatabaseTest : public ContentTest {};

TEST_F(AssetDatabaseTest, TypedLookupSharesOneLoadOfEachAsset) {
    AssetDatabase db(SampleDir());
    EXPECT_EQ(AssetDatabase::current(), &db);
    const ItemData* medkit = db.Load<ItemData>("assets/items/medkit");
    ASSERT_TRUE(medkit);
    EXPECT_EQ(medkit->assetPath(), "assets/items/medkit");
    // The path with its extension must give the same pointer, so both spellings share one loaded
    // asset.
    EXPECT_EQ(db.Load<ItemData>("assets/items/medkit.json"), medkit);
    EXPECT_EQ(db.Load("assets/items/medkit"), medkit);

    LogCapture log;
    // The asset is already loaded here, yet asking for it as another class gives null and a log
    // line.
    EXPECT_EQ(db.Load<ToneData>("assets/items/medkit"), nullptr);
    EXPECT_TRUE(log.Contains("asset \"assets/items/medkit\" is not a ToneData"));

    const KeyedItem* armor = db.Load<KeyedItem>("assets/items/armor");
    ASSERT_TRUE(armor);
    EXPECT_EQ(armor->_upgrade, medkit);
    EXPECT_EQ(db.FindByPersistentId("armor-1"), armor);
    EXPECT_EQ(db.FindByPersistentId("nothing"), nullptr);
    // A KeyedItem also counts as an ItemData, so armor is in both lists. The vector comparison
    // fixes the order too: medkit, loaded first, comes first.
    EXPECT_EQ(db.LoadedAssets<ItemData>(), (std::vector<const ItemData*>{medkit, armor}));
    EXPECT_EQ(db.LoadedAssets<KeyedItem>(), (std::vector<const KeyedItem*>{armor}));
}

TEST_F(AssetDatabaseTest, AssetsMayReferToEachOther) {
    TempContent c;
    // The two files form a cycle: loading a needs b, which points back to a before a is finished.
    c.Write("assets/a.json", R"({"type": "ItemData", "fields": {"_title": "A", "_upgrade": "assets/b"}})");
    c.Write("assets/b.json", R"({"type": "ItemData", "fields": {"_title": "B", "_upgrade": "assets/a"}})");
    AssetDatabase db(c.dir());
    const ItemData* a = db.Load<ItemData>("assets/a");
    ASSERT_TRUE(a && a->_upgrade);
    EXPECT_EQ(a->_upgrade->_title, "B");
    EXPECT_EQ(a->_upgrade->_upgrade, a);
}

TEST_F(AssetDatabaseTest, AFailedAssetStaysFailedAndIsReportedOnce) {
    TempContent c;
    c.Write("assets/tone.json", R"({"type": "ToneData", "fields": {"_length": -1}})");
    AssetDatabase db(c.dir());
    LogCapture log;
    EXPECT_EQ(db.Load("assets/tone"), nullptr);
    EXPECT_EQ(db.Load("assets/tone"), nullptr);
    ASSERT_EQ(db.loadErrors().size(), 1u);
    // One entry after two loads shows that the second call neither repeats nor adds the error.
    EXPECT_EQ(db.loadErrors()[0].ToString(), "assets/tone.json: ToneData: a tone needs a length above zero");
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("above zero") != std::string::npos; }),
              1);
}

TEST_F(AssetDatabaseTest, PathsOutsideTheContentFolderAreRefused) {
    TempContent c;
    // The database root is the inside folder, so "../inside/secret" leads back to a file that
    // exists. Its refusal must come from the form of the path, not from a missing file.
    c.Write("inside/secret.json", R"({"type": "ItemData", "fields": {}})");
    c.Write("text/ok.txt", "fine");
    AssetDatabase db(c.dir() + "/inside");
    for (const char* path : {"../inside/secret", "/etc/passwd", "a//b", "a\\b", "", "./secret", "secret/..", "c:/x"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(db.Load(path), nullptr);
        EXPECT_FALSE(log.Lines().empty());
        EXPECT_FALSE(db.LoadTemplate(path));
        EXPECT_FALSE(db.LoadText(path));
    }
    // The plain name loads, which proves the nulls above were not caused by an unreadable folder.
    EXPECT_TRUE(db.Load("secret"));
}

TEST_F(AssetDatabaseTest, TextResourcesLoadByName) {
    AssetDatabase db(SampleDir());
    EXPECT_EQ(db.LoadText("Greeting"), std::optional<std::string>("greeting;hello;привет\n"));
    // A missing text is nullopt, distinct from an empty string.
    EXPECT_EQ(db.LoadText("Missing"), std::nullopt);
}

TEST_F(AssetDatabaseTest, MissingFilesAreNamedInTheLog) {
    AssetDatabase db(SampleDir());
    LogCapture log;
    EXPECT_EQ(db.Load("assets/nothing"), nullptr);
    EXPECT_FALSE(db.LoadTemplate("templates/nothing"));
    EXPECT_TRUE(log.Contains("asset \"assets/nothing\" not found (no file assets/nothing.json)"));
    EXPECT_TRUE(log.Contains("template \"templates/nothing\" not found"));
}

} // namespace
