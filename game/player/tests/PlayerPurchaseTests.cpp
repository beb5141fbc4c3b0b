// Buying weapons and attachments, choosing the carried weapons, and when each of them is written.
#include "engine/platform/Log.h"
#include "game/player/tests/PlayerFixture.h"

namespace game::test {
namespace {

// One row of the price rules, shared by the weapon and the attachment tests so that both kinds of
// purchase are held to the same outcome.
struct PriceCase {
    const char* name;
    int money;
    int price;
    // The answer expected from SpendMoney. When it is false, moneyAfter equals money.
    bool bought;
    int moneyAfter;
};
// A purchase goes through when the price is not negative and the money covers it, equality
// included: 200 for 200 is bought, 199 for 200 is not. Price 0 works even with no money, and a
// negative price is refused, so buying can never add money.
const PriceCase kPriceCases[] = {
    {"money equal to the price", 200, 200, true, 0}, {"more than enough", 500, 200, true, 300},
    {"price 0 with no money", 0, 0, true, 0},        {"price 0", 50, 0, true, 50},
    {"negative price", 1000, -1, false, 1000},       {"one short", 199, 200, false, 199},
};

TEST_F(PlayerTest, WeaponPurchaseFollowsMoneyAndPrice) {
    for (const PriceCase& t : kPriceCases) {
        SCOPED_TRACE(t.name);
        // With the file gone, Init starts again from the configuration. Otherwise a shotgun bought
        // in one row would already be owned in the next.
        std::filesystem::remove(FilePath());
        // The weapon's price is read from its asset, so the row sets it there.
        c.shotgun->_price = t.price;
        StartAfterTutorial(t.money);

        EXPECT_EQ(player->SpendMoney(*c.shotgun), t.bought);

        EXPECT_EQ(player->Money(), t.moneyAfter);
        const std::vector<PlayerWeaponData> owned =
            t.bought ? std::vector{Owned(*c.pistol), Owned(*c.rifle), Owned(*c.shotgun)}
                     : std::vector{Owned(*c.pistol), Owned(*c.rifle)};
        EXPECT_EQ(player->PlayerWeapons(), owned);
        // A purchase raises one event carrying the new total, even at price 0 where the total does
        // not change. A refusal raises none. The event from the starting money was cleared by
        // StartAfterTutorial.
        EXPECT_EQ(moneyEvents(), t.bought ? std::vector{t.moneyAfter} : std::vector<std::int32_t>{});
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->Money, t.moneyAfter);
        EXPECT_EQ(Stored()->PlayerWeapons, owned);
    }
}

// Here the caller passes the price as an argument, and the bought index is recorded under its
// attachment kind on the weapon's record.
TEST_F(PlayerTest, AttachmentPurchaseFollowsMoneyAndPrice) {
    for (const PriceCase& t : kPriceCases) {
        SCOPED_TRACE(t.name);
        std::filesystem::remove(FilePath());
        StartAfterTutorial(t.money);

        EXPECT_EQ(player->SpendMoney(*c.rifle, t.price, AccessoriesType::Laser, 1), t.bought);

        EXPECT_EQ(player->Money(), t.moneyAfter);
        EXPECT_EQ(player->DoPlayerHaveThisModifications(*c.rifle, AccessoriesType::Laser, 1), t.bought);
        EXPECT_EQ(moneyEvents(), t.bought ? std::vector{t.moneyAfter} : std::vector<std::int32_t>{});
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->Money, t.moneyAfter);
        // Entry 1 is the rifle, second in the configured weapons. A refused purchase must not
        // leave even an empty map behind.
        EXPECT_EQ(Stored()->PlayerWeapons->at(1).BuyedAttachmentsAccessoriess.has_value(), t.bought);
    }
}

// The 500 would cover the price of 100, so the refusal comes from ownership alone, and it has to
// happen before any money is taken. Fitting is refused for the same reason.
TEST_F(PlayerTest, AttachmentForAWeaponNotOwnedIsRefusedBeforePaying) {
    StartAfterTutorial(500);
    const auto before = Stored();
    engine::LogCapture log;

    EXPECT_FALSE(player->SpendMoney(*c.sniper, 100, AccessoriesType::Scope, 1));
    player->SetActiveAttachments(*c.sniper, AccessoriesType::Scope, 1);

    EXPECT_EQ(player->Money(), 500);
    EXPECT_TRUE(moneyEvents().empty());
    EXPECT_FALSE(player->DoPlayerHaveThisModifications(*c.sniper, AccessoriesType::Scope, 1));
    // Index 0 is also the answer for a weapon without a record, whereas GetAttachmentsArray
    // answers with no value at all.
    EXPECT_EQ(player->GetActiveModifiactions(*c.sniper, AccessoriesType::Scope), 0);
    EXPECT_FALSE(player->GetAttachmentsArray(*c.sniper).has_value());
    EXPECT_EQ(player->PlayerWeapons().size(), 2u);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(log.Contains("not owned"));
}

