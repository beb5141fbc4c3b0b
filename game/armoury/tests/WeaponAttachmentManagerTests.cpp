// Which attachment of each kind a weapon shows and reports, from the profile's map of fitted indexes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/armoury/tests/ArmouryWeapon.h"

namespace game::test {
namespace {

using Map = SaveDictionary<AccessoriesType, std::int32_t>;

// One row: the weapon to build, the map to apply and the index expected in use for each kind. The
// built-in sight is present in every row, which the check for scope -1 relies on.
struct MapCase {
    const char* name;
    AttachmentCounts counts;
    Map map;
    int scope; // index in use, -1 for the built-in sight
    // A kind the map leaves out is expected at index 0 when its list has items. An index outside
    // the list gives -1, as with laser -1 or grip 1 on a weapon without grips.
    int muzzle, laser, grip;
};

// -1: nothing in use and nothing shown.
const MapCase kMapCases[] = {
    {"absent map", {}, std::nullopt, 0, 0, 0, 0},
    {"empty map", {}, Map{SaveMap<AccessoriesType, std::int32_t>{}}, 0, 0, 0, 0},
    {"every kind chosen",
     {},
     Map{{{AccessoriesType::Scope, 1},
          {AccessoriesType::Muzzle, 1},
          {AccessoriesType::Laser, 1},
          {AccessoriesType::Grip, 1}}},
     1,
     1,
     1,
     1},
    {"scope 2 of two scopes", {}, Map{{{AccessoriesType::Scope, 2}}}, -1, 0, 0, 0},
    {"negative index", {}, Map{{{AccessoriesType::Laser, -1}}}, 0, 0, -1, 0},
    {"kind missing from the map", {}, Map{{{AccessoriesType::Grip, 1}}}, 0, 0, 0, 1},
    {"unknown kind ignored", {}, Map{{{static_cast<AccessoriesType>(7), 1}}}, 0, 0, 0, 0},
    {"empty grip list", {.grips = 0}, Map{{{AccessoriesType::Grip, 1}}}, 0, 0, 0, -1},
    {"no scopes at all", {.scopes = 0}, Map{{{AccessoriesType::Scope, 0}}}, -1, 0, 0, 0},
};

// Checks two things that could drift apart: the pointer the manager reports and the objects that
// are active. Comparing the whole list of shown indexes also proves that the other items are
// hidden. A negative expectation means a null pointer and an empty list.
template <class T>
void ExpectInUse(const char* kind, const std::vector<engine::Ref<T>>& list, const T* inUse, int expected) {
    SCOPED_TRACE(kind);
    if (expected < 0) {
        EXPECT_EQ(inUse, nullptr);
        EXPECT_EQ(Shown(list), std::vector<int>{});
    } else {
        EXPECT_EQ(inUse, list[static_cast<size_t>(expected)].get());
        EXPECT_EQ(Shown(list), std::vector<int>{expected});
    }
}

TEST(WeaponAttachmentManagerTest, SetAttachmentsShowsAndReportsTheMapsChoice) {
    engine::testing::HeadlessWorld w;
    for (const MapCase& t : kMapCases) {
        SCOPED_TRACE(t.name);
        AttachmentSprites sprites;
        // A new weapon and new sprites for each row, so nothing carries over between rows. The
        // null parent makes the weapon a root object.
        WeaponAttachmentManager* m = BuildWeapon(nullptr, t.counts, sprites);
        // A choice made before must not survive into the new one.
        m->scopeIndex = m->muzzleIndex = m->laserIndex = m->gripIndex = 1;
        // Init applies the indexes set above, so item 1 is in use before the map arrives. A row
        // without a given kind, such as the absent map, passes only if SetAttachments takes that
        // kind back to 0.
        m->Init();

        m->SetAttachments(t.map);

        // Scopes need a branch of their own: with no listed scope in use the manager reports the
        // built-in sight instead of null, and that sight must be visible.
        if (t.scope < 0) {
            EXPECT_EQ(m->GetEquippedScope(), m->GetEquippedScopeDefault());
            EXPECT_EQ(Shown(m->scopeArray), std::vector<int>{});
            EXPECT_TRUE(m->GetEquippedScopeDefault()->gameObject()->activeSelf());
        } else {
            ExpectInUse("scope", m->scopeArray, m->GetEquippedScope(), t.scope);
        }
        ExpectInUse("muzzle", m->muzzleArray, m->GetEquippedMuzzle(), t.muzzle);
        ExpectInUse("laser", m->laserArray, m->GetEquippedLaser(), t.laser);
        ExpectInUse("grip", m->gripArray, m->GetEquippedGrip(), t.grip);
        // The maps have no entry for magazines, and these weapons carry one, so item 0 is expected
        // throughout.
        EXPECT_EQ(m->GetEquippedMagazine(), m->magazineArray[0].get());
        engine::Destroy(m->gameObject());
    }
}

TEST(WeaponAttachmentManagerTest, TheMagazineKeepsItsIndexAndTheSightFollowsItsShowFlag) {
    engine::testing::HeadlessWorld w;
    AttachmentSprites sprites;
    WeaponAttachmentManager* m = BuildWeapon(nullptr, {.magazines = 2}, sprites);
    // Both fields are changed after BuildWeapon has run Init, so they take effect with the
    // SetAttachments call below.
    m->magazineIndex = 1;
    m->scopeDefaultShow = false;

    // Scope 5 is past the two in the list, which brings in the built-in sight. With its show flag
    // off it is still the scope in use, but its object must be inactive.
    m->SetAttachments(Map{{{AccessoriesType::Scope, 5}}});

    EXPECT_EQ(m->magazineIndex, 1);
    EXPECT_EQ(m->GetEquippedMagazine(), m->magazineArray[1].get());
    EXPECT_EQ(Shown(m->magazineArray), std::vector<int>{1});
    EXPECT_EQ(m->GetEquippedScope(), m->GetEquippedScopeDefault());
    EXPECT_FALSE(m->GetEquippedScopeDefault()->gameObject()->activeSelf());
    // The weapon fires and reloads with the magazine in use.
    m->magazineArray[1].get()->gameObject()->GetComponent<kits::rig::Magazine>()->ammunitionTotal = 45;
    // Item 0 still holds 30 rounds, so the answer 45 proves that the weapon asks the magazine at
    // index 1, and that it reads the value at the time of the call.
    EXPECT_EQ(m->GetComponent<kits::rig::Weapon>()->GetAmmunitionTotal(), 45);
}

TEST(WeaponAttachmentManagerTest, RandomKindsPickOneItemOfTheirListEvenWithAMap) {
    engine::testing::HeadlessWorld w;
    AttachmentSprites sprites;
    WeaponAttachmentManager* m = BuildWeapon(nullptr, {.scopes = 3, .muzzles = 3}, sprites);
    m->muzzleIndexRandom = true;
    m->scopeIndexRandom = true;
    // The first index is the lower end of the draw. With three scopes the result may be -1, 0, 1
    // or 2.
    m->scopeIndexFirst = -1; // may land on "no scope"
    bool sawNoScope = false;
    std::vector<bool> sawMuzzle(3);
    // With even draws, missing one of three muzzles in 200 rounds has a chance of (2/3)^200, far
    // below 1e-30, so the checks after the loop do not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        // The map asks for muzzle 0 in each round. Seeing all three muzzles by the end shows that
        // the random flag wins over the map.
        m->SetAttachments(Map{{{AccessoriesType::Muzzle, 0}}});
        ASSERT_GE(m->muzzleIndex, 0);
        ASSERT_LT(m->muzzleIndex, 3);
        // The two assertions above guard this index: they end the test before a value outside 0 to
        // 2 could reach the vector.
        sawMuzzle[static_cast<size_t>(m->muzzleIndex)] = true;
        EXPECT_EQ(Shown(m->muzzleArray), std::vector<int>{m->muzzleIndex});
        ASSERT_GE(m->scopeIndex, -1);
        ASSERT_LT(m->scopeIndex, 3);
        if (m->scopeIndex < 0) {
            sawNoScope = true;
            EXPECT_EQ(m->GetEquippedScope(), m->GetEquippedScopeDefault());
        }
    }
    EXPECT_TRUE(sawNoScope);
    EXPECT_EQ(sawMuzzle, (std::vector<bool>{true, true, true}));
}

TEST(WeaponAttachmentManagerTest, CollectingFindsHiddenAttachmentsInHierarchyOrder) {
    engine::testing::HeadlessWorld w;
    AttachmentSprites sprites;
    WeaponAttachmentManager* m = BuildWeapon(nullptr, {.scopes = 2, .grips = 3}, sprites);
    // Copies taken before the lists are cleared; they hold the order in which BuildWeapon created
    // the items and serve as the expected result.
    const std::vector<engine::Ref<kits::rig::ScopeBehaviour>> scopes = m->scopeArray;
    const std::vector<engine::Ref<kits::rig::GripBehaviour>> grips = m->gripArray;
    // A grip nested deeper, under the last grip, comes right after it.
    auto* nested = engine::GameObject::Create("RailGrip", grips.back()->transform())->AddComponent<kits::rig::Grip>();
    // Scopes and grips must come back from the hierarchy alone. The muzzle and laser lists stay
    // filled on purpose: they must still have 2 items afterwards, not 4, so collecting replaces a
    // list and does not append to it.
    m->magazineArray.clear();
    m->scopeArray.clear();
    m->gripArray.clear();

    // Only item 0 of a kind is active after Init, so the search has to include inactive objects.
    // The nested grip even sits under a grip that is itself hidden.
    m->CollectAttachments();

    EXPECT_EQ(m->AvailableScopes(), scopes) << "the built-in sight is not one of the scopes";
    std::vector<engine::Ref<kits::rig::GripBehaviour>> expected = grips;
    // The expected order is Grip0, Grip1, Grip2, RailGrip: a parent comes before its children.
    expected.emplace_back(nested);
    EXPECT_EQ(m->AvailableGrips(), expected);
    EXPECT_EQ(m->AvailableMuzzles().size(), 2u);
    EXPECT_EQ(m->AvailableLasersAndFlashlights().size(), 2u);
    EXPECT_TRUE(m->magazineArray.empty()) << "magazines are listed by hand";
}

} // namespace
} // namespace game::test
