// The authored catalogue in content/: what the armoury, the levels and the rewards rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/player/PlayerTypes.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/MoneyData.h"
#include "game/shop/ShopTypes.h"
#include "kits/rig/RigTypes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which matters when CopyGuid writes the text back. A
// file that can't be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the authored content directly and only reads it; tests that change files use
// CatalogueCheck and its copy.
class CatalogueContent : public ::testing::Test {
protected:
    CatalogueContent() {
        // The catalogue's weapon templates are whole weapons: engine and rig components.
        engine::RegisterEngineTypes();
        kits::rig::RegisterRigTypes();
        RegisterShopTypes();
        // Grenades carry the player's grenade behaviour.
        RegisterPlayerTypes();
    }
    // Every problem of the loads so far, one per line.
    std::string Errors() const { return engine::content::JoinErrors(db.loadErrors()); }

    engine::testing::HeadlessWorld w;
    // Members are built before the constructor body registers the types, so loading is left to the
    // test bodies.
    engine::content::AssetDatabase db{STRIKE_CONTENT_DIR};
};

TEST_F(CatalogueContent, ArmouryOffersFourCategoriesOfPricedWeaponsWithTheirTemplates) {
    const MasterWeaponContainer* master = db.Load<MasterWeaponContainer>("assets/shop/MasterWeaponContainer");
    ASSERT_NE(master, nullptr) << Errors();
    // The order is part of the check: category i of the master container must be the asset at
    // position i.
    const char* categories[] = {"assets/shop/categories/Pistols", "assets/shop/categories/AssaultRifles",
                                "assets/shop/categories/Shotguns", "assets/shop/categories/SniperRifles"};
    // Has to hold before the loop, since GetContainerData asserts on an index outside the list.
    ASSERT_EQ(master->Conainer().size(), std::size(categories));
    for (size_t i = 0; i < std::size(categories); ++i) {
        const WeaponDataContainer* category = master->GetContainerData(static_cast<int>(i));
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->assetPath(), categories[i]);
        EXPECT_GE(category->Weapons().size(), 2u) << categories[i];
        for (const WeaponData* weapon : category->Weapons()) {
            ASSERT_NE(weapon, nullptr) << categories[i];
            SCOPED_TRACE(weapon->assetPath());
            EXPECT_GT(weapon->Price(), 0);
            EXPECT_FALSE(weapon->Name().empty());
            EXPECT_FALSE(weapon->Description().empty());
            EXPECT_NE(weapon->Icon(), nullptr);
            ASSERT_NE(weapon->WeaponReference(), nullptr);
            // Instantiating shows that the template can really be built, not merely that the
            // reference is set.
            engine::GameObject* shown = engine::Instantiate(*weapon->WeaponReference());
            EXPECT_NE(shown, nullptr);
        }
    }
}

TEST_F(CatalogueContent, LevelsFindTwoGrenadeTypesAndTwoAidPacksAndRewardsFindMoney) {
    const auto* grenades = db.Load<GrenadesDataContainer>("assets/shop/GrenadesDataContainer");
    const auto* aidPacks = db.Load<AIDPackDataContainer>("assets/shop/AIDPackDataContainer");
    const auto* money = db.Load<MoneyData>("assets/shop/Money");
    // Stops here if one of the three is missing, because the code below dereferences them all.
    ASSERT_TRUE(grenades && aidPacks && money) << Errors();

    ASSERT_GE(grenades->Data().size(), 2u);
    for (const GrenadesData* grenade : grenades->Data()) {
        ASSERT_NE(grenade, nullptr);
        SCOPED_TRACE(grenade->assetPath());
        // A grenade may cost 0, whereas a weapon above must cost more.
        EXPECT_GE(grenade->Price(), 0);
        EXPECT_FALSE(grenade->Name().empty());
        ASSERT_NE(grenade->Grenade(), nullptr);
        EXPECT_NE(engine::Instantiate(*grenade->Grenade()), nullptr);
        // Find returns the first match, so getting the same pointer back also proves that no
        // earlier entry has this Guid.
        EXPECT_EQ(grenades->Find(grenade->Guid()), grenade);
    }
    ASSERT_GE(aidPacks->Data().size(), 2u);
    for (const AIDPackData* aidPack : aidPacks->Data()) {
        ASSERT_NE(aidPack, nullptr);
        SCOPED_TRACE(aidPack->assetPath());
        EXPECT_GT(aidPack->HealthAmount(), 0);
        EXPECT_FALSE(aidPack->Name().empty());
        EXPECT_EQ(aidPacks->Find(aidPack->Guid()), aidPack);
    }
    EXPECT_FALSE(money->Name().empty());
}

