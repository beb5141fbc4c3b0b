/*
 * Checks how an inventory collects, picks and shows its weapons. The fixture creates an inventory
 * in a headless world, and Fill adds four weapons from templates built in code before it calls
 * Init with the index to hold. The added list keeps the pointers in the order of adding, so a test
 * can tell which weapon it has even after the child order, and with it the index, has changed.
 * Shown turns the active flags into one list that is compared whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/Weapon.h"

namespace kits::rig {
namespace {

class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        RegisterRigTypes();
        inventory = engine::GameObject::Create("Inventory")->AddComponent<Inventory>();
    }

    static std::shared_ptr<engine::Template> WeaponTemplate(const char* name) {
        // The lambda copies the pointer and not the text, so the name must outlive the template;
        // the string literals passed in do.
        return std::make_shared<engine::Template>(name, [name](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create(name, parent);
            go->AddComponent<Weapon>();
            return go;
        });
    }

    // Four weapons added in order A..D, then Init(start).
    void Fill(int start) {
        for (const char* name : {"A", "B", "C", "D"}) added.push_back(inventory->AddWeapon(*WeaponTemplate(name)));
        inventory->Init(start);
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int i = 0; i < inventory->GetWeaponCount(); ++i)
            shown.push_back(inventory->GetWeapon(i)->gameObject()->activeSelf());
        return shown;
    }

    // Built before the constructor body runs, so the world is in place when the inventory object
    // is created.
    engine::testing::HeadlessWorld w;
    Inventory* inventory = nullptr;
    std::vector<WeaponBehaviour*> added;
};

// Last means the neighbour below in the list, not the weapon held before: at index 0 the test
// expects 3, which has not been held yet.
TEST_F(InventoryTest, NextAndLastWrapRoundTheEnds) {
    struct Case {
        int held, next, last;
    };
    Fill(0);
    for (const Case& c : {Case{0, 1, 3}, Case{1, 2, 0}, Case{2, 3, 1}, Case{3, 0, 2}}) {
        SCOPED_TRACE(c.held);
        ASSERT_EQ(inventory->Equip(c.held), added[static_cast<size_t>(c.held)]);
        EXPECT_EQ(inventory->GetEquippedIndex(), c.held);
        EXPECT_EQ(inventory->GetNextIndex(), c.next);
        EXPECT_EQ(inventory->GetLastIndex(), c.last);
    }
}

TEST_F(InventoryTest, AnIndexOutsideTheListKeepsTheHeldWeapon) {
    Fill(2);
    // 4 is the first index past the four weapons, and -1 is what GetEquippedIndex gives when
    // nothing is held. Equip answers with the weapon still held, not with null.
    for (int index : {4, 5, 100, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(inventory->Equip(index), added[2]);
        EXPECT_EQ(inventory->GetEquipped(), added[2]);
        EXPECT_EQ(inventory->GetEquippedIndex(), 2);
        EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    }
    inventory->Equip(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(InventoryTest, InitCollectsTheWeaponsInChildOrderAndShowsOnlyTheHeldOne) {
    Fill(0);
    // Something that is not a weapon between them, and the first weapon moved to the end.
    engine::GameObject::Create("Not a weapon", inventory->transform());
    // The children are now B, C, D, the plain object, A. The plain object takes no index, so
    // Init(1) must hold C, which is added[2].
    added[0]->transform()->SetAsLastSibling();
    inventory->Init(1);
    ASSERT_EQ(inventory->GetWeaponCount(), 4);
    EXPECT_EQ(inventory->GetWeapon(0), added[1]);
    EXPECT_EQ(inventory->GetWeapon(3), added[0]);
    EXPECT_EQ(inventory->GetEquipped(), added[2]);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    // Init past the end holds nothing and shows nothing.
    inventory->Init(9);
    EXPECT_EQ(inventory->GetEquipped(), nullptr);
    EXPECT_EQ(inventory->GetEquippedIndex(), -1);
    EXPECT_EQ(Shown(), (std::vector<bool>(4, false)));
}

TEST_F(InventoryTest, EmptyInventoryAndTemplatesWithoutAWeapon) {
    EXPECT_EQ(inventory->Equip(0), nullptr);
    // With nothing held the next index is 0 even though no weapon is there, so equipping it is
    // refused with null as on the line above.
    EXPECT_EQ(inventory->GetNextIndex(), 0);
    auto prop = std::make_shared<engine::Template>(
        "Crate", [](engine::Transform* parent) { return engine::GameObject::Create("Crate", parent); });
    EXPECT_EQ(inventory->AddWeapon(*prop), nullptr);
    // Gives a deferred destruction of the rejected crate time to finish before the children are
    // counted.
    w.Step();
    EXPECT_EQ(inventory->transform()->childCount(), 0);
    EXPECT_EQ(inventory->GetWeaponCount(), 0);
}

} // namespace
} // namespace kits::rig