// During the tutorial a purchase and a weapon choice change only memory, while AddMoney still
// writes. Its next write holds the full profile, so it carries the earlier purchase and choice
// along: 500 - 200 + 10 gives the stored 310.
TEST_F(PlayerTest, TutorialPurchasesAndChoicesAreWrittenOnlyByALaterSave) {
    player->Init();
    player->AddMoney(500);
    const auto written = Stored();

    ASSERT_TRUE(player->SpendMoney(*c.shotgun));
    player->SelectWeapon(*c.shotgun, 1);

    // The test calls Init directly, so nothing was cleared and the first entry is the 500 added
    // above.
    EXPECT_EQ(moneyEvents(), (std::vector<std::int32_t>{500, 300}));
    EXPECT_EQ(player->Money(), 300);
    EXPECT_EQ(player->PlayerWeapons().back(), Owned(*c.shotgun));
    EXPECT_EQ(Stored(), written);

    player->AddMoney(10);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Money, 310);
    EXPECT_EQ(Stored()->PlayerWeapons->back(), Owned(*c.shotgun));
    EXPECT_EQ(Stored()->PlayerSelectedWeapons, (std::vector{c.pistol->Guid(), c.shotgun->Guid()}));
    EXPECT_TRUE(Stored()->TutorialState);

    // Once the tutorial is over both write at once.
    player->TutorialEnded();
    EXPECT_FALSE(Stored()->TutorialState);
    // The price is lowered to fit the 310 that is left at this point.
    c.sniper->_price = 100;
    ASSERT_TRUE(player->SpendMoney(*c.sniper));
    EXPECT_EQ(Stored()->PlayerWeapons->back(), Owned(*c.sniper));
    player->SelectWeapon(*c.sniper, 1);
    EXPECT_EQ(Stored()->PlayerSelectedWeapons, (std::vector{c.pistol->Guid(), c.sniper->Guid()}));
}

// Buying is separate from fitting. The first purchase creates the map of bought indexes with its
// entry and an empty map of fitted ones, so the active index still reads 0.
TEST_F(PlayerTest, FirstAttachmentPurchaseCreatesBothMapsAndFitsNothing) {
    StartAfterTutorial(1000);
    // Before any purchase the answer has no value. After one it is an empty map, as checked
    // further down, and the two must stay distinguishable.
    EXPECT_FALSE(player->GetAttachmentsArray(*c.rifle).has_value());

    ASSERT_TRUE(player->SpendMoney(*c.rifle, 100, AccessoriesType::Scope, 2));

    const PlayerWeaponData& record = player->PlayerWeapons()[1];
    ASSERT_TRUE(record.ActiveAttachmentsIndex.has_value());
    EXPECT_TRUE(record.ActiveAttachmentsIndex->empty());
    ASSERT_TRUE(record.BuyedAttachmentsAccessoriess.has_value());
    EXPECT_EQ(*record.BuyedAttachmentsAccessoriess,
              (SaveMap<AccessoriesType, SaveList<std::int32_t>>{{AccessoriesType::Scope, std::vector{2}}}));
    EXPECT_EQ(player->GetActiveModifiactions(*c.rifle, AccessoriesType::Scope), 0);
    EXPECT_TRUE(player->DoPlayerHaveThisModifications(*c.rifle, AccessoriesType::Scope, 2));
    // Ownership needs kind and index to match together: scope 1 and muzzle 2 are both unowned
    // although scope 2 was bought.
    EXPECT_FALSE(player->DoPlayerHaveThisModifications(*c.rifle, AccessoriesType::Scope, 1));
    EXPECT_FALSE(player->DoPlayerHaveThisModifications(*c.rifle, AccessoriesType::Muzzle, 2));
    EXPECT_EQ(player->GetAttachmentsArray(*c.rifle), (SaveMap<AccessoriesType, std::int32_t>{}));
    EXPECT_EQ(Stored()->PlayerWeapons->at(1), record);
    // The other weapons keep no maps at all.
    EXPECT_EQ(player->PlayerWeapons()[0], Owned(*c.pistol));

    // Later purchases add to the same maps; fitting sets and replaces one entry per kind, and saves.
    ASSERT_TRUE(player->SpendMoney(*c.rifle, 100, AccessoriesType::Scope, 3));
    ASSERT_TRUE(player->SpendMoney(*c.rifle, 100, AccessoriesType::Grip, 1));
    player->SetActiveAttachments(*c.rifle, AccessoriesType::Scope, 2);
    player->SetActiveAttachments(*c.rifle, AccessoriesType::Grip, 1);
    // Scope 3 takes the place of scope 2 as the fitted one, while both stay in the bought list.
    player->SetActiveAttachments(*c.rifle, AccessoriesType::Scope, 3);
    EXPECT_EQ(player->GetAttachmentsArray(*c.rifle),
              (SaveMap<AccessoriesType, std::int32_t>{{AccessoriesType::Scope, 3}, {AccessoriesType::Grip, 1}}));
    EXPECT_EQ(*player->PlayerWeapons()[1].BuyedAttachmentsAccessoriess,
              (SaveMap<AccessoriesType, SaveList<std::int32_t>>{{AccessoriesType::Scope, std::vector{2, 3}},
                                                                {AccessoriesType::Grip, std::vector{1}}}));
    EXPECT_EQ(Stored()->PlayerWeapons->at(1), player->PlayerWeapons()[1]);
    // Three purchases at 100 each were paid from 1000, and fitting costs nothing.
    EXPECT_EQ(Stored()->Money, 700);
}

