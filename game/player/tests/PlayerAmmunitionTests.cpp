// Grenade and aid-pack stocks: spending, adding, and which of them reach the file.
#include "engine/platform/Log.h"
#include "game/player/tests/PlayerFixture.h"

namespace game::test {
namespace {

TEST_F(PlayerTest, SpendingRaisesTheEventButWaitsForTheNextSave) {
    StartAfterTutorial(0);
    const auto before = Stored();

    player->SpendGrenade();
    player->SpendAID();
    player->SpendAID();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 2);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 2);
    EXPECT_EQ(ammunitionEvents, 3);
    EXPECT_EQ(Stored(), before);

    player->Save();
    EXPECT_EQ(Stored()->AmmunitionData.Grenades, (SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 2}}));
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.bandage->Guid(), 2}}));
}

TEST_F(PlayerTest, AddingAmmunitionRaisesTheEventAndSaves) {
    StartAfterTutorial(0);

    player->AddAmmunition(*c.frag, 5);
    EXPECT_EQ(ammunitionEvents, 1);
    EXPECT_EQ(Stored()->AmmunitionData.Grenades, (SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 8}}));

    player->AddAmmunition(*c.bandage, 1);
    EXPECT_EQ(ammunitionEvents, 2);
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.bandage->Guid(), 5}}));
}

TEST_F(PlayerTest, AnotherTypeStartsItsOwnStockWithoutChangingTheTypeInUse) {
    StartAfterTutorial(0);

    player->AddAmmunition(*c.smoke, 2);
    player->AddAmmunition(*c.medkit, 1);

    const PlayerAmmunition& ammunition = *player->PlayerAmmunition();
    EXPECT_EQ(ammunition.CurrentGrenade(), c.frag->Guid());
    EXPECT_EQ(ammunition.GrenadeCount(), 3);
    EXPECT_EQ(ammunition.GrenadeCountOf(c.smoke->Guid()), 2);
    EXPECT_EQ(ammunition.CurrentAIDPack(), c.bandage->Guid());
    EXPECT_EQ(ammunition.AIDPackCountOf(c.medkit->Guid()), 1);
    EXPECT_EQ(Stored()->AmmunitionData.Grenades,
              (SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 3}, {c.smoke->Guid(), 2}}));
}

TEST_F(PlayerTest, SpendingWithNothingLeftIsRefused) {
    player->_defaultGrenadeCount = 1;
    player->_defaultAidPackCount = 0;
    player->Init();
    engine::LogCapture log;

    player->SpendGrenade();
    player->SpendGrenade();
    player->SpendAID();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 0);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 0);
    EXPECT_EQ(ammunitionEvents, 1);
    EXPECT_TRUE(log.Contains("left to spend"));
}

TEST_F(PlayerTest, ATypeInUseWithoutAnEntryCountsZeroAndCannotBeSpent) {
    PlayerInventory stored;
    stored.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 4}};
    stored.AmmunitionData.Grenade = c.smoke->Guid();
    Store(stored);
    player->Init();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 0);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 0);
    player->SpendGrenade();
    player->SpendAID();
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCountOf(c.frag->Guid()), 4);
    EXPECT_EQ(ammunitionEvents, 0);

    // Aid packs given to a profile without an aid-pack map are kept.
    player->AddAmmunition(*c.medkit, 2);
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.medkit->Guid(), 2}}));
}

TEST_F(PlayerTest, MissingDefaultTypesLeaveEmptyStocksAndSayWhy) {
    player->_defaultGrenadeType = nullptr;
    player->_defaultAidPack = nullptr;
    engine::LogCapture log;
    player->Init();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 0);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 0);
    EXPECT_TRUE(log.Contains("no default grenade type"));
    EXPECT_TRUE(log.Contains("no default aid pack"));
}

} // namespace
} // namespace game::test
