// Resolving saved Guids through the containers, and what giving each kind of element does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/Player.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "game/shop/MoneyData.h"

namespace game {
namespace {

// Writes _guid straight into a fresh element, so a test picks its Guid and can make twins on
// purpose. The caller owns the result; the containers are handed raw pointers, so the element has
// to live as long as the test uses them.
template <class T>
std::unique_ptr<T> Make(Guid guid) {
    auto element = std::make_unique<T>();
    element->_guid = guid;
    return element;
}

// One set-up covers the hard cases: twins inside pistols, a weapon shared by two categories, a
// null category and a null weapon slot.
TEST(CatalogueLookup, WeaponsResolveFirstEveryOrFirstPerCategory) {
    auto a = Make<WeaponData>({1, 0, 0, 1});
    auto b = Make<WeaponData>({1, 0, 0, 2});
    auto bAgain = Make<WeaponData>({1, 0, 0, 2}); // an authoring mistake: the same Guid twice
    auto pistols = Make<WeaponDataContainer>({5, 0, 0, 1});
    pistols->_weaponsContainer = {a.get(), b.get(), bAgain.get()};
    auto rifles = Make<WeaponDataContainer>({5, 0, 0, 2});
    rifles->_weaponsContainer = {nullptr, b.get()};
    MasterWeaponContainer master;
    master._weaponsContainer = {pistols.get(), nullptr, rifles.get()};

    // Null categories keep their slot: in {pistols, null, rifles} the rifles stay at index 2.
    EXPECT_EQ(master.GetContainerData(2), rifles.get());
    EXPECT_EQ(pistols->GetWeaponData(1), b.get());
    EXPECT_EQ(master.FindFirst(b->Guid()), b.get());
    EXPECT_EQ(master.FindFirst({9, 9, 9, 9}), nullptr);

    // Matches come in category order and are not merged: b and bAgain from the pistols, then b
    // once more from the rifles.
    std::vector<const WeaponData*> every;
    master.FindAll(b->Guid(), every);
    EXPECT_EQ(every, (std::vector<const WeaponData*>{b.get(), bAgain.get(), b.get()}));

    // The search stops at the first match within a category, so bAgain drops out, while b is still
    // reported once by the pistols and once by the rifles.
    std::vector<const WeaponData*> perCategory;
    master.FindFirstInEachCategory(b->Guid(), perCategory);
    EXPECT_EQ(perCategory, (std::vector<const WeaponData*>{b.get(), b.get()}));

    // Both misses share one vector, so a single check shows that neither call appended anything,
    // not even a null.
    std::vector<const WeaponData*> none;
    master.FindAll({9, 9, 9, 9}, none);
    master.FindFirstInEachCategory({9, 9, 9, 9}, none);
    EXPECT_TRUE(none.empty());
}

// Twins have equal Guids but are separate objects, so comparing pointers shows which one was
// found.
TEST(CatalogueLookup, GrenadeAndAidPackTypesResolveToTheEarlierOfTwins) {
    auto first = Make<GrenadesData>({2, 0, 0, 1});
    auto twin = Make<GrenadesData>({2, 0, 0, 1});
    GrenadesDataContainer grenades;
    grenades._data = {nullptr, first.get(), twin.get()};
    EXPECT_EQ(grenades.Find({2, 0, 0, 1}), first.get());
    EXPECT_EQ(grenades.Find({2, 0, 0, 2}), nullptr);

    auto small = Make<AIDPackData>({3, 0, 0, 1});
    auto smallTwin = Make<AIDPackData>({3, 0, 0, 1});
    AIDPackDataContainer aidPacks;
    aidPacks._data = {small.get(), smallTwin.get()};
    EXPECT_EQ(aidPacks.Find({3, 0, 0, 1}), small.get());
    // A default Guid finds nothing even though the list has entries.
    EXPECT_EQ(aidPacks.Find({}), nullptr);
}

// Hears Player::MoneyChange for a test; the static event skips it once its world is gone.
struct MoneyListener : engine::Component {
    // Kept in the order raised, so a test can check how many events came as well as their values.
    std::vector<std::int32_t> totals;
    void OnMoneyChange(std::int32_t total) { totals.push_back(total); }
};

// Members are initialised before the constructor body runs, and the world is declared first: it is
// there when the body creates the profile object, and the elements whose pointers the player takes
// exist by then too.
class GivingTest : public ::testing::Test {
protected:
    GivingTest() {
        player = engine::GameObject::Create("Profile")->AddComponent<Player>();
        // The baseline for the counts below: one pistol, one grenade and one aid pack.
        player->_defaultWeapons = {pistol.get()};
        player->_defaultGrenadeType = frag.get();
        player->_defaultGrenadeCount = 1;
        player->_defaultAidPack = bandage.get();
        player->_defaultAidPackCount = 1;
        listener = player->gameObject()->AddComponent<MoneyListener>();
        // Hooked up before a test calls Init, so an event raised by Init would be recorded too.
        Player::MoneyChange.Add(listener, &MoneyListener::OnMoneyChange);
    }
    bool FileWritten() const { return std::filesystem::exists(w.dataDir() + "/AllPlayerData.sdf"); }
    // Loads anew on each call, so a test compares what was saved, not the player's live state.
    std::optional<PlayerInventory> Stored() const { return SaveSystem<PlayerInventory>::Load("AllPlayerData"); }

