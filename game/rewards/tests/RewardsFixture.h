#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/core/RunReset.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/rewards/LevelNumberSource.h"
#include "game/shop/AIDPackData.h"
#include "game/shop/GrenadesData.h"
#include "game/shop/MoneyData.h"
#include "game/shop/WeaponData.h"

namespace game::test {

template <class T>
std::unique_ptr<T> Element(Guid guid, const char* name) {
    auto element = std::make_unique<T>();
    element->_guid = guid;
    element->_nameLocalizationKey = name;
    return element;
}

// The number of the level being played, as the menu's level list tells it.
struct LevelNumber : engine::Component, LevelNumberSource {
    int32_t number = 1;
    int32_t CurrentLevel() const override { return number; }
};

// Hears Player::MoneyChange; the static event skips it once its world is gone.
struct MoneyLog : engine::Component {
    std::vector<std::int32_t> totals;
    void OnMoneyChange(std::int32_t money) { totals.push_back(money); }
};

// A fresh run with a started profile (first start, so the tutorial is still to be played) in a
// temporary data directory, and one catalogue element of each kind.
class RewardsTest : public ::testing::Test {
protected:
    struct FreshRun {
        FreshRun() { ResetForNewRun(); }
    };

    RewardsTest() {
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        player = profile->AddComponent<Player>();
        player->_defaultWeapons = {pistol.get()};
        player->_defaultGrenadeType = frag.get();
        player->_defaultGrenadeCount = 1;
        player->_defaultAidPack = bandage.get();
        player->_defaultAidPackCount = 1;
        moneyLog = profile->AddComponent<MoneyLog>();
        Player::MoneyChange.Add(moneyLog, &MoneyLog::OnMoneyChange);
        player->Init();
    }
    ~RewardsTest() override { ResetForNewRun(); }

    void EndTutorial(int money) {
        player->TutorialEnded();
        player->AddMoney(money);
        moneyLog->totals.clear();
    }
    // The money of the profile file as written (waits for a write still under way).
    std::optional<std::int32_t> StoredMoney() const {
        std::optional<PlayerInventory> stored = SaveSystem<PlayerInventory>::Load("AllPlayerData");
        if (!stored) return std::nullopt;
        return stored->Money;
    }

    FreshRun fresh;
    engine::testing::HeadlessWorld w;
    std::unique_ptr<WeaponData> pistol = Element<WeaponData>({1, 0, 0, 1}, "Weapon.Pistol");
    std::unique_ptr<GrenadesData> frag = Element<GrenadesData>({2, 0, 0, 1}, "Grenade.Frag");
    std::unique_ptr<AIDPackData> bandage = Element<AIDPackData>({3, 0, 0, 1}, "Aid.Bandage");
    std::unique_ptr<MoneyData> money = Element<MoneyData>({4, 0, 0, 1}, "Money.Name");
    Player* player = nullptr;
    MoneyLog* moneyLog = nullptr;
};

} // namespace game::test
