#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/player/testing/Catalogue.h"

namespace game::test {

// Hears Player::MoneyChange for a test; the static event skips it once its world is gone.
struct MoneyListener : engine::Component {
    std::vector<std::int32_t> totals;
    void OnMoneyChange(std::int32_t money) { totals.push_back(money); }
};

// A menu-scene profile configured for first start with a pistol and a rifle, 3 frag grenades and
// 4 bandages, in a fresh data directory. Init is left to each test.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        player = engine::GameObject::Create("Profile")->AddComponent<Player>();
        player->_defaultWeapons = {c.pistol.get(), c.rifle.get()};
        player->_defaultGrenadeType = c.frag.get();
        player->_defaultGrenadeCount = 3;
        player->_defaultAidPack = c.bandage.get();
        player->_defaultAidPackCount = 4;
        moneyListener = player->gameObject()->AddComponent<MoneyListener>();
        Player::MoneyChange.Add(moneyListener, &MoneyListener::OnMoneyChange);
        player->AmmunitionChangedEvent.AddListener([this] { ++ammunitionEvents; });
    }

    std::string FilePath() const { return w.dataDir() + "/AllPlayerData.sdf"; }
    bool FileWritten() const { return std::filesystem::exists(FilePath()); }
    std::optional<PlayerInventory> Stored() const { return SaveSystem<PlayerInventory>::Load("AllPlayerData"); }
    void Store(const PlayerInventory& record) {
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", record));
    }

    // A started profile whose tutorial is over, with money and nothing recorded as changed.
    void StartAfterTutorial(int money) {
        player->Init();
        player->TutorialEnded();
        player->AddMoney(money);
        moneyListener->totals.clear();
        ammunitionEvents = 0;
    }

    static PlayerWeaponData Owned(const WeaponData& weapon) { return PlayerWeaponData{weapon.Guid(), {}, {}}; }

    engine::testing::HeadlessWorld w;
    Catalogue c;
    Player* player = nullptr;
    MoneyListener* moneyListener = nullptr;
    const std::vector<std::int32_t>& moneyEvents() const { return moneyListener->totals; }
    int ammunitionEvents = 0;
};

} // namespace game::test