    engine::testing::HeadlessWorld w;
    std::unique_ptr<WeaponData> pistol = Make<WeaponData>({1, 0, 0, 1});
    std::unique_ptr<WeaponData> rifle = Make<WeaponData>({1, 0, 0, 2});
    std::unique_ptr<GrenadesData> frag = Make<GrenadesData>({2, 0, 0, 1});
    std::unique_ptr<AIDPackData> bandage = Make<AIDPackData>({3, 0, 0, 1});
    std::unique_ptr<MoneyData> money = Make<MoneyData>({4, 0, 0, 1});
    Player* player = nullptr;
    MoneyListener* listener = nullptr;
    const std::vector<std::int32_t>& moneyEvents() const { return listener->totals; }
};

TEST_F(GivingTest, AWeaponGivenByCountAddsNothing) {
    player->Init();
    const ShopElement& element = *rifle;
    element.Add(3);
    // Still the default pistol alone: giving three rifles added none.
    EXPECT_EQ(player->PlayerWeapons().size(), 1u);
    EXPECT_TRUE(moneyEvents().empty());
    // Init has run by now as well, so this also shows that Init writes no file here.
    EXPECT_FALSE(FileWritten());
}

TEST_F(GivingTest, MoneyGivenRaisesTheNewTotalAndSavesEvenForZero) {
    player->Init();
    const ShopElement& element = *money;
    element.Add(0);
    EXPECT_EQ(moneyEvents(), std::vector<std::int32_t>{0});
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Money, 0);

    element.Add(250);
    // The event carries the total after the gift: 0, then 0 + 250 = 250.
    EXPECT_EQ(moneyEvents(), (std::vector<std::int32_t>{0, 250}));
    EXPECT_EQ(Stored()->Money, 250);
}

TEST_F(GivingTest, GrenadesAndAidPacksGivenAreAddedAndSaved) {
    player->Init();
    static_cast<const ShopElement&>(*frag).Add(2);
    // The default grenade counts too: 1 + 2 = 3, saved under the grenade type's Guid.
    EXPECT_EQ(player->PlayerAmmunition()->GrenadeCount(), 3);
    EXPECT_EQ(Stored()->AmmunitionData.Grenades, (SaveMap<Guid, std::int32_t>{{frag->Guid(), 3}}));

    static_cast<const ShopElement&>(*bandage).Add(4);
    EXPECT_EQ(player->PlayerAmmunition()->AIDPackCount(), 5);
    EXPECT_EQ(Stored()->AmmunitionData.AIDsPacks, (SaveMap<Guid, std::int32_t>{{bandage->Guid(), 5}}));
}

// The fixture's player exists, but Init is left out, so each of the three gifts is refused with
// one log line of its own.
TEST_F(GivingTest, WithoutAProfileNothingIsGivenAndItIsLogged) {
    engine::LogCapture log;
    money->Add(10);
    frag->Add(1);
    bandage->Add(1);
    EXPECT_TRUE(moneyEvents().empty());
    EXPECT_FALSE(FileWritten());
    EXPECT_EQ(log.Lines().size(), 3u);
}

} // namespace
} // namespace game
