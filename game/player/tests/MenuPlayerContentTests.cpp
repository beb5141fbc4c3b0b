// The menu scene's profile object as authored in content/, built the way the menu scene builds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/player/Player.h"
#include "game/player/PlayerTypes.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/ShopTypes.h"
#include "kits/rig/RigTypes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A content folder holding the catalogue and the profile object wrapped in a template of its own.
class MenuPlayerContent : public ::testing::Test {
protected:
    MenuPlayerContent() {
        // The catalogue's weapon templates are whole weapons: engine and rig components.
        engine::RegisterEngineTypes();
        // The types must be registered before the check or a load meets their names in the
        // content.
        kits::rig::RegisterRigTypes();
        RegisterShopTypes();
        RegisterPlayerTypes();
        // mkdtemp writes the final name over the X characters in place, so it needs a string it
        // can change.
        std::string pattern = (fs::temp_directory_path() / "strikeline-player-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        const fs::path content(STRIKE_CONTENT_DIR);
        // Only the folders the catalogue and the profile draw on are copied. Each target is
        // created first, because the copy does not make missing parent folders.
        for (const char* folder : {"assets/shop", "assets/weapons", "assets/props", "assets/projectiles",
                                   "templates/weapons", "templates/projectiles"}) {
            fs::create_directories(fs::path(dir) / folder);
            fs::copy(content / folder, fs::path(dir) / folder, fs::copy_options::recursive);
        }
        std::ifstream in(content / "assets/player/MenuPlayer.fragment.jsonc", std::ios::binary);
        std::stringstream fragment;
        fragment << in.rdbuf();
        // The fragment is not a whole file: it becomes a template once it stands inside an objects
        // list.
        std::ofstream(fs::path(dir) / "templates/MenuPlayer.json") << "{\"objects\": [\n" << fragment.str() << "\n]}\n";
        // None of the project's scenes are copied, so the scene list is empty.
        std::ofstream(fs::path(dir) / "scenes.json") << R"({"scenes": []})";
    }
    ~MenuPlayerContent() override {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    engine::testing::HeadlessWorld w;
    std::string dir;
};

TEST_F(MenuPlayerContent, NewPlayerCarriesACataloguePistolAndRifleAndStartsWithStocks) {
    engine::content::AssetDatabase db(dir);
    // Running the check first reports a broken reference by its message, before it could show up
    // as a null pointer further down.
    const auto errors = engine::content::ContentCheck::Run(db);
    ASSERT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);

    const auto menuPlayer = db.LoadTemplate("templates/MenuPlayer");
    ASSERT_NE(menuPlayer, nullptr);
    engine::GameObject* object = engine::Instantiate(*menuPlayer);
    ASSERT_NE(object, nullptr);
    Player* player = object->GetComponent<Player>();
    ASSERT_NE(player, nullptr);

    // The catalogues come from the same database as the template, because the assertions below
    // compare asset pointers and not just ids.
    const auto* master = db.Load<MasterWeaponContainer>("assets/shop/MasterWeaponContainer");
    const auto* grenades = db.Load<GrenadesDataContainer>("assets/shop/GrenadesDataContainer");
    const auto* aidPacks = db.Load<AIDPackDataContainer>("assets/shop/AIDPackDataContainer");
    ASSERT_TRUE(master && grenades && aidPacks);
    EXPECT_EQ(player->_name, "AllPlayerData");
    ASSERT_EQ(player->_defaultWeapons.size(), 2u);
    ASSERT_TRUE(player->_defaultWeapons[0] && player->_defaultWeapons[1]);
    // Slot 0 holds a pistol and slot 1 a rifle, as the armoury would have put them.
    EXPECT_EQ(master->GetContainerData(0)->Find(player->_defaultWeapons[0]->Guid()), player->_defaultWeapons[0]);
    EXPECT_EQ(master->GetContainerData(1)->Find(player->_defaultWeapons[1]->Guid()), player->_defaultWeapons[1]);
    ASSERT_NE(player->_defaultGrenadeType, nullptr);
    ASSERT_NE(player->_defaultAidPack, nullptr);
    EXPECT_EQ(grenades->Find(player->_defaultGrenadeType->Guid()), player->_defaultGrenadeType);
    EXPECT_EQ(aidPacks->Find(player->_defaultAidPack->Guid()), player->_defaultAidPack);
    // The counts must be above zero, or the comparisons after Init() could pass with empty stocks
    // on both sides.
    EXPECT_GT(player->_defaultGrenadeCount, 0);
    EXPECT_GT(player->_defaultAidPackCount, 0);

    // Up to here only the authored fields were read. Init() turns them into the player's state:
    // the selected weapons as Guids in slot order, and the grenade and aid pack counts in the
    // ammunition.
    player->Init();
    EXPECT_EQ(player->PlayerSelectedWeapons(),
              (std::vector{player->_defaultWeapons[0]->Guid(), player->_defaultWeapons[1]->Guid()}));
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), player->_defaultGrenadeCount);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), player->_defaultAidPackCount);
}

} // namespace
} // namespace game
