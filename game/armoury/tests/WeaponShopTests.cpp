// The weapon shop: categories built once, browsing round a category, buying and choosing the
// carried slots, the buttons each answer leaves, and the turning display.
#include "game/armoury/tests/ShopFixture.h"

namespace game::test {
namespace {

// Groups the three action buttons so that one comparison checks them together: a test cannot pass
// with the expected button shown while another is shown beside it.
struct ButtonsShown {
    bool buy, select, modify;
    bool operator==(const ButtonsShown&) const = default;
};
// GoogleTest finds this operator by argument-dependent lookup and uses it to print both sides of a
// failed comparison by button name.
std::ostream& operator<<(std::ostream& os, const ButtonsShown& b) {
    return os << "{buy " << b.buy << ", select " << b.select << ", modify " << b.modify << "}";
}

class WeaponShopTest : public ShopTest {
protected:
    ButtonsShown Buttons() const { return {Shown(buy), Shown(select), Shown(modifyButton)}; }
    int Children(int socket) const { return sockets[static_cast<size_t>(socket)]->transform()->childCount(); }
    // Collects the index of each active item, not just the first, so a result of {0} proves both
    // that item 0 is visible and that the others are hidden.
    std::vector<int> ShownItems() const {
        std::vector<int> shown;
        for (size_t i = 0; i < browser->CurrentItems().size(); ++i)
            if (browser->CurrentItems()[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
};

TEST_F(WeaponShopTest, OpeningShowsTheBrowsingPanelWithNothingToStepThrough) {
    Open();
    EXPECT_TRUE(Shown(weaponPanel));
    EXPECT_TRUE(Shown(goLevels));
    for (engine::Button* b : {next, previous, buy, modifyButton}) EXPECT_FALSE(Shown(b)) << b->gameObject()->name();
    EXPECT_EQ(counter->text, "");
    Click(next); // no category open yet
    EXPECT_EQ(browser->SelectedWeapon(), nullptr);
    EXPECT_EQ(counter->text, "");
}

TEST_F(WeaponShopTest, CategoriesAreBuiltOnceAndReopenOnTheirFirstWeapon) {
    Open();
    Click(rifleButton->GetComponent<engine::Button>());
    EXPECT_EQ(Children(1), 3);
    EXPECT_TRUE(rifleButton->_isCalled);
    // Leaves the rifles on index 1, so the later check for index 0 proves that reopening goes back
    // to the first weapon rather than keeping the old position.
    Click(next);
    EXPECT_EQ(browser->CurrentElement(), 1);

    Click(pistolButton->GetComponent<engine::Button>());
    EXPECT_FALSE(sockets[1]->activeSelf());
    EXPECT_TRUE(sockets[0]->activeSelf());
    EXPECT_EQ(pistolButton->GetComponent<engine::Image>()->sprite, categoryActive.get());
    EXPECT_EQ(rifleButton->GetComponent<engine::Image>()->sprite, categoryDefault.get());

    Click(rifleButton->GetComponent<engine::Button>());
    // The children are counted under the category's own socket, so rifles built again on the
    // second click would raise the count above 3.
    EXPECT_EQ(Children(1), 3) << "nothing is built the second time";
    EXPECT_EQ(Children(0), 1);
    EXPECT_EQ(browser->CurrentElement(), 0);
    EXPECT_EQ(browser->SelectedWeapon(), rifles.GetWeaponData(0));
    EXPECT_EQ(ShownItems(), std::vector<int>{0});
    EXPECT_EQ(counter->text, "1/3");
    EXPECT_TRUE(Shown(next));
    EXPECT_TRUE(Shown(previous));
}

// The cases share one open shop. Clicking the category button puts the index back to 0, so each
// list of deltas counts from the first weapon whatever the case before it did. For example, {-1,
// +1, +1} over three rifles goes 0, 2, 0, 1 and ends on "2/3".
TEST_F(WeaponShopTest, StepsWrapRoundAtBothEnds) {
    struct Case {
        const char* name;
        bool pistols;
        std::vector<int> deltas;
        int index;
        const char* counterText;
    };
    const Case cases[] = {
        {"forward", false, {+1}, 1, "2/3"},
        {"forward past the last", false, {+1, +1, +1}, 0, "1/3"},
        {"back from the first", false, {-1}, 2, "3/3"},
        {"back and forth", false, {-1, +1, +1}, 1, "2/3"},
        {"one weapon forward", true, {+1}, 0, "1/1"},
        {"one weapon back", true, {-1, -1}, 0, "1/1"},
    };
    Open();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Click((t.pistols ? pistolButton : rifleButton)->GetComponent<engine::Button>());
        // Only the sign of a delta matters: each entry is one click, so three steps forward are
        // written as three entries.
        for (int d : t.deltas) Click(d > 0 ? next : previous);
        const WeaponDataContainer& c = t.pistols ? pistols : rifles;
        EXPECT_EQ(browser->CurrentElement(), t.index);
        EXPECT_EQ(browser->SelectedWeapon(), c.GetWeaponData(t.index));
        EXPECT_EQ(ShownItems(), std::vector<int>{t.index});
        EXPECT_EQ(counter->text, t.counterText);
    }
}

// Follows one weapon from buy to select to modify. The 1000 in the profile covers the first rifle
// at 900 but not the second at 2400, so the same balance serves both the refused and the accepted
// purchase and ends at 100.
TEST_F(WeaponShopTest, ButtonsFollowBuyingAndSelecting) {
    profile->AddMoney(1000);
    Open();
    Click(rifleButton->GetComponent<engine::Button>());
    EXPECT_EQ(Buttons(), (ButtonsShown{true, false, false}));
    EXPECT_EQ(buyLabel->text, "900$");

    Click(next); // 2400: more than there is
    EXPECT_EQ(buyLabel->text, "2400$");
    Click(buy);
    EXPECT_EQ(Buttons(), (ButtonsShown{true, false, false})) << "a refused purchase changes nothing";
    EXPECT_EQ(profile->Money(), 1000);

    Click(previous);
    Click(buy);
    EXPECT_EQ(profile->Money(), 100);
    EXPECT_EQ(Buttons(), (ButtonsShown{false, true, false}));
    // Buying only makes the rifle owned. It is carried after this separate click, which is why
    // select gives way to modify here and not at the purchase.
    Click(select);
    EXPECT_EQ(Buttons(), (ButtonsShown{false, false, true}));
    // The list is ordered by slot: the pistol the profile started with stays at 0 and the rifle
    // goes in at 1.
    EXPECT_EQ(profile->PlayerSelectedWeapons(),
              (std::vector<Guid>{pistols.GetWeaponData(0)->Guid(), rifles.GetWeaponData(0)->Guid()}));

    // A second owned rifle that is not carried offers select; the carried one offers modify.
    profile->AddWeapon(*rifles.GetWeaponData(2));
    Click(pistolButton->GetComponent<engine::Button>());
    EXPECT_EQ(Buttons(), (ButtonsShown{false, false, true})) << "the default pistol is carried";
    Click(rifleButton->GetComponent<engine::Button>());
    EXPECT_EQ(Buttons(), (ButtonsShown{false, false, true}));
    // Reopening the category put the index at 0, so one step back wraps to index 2, the rifle just
    // added to the profile.
    Click(previous);
    EXPECT_EQ(browser->SelectedWeapon(), rifles.GetWeaponData(2));
    EXPECT_EQ(Buttons(), (ButtonsShown{false, true, false}));
}

TEST_F(WeaponShopTest, PistolsAndOtherWeaponsKeepTheirOwnSlots) {
    // Added before the shop opens, because a category is built only once and a pistol added after
    // that would not appear in it.
    pistols._weaponsContainer.push_back(MakeWeapon("PistolB", {1, 1, 1, 2}, 500, {}));
    for (const WeaponData* w : {pistols.GetWeaponData(1), rifles.GetWeaponData(0), rifles.GetWeaponData(1)})
        profile->AddWeapon(*w);
    // Fills slot 1 beforehand, so the first case tests replacing a rifle rather than filling an
    // empty slot.
    profile->SelectWeapon(*rifles.GetWeaponData(0), 1);
    Open();
    const Guid pistolA = pistols.GetWeaponData(0)->Guid(), pistolB = pistols.GetWeaponData(1)->Guid();
    const Guid rifleA = rifles.GetWeaponData(0)->Guid(), rifleB = rifles.GetWeaponData(1)->Guid();
    struct Case {
        const char* name;
        SelectCategory* category;
        int steps;
        std::vector<Guid> carried;
    };
    // The order of the cases matters, since each starts from what the one before left carried.
    // Rifle B, chosen in the first case, is still expected in slot 1 after the pistol changes in
    // the second.
    const Case cases[] = {
        {"a rifle replaces the rifle in slot 1", rifleButton, 1, {pistolA, rifleB}},
        {"a pistol replaces the pistol in slot 0", pistolButton, 1, {pistolB, rifleB}},
        {"the first rifle back into slot 1", rifleButton, 0, {pistolB, rifleA}},
        {"the first pistol back into slot 0", pistolButton, 0, {pistolA, rifleA}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Click(t.category->GetComponent<engine::Button>());
        for (int i = 0; i < t.steps; ++i) Click(next);
        // At this point the target is owned but not carried, so select must be on offer. The test
        // stops here if it is not, as the later cases build on this selection.
        ASSERT_TRUE(Shown(select));
        Click(select);
        EXPECT_EQ(profile->PlayerSelectedWeapons(), t.carried);
        EXPECT_TRUE(Shown(modifyButton));
    }
}

TEST_F(WeaponShopTest, AnOwnedWeaponIsShownWithItsFittedAttachments) {
    profile->AddMoney(1000);
    profile->AddWeapon(*rifles.GetWeaponData(0));
    // Paying for a scope and fitting it are separate calls, and the 3 passed to both is the index
    // later looked up in the displayed weapon's scopeArray.
    ASSERT_TRUE(profile->SpendMoney(*rifles.GetWeaponData(0), 100, AccessoriesType::Scope, 3));
    profile->SetActiveAttachments(*rifles.GetWeaponData(0), AccessoriesType::Scope, 3);
    Open();
    Click(rifleButton->GetComponent<engine::Button>());
    ASSERT_NE(Displayed(), nullptr);
    EXPECT_EQ(Displayed()->GetEquippedScope(), Displayed()->scopeArray[3].get());
    Click(next); // not owned: the template's own choice stays
    EXPECT_EQ(Displayed()->GetEquippedScope(), Displayed()->GetEquippedScopeDefault());
}

TEST_F(WeaponShopTest, TheTurnedSocketIsPutBackWhenAnotherCategoryIsChosen) {
    Open();
    engine::Transform* rifleSocket = sockets[1]->transform();
    // Starts from a yaw of 30 rather than 0, so a socket merely reset to no rotation would fail
    // the check against the saved one.
    rifleSocket->SetEulerAngles({0, 30, 0});
    const engine::Quaternion before = rifleSocket->rotation();
    Click(rifleButton->GetComponent<engine::Button>());
    EXPECT_EQ(view->CurrentObject(), rifleSocket);
    struct Look {
        float x, y;
        float yawChange;
    };
    view->RotationSpeed = 10;
    // The yaw change is minus x times RotationSpeed, with x held to -1..1: 0.5 gives -5, while 3
    // gives -10 and not -30. The y of 7 must not tilt the socket. The four looks add up to +5, so
    // the socket stands at 35 when the category changes and there is a real turn to undo.
    for (const Look& l : {Look{0.5f, 0, -5}, Look{3, 7, -10}, Look{-1, 0, 10}, Look{-9, 0, 10}}) {
        SCOPED_TRACE(l.x);
        const float yaw = rifleSocket->eulerAngles().y;
        view->OnLook({l.x, l.y});
        EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, rifleSocket->eulerAngles().y), l.yawChange, 1e-3f);
        EXPECT_NEAR(rifleSocket->eulerAngles().x, 0, 1e-3f);
    }

    Click(pistolButton->GetComponent<engine::Button>());
    EXPECT_NEAR(engine::Quaternion::Angle(rifleSocket->rotation(), before), 0, 1e-3f);
    view->OnLook({1, 0});
    EXPECT_NEAR(engine::Quaternion::Angle(rifleSocket->rotation(), before), 0, 1e-3f) << "only the open socket turns";
}

} // namespace
} // namespace game::test
