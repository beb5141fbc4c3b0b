// Grenade and aid-pack stocks: spending, adding, and which of them reach the file.
#include "engine/platform/Log.h"
#include "game/player/tests/PlayerFixture.h"

#include <limits>

namespace game::test {
namespace {

// Spending changes the counts in memory and raises one event per call, but leaves the file as it
// was. From the fixture's 3 frags and 4 bandages, one grenade and two packs go, so both counts end
// at 2 after three events.
TEST_F(PlayerTest, SpendingRaisesTheEventButWaitsForTheNextSave) {
    StartAfterTutorial(0);
    // The snapshot needs a file to exist, which the saving calls inside StartAfterTutorial
    // provide.
    const auto before = Stored();

    player->SpendGrenade();
    player->SpendAID();
    player->SpendAID();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 2);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 2);
    EXPECT_EQ(ammunitionEvents, 3);
    EXPECT_EQ(Stored(), before);

    // An explicit save is what carries the lowered counts to the file.
    player->Save();
    EXPECT_EQ(Stored()->AmmunitionData.Grenades, (SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 2}}));
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.bandage->Guid(), 2}}));
}

// Unlike spending, adding writes the file at once: 3 + 5 gives 8 frags, and 4 + 1 gives 5
// bandages.
TEST_F(PlayerTest, AddingAmmunitionRaisesTheEventAndSaves) {
    StartAfterTutorial(0);

    player->AddAmmunition(*c.frag, 5);
    EXPECT_EQ(ammunitionEvents, 1);
    EXPECT_EQ(Stored()->AmmunitionData.Grenades, (SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 8}}));

    player->AddAmmunition(*c.bandage, 1);
    EXPECT_EQ(ammunitionEvents, 2);
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.bandage->Guid(), 5}}));
}

// Counters stop at the 32-bit limits instead of wrapping round to a negative fortune or stock.
TEST_F(PlayerTest, MoneyAndStocksStopAtTheLimits) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t start, add, expected;
    };
    // Each row goes from zero to start and then applies add. For instance kMax - 1 plus 5 would
    // pass the top by 4 and stays at kMax, while kMin + 5 minus 10 would pass the bottom by 5 and
    // stays at kMin.
    const Case cases[] = {
        {"just below the top", kMax - 1, 1, kMax}, {"past the top", kMax - 1, 5, kMax},
        {"at the top", kMax, kMax, kMax},          {"down from the top", kMax, -kMax, 0},
        {"past the bottom", kMin + 5, -10, kMin}, // last: the next case could not undo it by negating
    };
    StartAfterTutorial(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Adding the negated balance brings the money back to 0 without a new Init. This holds
        // only while the balance is above kMin, because -kMin does not fit in 32 bits.
        player->AddMoney(-player->Money());
        player->AddMoney(k.start);
        player->AddMoney(k.add);
        EXPECT_EQ(player->Money(), k.expected);
        EXPECT_EQ(Stored()->Money, k.expected);

        // The stock is zeroed in the same way. The first round starts from the 3 configured frags,
        // later rounds from the previous row's result.
        const std::int32_t stock = player->PlayerAmmunition()->GrenadeCount();
        player->AddAmmunition(*c.frag, -stock);
        player->AddAmmunition(*c.frag, k.start);
        player->AddAmmunition(*c.frag, k.add);
        // A stock may go below zero through AddAmmunition: the last row expects kMin here just as
        // it does for money.
        EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), k.expected);
    }
}

// Adding a type that is not in use gives it an entry of its own beside the current one. The type
// in use and its count stay put, so GrenadeCount still answers 3 for frags while the 2 smokes are
// found by Guid.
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

// With one grenade and no aid packs, only the first of the three spends succeeds. The refused ones
// leave the count at 0 instead of taking it to -1, raise no event and leave a line in the log.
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

// The type in use is smoke, but the map holds only frags, and the aid packs have no map at all.
// Both cases must read as zero rather than fail.
TEST_F(PlayerTest, ATypeInUseWithoutAnEntryCountsZeroAndCannotBeSpent) {
    PlayerInventory stored;
    // The grenade map has to be present, since a stored profile without one gets default stocks on
    // Init and the case under test would vanish.
    stored.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{c.frag->Guid(), 4}};
    stored.AmmunitionData.Grenade = c.smoke->Guid();
    Store(stored);
    player->Init();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 0);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 0);
    player->SpendGrenade();
    player->SpendAID();
    // A refused spend does not fall back on another type: the 4 frags are untouched.
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCountOf(c.frag->Guid()), 4);
    EXPECT_EQ(ammunitionEvents, 0);

    // Aid packs given to a profile without an aid-pack map are kept.
    player->AddAmmunition(*c.medkit, 2);
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{c.medkit->Guid(), 2}}));
}

// The configured counts are still 3 and 4 here, but without a type there is no Guid to file them
// under, so both stocks read zero.
TEST_F(PlayerTest, MissingDefaultTypesLeaveEmptyStocksAndSayWhy) {
    player->_defaultGrenadeType = nullptr;
    player->_defaultAidPack = nullptr;
    // The capture is set up before Init because Init is the call that reports the missing types.
    engine::LogCapture log;
    player->Init();

    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 0);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 0);
    EXPECT_TRUE(log.Contains("no default grenade type"));
    EXPECT_TRUE(log.Contains("no default aid pack"));
}

} // namespace
} // namespace game::test
