// The workshop: one attachment list at a time on the weapon shown in the shop, what each index offers
// (fitted, fit, buy at its price), purchases through the profile and the way back to the shop.
#include "game/armoury/tests/ShopFixture.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"

namespace game::test {
namespace {

// What the workshop offers for the index on show, as read from the screen. None stands for no
// offer and also for a mix of widgets that should not appear together.
enum class Offer { Fitted, Fit, Buy, None };
// Turns an offer into a word, so that a failed comparison prints "buy" or "fit" instead of a
// number.
const char* Name(Offer o) {
    switch (o) {
    case Offer::Fitted: return "fitted";
    case Offer::Fit: return "fit";
    case Offer::Buy: return "buy";
    default: return "none";
    }
}

// Adds the route into the workshop to ShopTest and reads back its two visible results, the offer
// and the scopes on the weapon.
class WeaponModifyTest : public ShopTest {
protected:
    // The rifle with four scopes, owned and carried, opened in the workshop.
    void OpenWorkshop(int money) {
        // The profile is complete before the screen wakes, and the category is clicked before
        // Modify, because the workshop works on the weapon the shop has on show.
        profile->AddMoney(money);
        profile->AddWeapon(Rifle());
        profile->SelectWeapon(Rifle(), 1);
        Open();
        Click(rifleButton->GetComponent<engine::Button>());
        // A failed assertion leaves this helper but not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(Shown(modifyButton));
        Click(modifyButton);
    }
    const WeaponData& Rifle() const { return *rifles.GetWeaponData(0); }
    // Each offer requires its own widget to be shown and the other two hidden. If Buy and Select
    // were both visible, the result would be None and the test would fail.
    Offer Offered() const {
        const bool b = Shown(buy), s = Shown(select), f = Shown(fitted);
        if (f && !b && !s) return Offer::Fitted;
        if (s && !b && !f) return Offer::Fit;
        if (b && !s && !f) return Offer::Buy;
        return Offer::None;
    }
    // The test:: prefix is needed because the fixture's own Shown functions hide the template of
    // that name.
    std::vector<int> ShownScopes() const { return test::Shown(Displayed()->scopeArray); }
};

TEST_F(WeaponModifyTest, TheModifyButtonHandsTheShownWeaponToTheWorkshop) {
    OpenWorkshop(0);
    EXPECT_FALSE(Shown(weaponPanel));
    EXPECT_FALSE(Shown(goLevels));
    EXPECT_TRUE(Shown(attachmentsPanel));
    EXPECT_TRUE(Shown(goShop));
    for (engine::Button* b : {next, previous, buy, select, modifyButton})
        EXPECT_FALSE(Shown(b)) << b->gameObject()->name();
    EXPECT_EQ(counter->text, "");
    // Next is hidden at this point, but Click fires its event anyway. With no list open the
    // workshop must ignore it and leave the scope at index 0.
    Click(next); // no tab chosen yet
    EXPECT_FALSE(modify->ListOpen());
    EXPECT_EQ(ShownScopes(), std::vector<int>{0}) << "nothing fitted yet: the first of each list";
}

TEST_F(WeaponModifyTest, EachIndexOffersWhatTheProfileAllows) {
    OpenWorkshop(1000);
    // The price is passed as 0, so these two purchases are recorded while the 1000 stays
    // untouched.
    ASSERT_TRUE(profile->SpendMoney(Rifle(), 0, AccessoriesType::Scope, 1)); // bought, not fitted
    ASSERT_TRUE(profile->SpendMoney(Rifle(), 0, AccessoriesType::Scope, 2));
    profile->SetActiveAttachments(Rifle(), AccessoriesType::Scope, 2);
    // The profile was changed without the workshop's part in it. Leaving and coming back makes it
    // read the new state, so the tab can open on scope 2.
    Click(back);
    Click(modifyButton);
    modify->ScopeChange();
    EXPECT_EQ(modify->CurrentElement(), 2) << "the tab opens on the fitted scope";
    EXPECT_EQ(modify->_scopes->sprite, tabActive.get());
    EXPECT_EQ(modify->_grips->sprite, tabDefault.get());
    struct Case {
        engine::Button* step;
        int index;
        Offer offer;
        const char* price;
    };
    // A walk through four scopes starting at the fitted index 2. Next from 3 wraps to 0 and
    // previous from 0 wraps to 3. Index 0 is free, 1 is bought, and 3 costs 100 * 3 = 300.
    const Case cases[] = {
        {nullptr, 2, Offer::Fitted, ""}, {next, 3, Offer::Buy, "300$"}, {next, 0, Offer::Fit, ""},
        {next, 1, Offer::Fit, ""},       {previous, 0, Offer::Fit, ""}, {previous, 3, Offer::Buy, "300$"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.index);
        // The first row has no button: it checks the state in which the tab opened.
        if (t.step) Click(t.step);
        EXPECT_EQ(modify->CurrentElement(), t.index);
        EXPECT_STREQ(Name(Offered()), Name(t.offer));
        EXPECT_EQ(ShownScopes(), std::vector<int>{t.index});
        if (t.offer == Offer::Buy) {
            EXPECT_EQ(workshopPrice->text, t.price);
        }
    }
}

TEST_F(WeaponModifyTest, BuyingFitsAtOnceAndIsRecordedInTheProfile) {
    OpenWorkshop(1000);
    modify->ScopeChange();
    // Index 0 counts as fitted although the profile has no entry for it, so the absence of a
    // record must be read as index 0.
    EXPECT_EQ(Offered(), Offer::Fitted) << "index 0 is fitted while nothing is recorded";
    Click(next);
    Click(next);
    Click(next);
    ASSERT_EQ(modify->CurrentElement(), 3);
    Click(buy);
    // Scope 3 costs 300, which leaves 700 of the 1000. The purchase also fits the scope, with no
    // press of Select.
    EXPECT_EQ(profile->Money(), 700);
    EXPECT_EQ(Offered(), Offer::Fitted);
    EXPECT_TRUE(profile->DoPlayerHaveThisModifications(Rifle(), AccessoriesType::Scope, 3));
    EXPECT_EQ(profile->GetActiveModifiactions(Rifle(), AccessoriesType::Scope), 3);
    // Wraps from 3 to 0. Since scope 3 is now the fitted one, index 0 turns from fitted into
    // something that can be fitted for free.
    Click(next); // index 0: free, no longer fitted
    EXPECT_EQ(Offered(), Offer::Fit);
    Click(previous);
    EXPECT_EQ(Offered(), Offer::Fitted);

    // Fitting the free index and then the bought one again goes through the profile each time.
    Click(next);
    Click(select);
    EXPECT_EQ(profile->GetActiveModifiactions(Rifle(), AccessoriesType::Scope), 0);
    EXPECT_EQ(Offered(), Offer::Fitted);
    // Reads the save instead of the profile in memory, so the test also proves that the choices
    // were stored.
    const auto stored = SaveSystem<PlayerInventory>::Load("AllPlayerData");
    ASSERT_TRUE(stored && stored->PlayerWeapons);
    // The rifle was added after the default pistol, so its record is the last one.
    const PlayerWeaponData& record = stored->PlayerWeapons->back();
    ASSERT_TRUE(record.ActiveAttachmentsIndex && record.BuyedAttachmentsAccessoriess);
    EXPECT_EQ(*record.ActiveAttachmentsIndex->Find(AccessoriesType::Scope), 0);
    // Just the paid scope is listed as bought. Fitting the free index 0 changes the active index
    // and adds no purchase.
    EXPECT_EQ(*record.BuyedAttachmentsAccessoriess->Find(AccessoriesType::Scope), (std::vector<std::int32_t>{3}));
}

TEST_F(WeaponModifyTest, APurchaseWithoutMoneyIsRefusedWithAMessage) {
    engine::GameObject* frame = engine::GameObject::Create("MessageFrame");
    auto* label = engine::GameObject::Create("Text", frame->transform())->AddComponent<engine::Text>();
    auto* presenter = engine::GameObject::Create("Messages")->AddComponent<FailedMessagesPresenter>();
    presenter->_text = label->gameObject()->AddComponent<LocalizationText>();
    presenter->_messageFrame = frame;
    // One step lets the presenter wake and start before a message can arrive.
    w.Step();
    OpenWorkshop(150);
    modify->GripChange();
    Click(next);
    ASSERT_EQ(Offered(), Offer::Buy);
    EXPECT_EQ(workshopPrice->text, "100$");
    // Drops the money from 150 to 50 after the offer was drawn, so Buy is still visible for a grip
    // costing 100. The refusal must come from the check made at the click, not from hiding the
    // button.
    profile->AddMoney(-100);
    Click(buy);
    EXPECT_EQ(profile->Money(), 50);
    EXPECT_EQ(Offered(), Offer::Buy);
    EXPECT_FALSE(profile->DoPlayerHaveThisModifications(Rifle(), AccessoriesType::Grip, 1));
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(label->text, LocalizationManager::GetText("FailedMessage.NotEnoughMoney"));
    // Rules out that the comparison above passes because both texts are empty.
    EXPECT_NE(label->text, "");
}

TEST_F(WeaponModifyTest, TabsKeepWhatTheyShowedAndLeavingRestoresTheFittedAttachments) {
    OpenWorkshop(1000);
    modify->MuzzleChange();
    Click(next); // muzzle 1 shown, not bought
    modify->ScopeChange();
    Click(next);
    Click(next); // scope 2 shown, not bought
    // Both previews are on the weapon at once. Changing tab must not reset the muzzle, though it
    // was neither bought nor fitted.
    EXPECT_EQ(test::Shown(Displayed()->muzzleArray), std::vector<int>{1}) << "another tab does not undo it";
    modify->MuzzleChange();
    // The tab comes back on the previewed index 1, not on the fitted index 0.
    EXPECT_EQ(modify->CurrentElement(), 1);

    Click(back);
    // Nothing was bought, so leaving takes both previews back to the fitted first items.
    EXPECT_EQ(ShownScopes(), std::vector<int>{0});
    EXPECT_EQ(test::Shown(Displayed()->muzzleArray), std::vector<int>{0});
    EXPECT_FALSE(Shown(attachmentsPanel));
    EXPECT_TRUE(Shown(weaponPanel));
    EXPECT_TRUE(Shown(modifyButton));
    EXPECT_TRUE(Shown(next));
    EXPECT_EQ(modify->_scopes->sprite, tabDefault.get());
    // The shop has its buttons back: next steps the shop, not the workshop.
    Click(next);
    // Had the workshop kept the shared button, the shop would still be at 0. The counter is
    // one-based, so index 1 of three rifles reads "2/3".
    EXPECT_EQ(browser->CurrentElement(), 1);
    EXPECT_EQ(counter->text, "2/3");
}

TEST_F(WeaponModifyTest, ASingleItemListStaysOnIndexZero) {
    // The pistol is the profile's default weapon, so it is already owned and can be opened in the
    // workshop without a purchase.
    profile->AddMoney(1000);
    Open();
    Click(pistolButton->GetComponent<engine::Button>());
    Click(modifyButton);
    struct Case {
        const char* name;
        void (WeaponModify::*tab)();
        Offer offer;
    };
    // The pistol's single scope is index 0 and stays fitted. Its empty grip list has nothing to
    // offer, so None is expected there.
    for (const Case& t : {Case{"one scope", &WeaponModify::ScopeChange, Offer::Fitted},
                          Case{"no grips", &WeaponModify::GripChange, Offer::None}}) {
        SCOPED_TRACE(t.name);
        (modify->*t.tab)();
        Click(next);
        Click(previous);
        // With one item both steps wrap back to 0, and with none the index must also stay at 0 and
        // not become -1.
        EXPECT_EQ(modify->CurrentElement(), 0);
        EXPECT_STREQ(Name(Offered()), Name(t.offer));
    }
}

} // namespace
} // namespace game::test