TEST_F(CatalogueContent, EveryElementAndContainerHasItsOwnGuidAndEveryKeyHasText) {
    // Loading these four roots also brings in the assets they refer to, which LoadedAssets then
    // collects.
    ASSERT_TRUE(db.Load("assets/shop/MasterWeaponContainer") && db.Load("assets/shop/GrenadesDataContainer") &&
                db.Load("assets/shop/AIDPackDataContainer") && db.Load("assets/shop/Money"))
        << Errors();
    const std::vector<const GuidAsset*> assets = db.LoadedAssets<GuidAsset>();
    // A lower bound of 22, so adding catalogue entries does not break the test.
    EXPECT_GE(assets.size(), 10u + 4 + 1 + 2 + 2 + 2 + 1);
    std::set<std::string> seen;
    for (const GuidAsset* asset : assets) {
        SCOPED_TRACE(asset->assetPath());
        EXPECT_NE(asset->Guid(), Guid{});
        // insert reports false for a Guid that is already in the set, and the trace names the
        // asset that repeats it.
        EXPECT_TRUE(seen.insert(asset->Guid().ToHexString()).second);
    }

    // Keys are looked up in the localisation table; the shop's lines may still wait to be merged into it.
    const fs::path content(STRIKE_CONTENT_DIR);
    std::string table = ReadText(content / "text/Localization.txt");
    // The newline put in front lets the first key of the shop's file match too, as the search
    // below expects one before each key.
    if (fs::exists(content / "assets/shop/Localization.shop.txt"))
        table += "\n" + ReadText(content / "assets/shop/Localization.shop.txt");
    // The newline and the semicolon pin the whole key: "ammo" is not found in a line starting with
    // "ammo_big;" or "my_ammo;".
    for (const ShopElement* element : db.LoadedAssets<ShopElement>())
        for (const std::string& key : {element->Name(), element->Description()})
            EXPECT_NE(table.find("\n" + key + ";"), std::string::npos) << key << " of " << element->assetPath();
}

// The shop's own folders, checked as content-check checks a whole content folder.
class CatalogueCheck : public ::testing::Test {
protected:
    CatalogueCheck() {
        // The catalogue's weapon templates are whole weapons: engine and rig components.
        engine::RegisterEngineTypes();
        kits::rig::RegisterRigTypes();
        RegisterShopTypes();
        // Grenades and bullets carry the player's behaviours.
        RegisterPlayerTypes();
        // mkdtemp replaces the six X's in place and creates the directory, so it needs a writable
        // buffer. Working in a private copy lets CopyGuid change files while the authored content
        // stays untouched.
        std::string pattern = (fs::temp_directory_path() / "strikeline-shop-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        const fs::path content(STRIKE_CONTENT_DIR);
        for (const char* folder : {"assets/shop", "assets/weapons", "assets/props", "assets/projectiles",
                                   "templates/weapons", "templates/projectiles"}) {
            // The recursive copy does not create missing parents such as "templates", so the whole
            // path is made first.
            fs::create_directories(fs::path(dir) / folder);
            fs::copy(content / folder, fs::path(dir) / folder, fs::copy_options::recursive);
        }
        // No scenes are copied, so the list is empty. The temporary stream closes at the end of
        // the statement, which puts the file on disk before a check reads it.
        std::ofstream(fs::path(dir) / "scenes.json") << R"({"scenes": []})";
    }
    ~CatalogueCheck() override {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Opens a new database on each call, so files changed since the last check are read again. The
    // errors are returned by value and outlive it.
    std::vector<engine::content::ContentError> Check() {
        engine::content::AssetDatabase db(dir);
        return engine::content::ContentCheck::Run(db);
    }
    // The text of file with the words of its "_guid" replaced by those of another file.
    void CopyGuid(const std::string& from, const std::string& to) {
        const std::string source = ReadText(fs::path(dir) / from);
        std::string target = ReadText(fs::path(dir) / to);
        // Finds the span from the quote before _guid through the next closing brace: a key at 10
        // and a brace at 40 give a length of 31. The block must not contain a nested brace.
        const auto block = [](const std::string& text) {
            const size_t begin = text.find("\"_guid\"");
            return std::pair{begin, text.find('}', begin) + 1 - begin};
        };
        const auto [sourceAt, sourceLength] = block(source);
        const auto [targetAt, targetLength] = block(target);
        // Without a "_guid" in either text the positions mean nothing, so the helper returns
        // before it writes.
        ASSERT_NE(sourceAt, std::string::npos);
        ASSERT_NE(targetAt, std::string::npos);
        target.replace(targetAt, targetLength, source.substr(sourceAt, sourceLength));
        std::ofstream(fs::path(dir) / to, std::ios::binary) << target;
    }

    engine::testing::HeadlessWorld w;
    std::string dir;
};

TEST_F(CatalogueCheck, CatalogueIsSoundAndADuplicatedGuidIsNamed) {
    // The unchanged copy must pass first; only then can the errors of the second check be put down
    // to the copied Guid.
    const auto sound = Check();
    EXPECT_TRUE(sound.empty()) << engine::content::JoinErrors(sound);

    // Frag takes over the rifle's Guid. The two are of different kinds, so the check has to
    // compare Guids across types, and its report must name both assets.
    CopyGuid("assets/shop/weapons/RifleAK.json", "assets/shop/grenades/Frag.json");
    const auto errors = Check();
    ASSERT_FALSE(errors.empty());
    const std::string text = engine::content::JoinErrors(errors);
    EXPECT_NE(text.find("_guid"), std::string::npos) << text;
    EXPECT_NE(text.find("assets/shop/weapons/RifleAK"), std::string::npos) << text;
    EXPECT_NE(text.find("assets/shop/grenades/Frag"), std::string::npos) << text;
}

} // namespace
} // namespace game