// The rifle is owned but has no attachment maps. The refusal must not create them, so the record
// still equals a freshly owned rifle and the file is unchanged.
TEST_F(PlayerTest, FittingAWeaponWithoutBoughtAttachmentsIsRefused) {
    StartAfterTutorial(0);
    const auto before = Stored();
    engine::LogCapture log;

    player->SetActiveAttachments(*c.rifle, AccessoriesType::Scope, 1);

    EXPECT_FALSE(player->GetAttachmentsArray(*c.rifle).has_value());
    EXPECT_EQ(player->PlayerWeapons()[1], Owned(*c.rifle));
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(log.Contains("no bought attachments"));
}

// The slot is compared with the length of the list: below it replaces, equal to it appends, and
// anything else is refused.
TEST_F(PlayerTest, SelectWeaponInsertsAndReplacesTheSlot) {
    StartAfterTutorial(0);
    const Guid pistol = c.pistol->Guid(), rifle = c.rifle->Guid(), shotgun = c.shotgun->Guid(),
               sniper = c.sniper->Guid();
    // The steps build on each other. Each starts from the list the previous one left, so their
    // order matters.
    const struct {
        const WeaponData* weapon;
        int slot;
        std::vector<Guid> after;
    } steps[] = {
        {c.shotgun.get(), 2, {pistol, rifle, shotgun}}, // the list's length appends
        {c.sniper.get(), 1, {pistol, sniper, shotgun}}, // an occupied slot is replaced
        {c.rifle.get(), 0, {rifle, sniper, shotgun}},
        {c.sniper.get(), 1, {rifle, sniper, shotgun}}, // the same weapon again changes nothing
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.weapon->Name() << " into slot " << step.slot);
        player->SelectWeapon(*step.weapon, step.slot);
        EXPECT_EQ(player->PlayerSelectedWeapons(), step.after);
        // The tutorial is over, so each choice is in the file as soon as the call returns.
        EXPECT_EQ(Stored()->PlayerSelectedWeapons, step.after);
    }
    EXPECT_TRUE(player->IsSelectedWeapons(*c.sniper));
    EXPECT_FALSE(player->IsSelectedWeapons(*c.pistol));

    // A slot beyond the end, or before the start, is refused: nothing moves and nothing is written.
    engine::LogCapture log;
    const auto before = Stored();
    // The list has three entries, so slot 3 would still append, while 4 would leave a gap.
    player->SelectWeapon(*c.pistol, 4);
    player->SelectWeapon(*c.pistol, -1);
    EXPECT_EQ(player->PlayerSelectedWeapons(), (std::vector{rifle, sniper, shotgun}));
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(log.Contains("not selected"));
}

// With no default weapons the list has length 0, so slot 0 counts as an append rather than a
// replacement.
TEST_F(PlayerTest, SelectWeaponAppendsToAnEmptySelection) {
    player->_defaultWeapons.clear();
    player->Init();
    player->SelectWeapon(*c.pistol, 0);
    EXPECT_EQ(player->PlayerSelectedWeapons(), std::vector{c.pistol->Guid()});
}

} // namespace
} // namespace game::test
