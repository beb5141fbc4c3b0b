// The held weapon on the HUD (its image stack and the four counters) and the level's weapon
// dispenser, against the first-person character with a real inventory.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/armoury/ImageWeapon.h"
#include "game/armoury/TextAIDCurrent.h"
#include "game/armoury/TextAmmunitionCurrent.h"
#include "game/armoury/TextAmmunitionTotal.h"
#include "game/armoury/TextGrenadesCurrent.h"
#include "game/armoury/WeaponDispenser.h"
#include "game/armoury/tests/ArmouryWeapon.h"
#include "game/player/testing/CharacterFixture.h"

namespace game::test {
namespace {

// Fixture for the HUD tests. Begin, Held and Frames, with the character, profile and inventory,
// come from CharacterTest. The helpers here add weapons built by BuildWeapon and the HUD element
// that displays them.
class ArmouryHudTest : public CharacterTest {
protected:
    // A weapon with attachments in the character's hands.
    std::shared_ptr<const engine::Template> WeaponTemplate(AttachmentCounts counts, const char* name = "Armed") {
        // The lambda keeps `this` and a raw name pointer and runs when the template is built. The
        // name must therefore outlive the template, as string literals do, and each build adds its
        // item sprites to the fixture's own list.
        return std::make_shared<engine::Template>(name, [this, counts, name](engine::Transform* parent) {
            return BuildWeapon(parent, counts, sprites, name)->gameObject();
        });
    }
    // A weapon with attachments in the character's hands.
    WeaponAttachmentManager* HoldWeapon(AttachmentCounts counts) {
        // The weapon is read back through Held() after Begin, because the template's instance is
        // what the tests must change, and its manager does not exist before the template is built.
        Begin({WeaponTemplate(counts)});
        return Held()->GetComponent<WeaponAttachmentManager>();
    }

    // The HUD element with one image per kind under it.
    ImageWeapon* MakeImageWeapon() {
        engine::GameObject* root = engine::GameObject::Create("WeaponImage");
        // The object stays inactive until the character, the tint and the seven images are set, so
        // the element wakes with its references in place.
        root->SetActive(false);
        auto* element = root->AddComponent<ImageWeapon>();
        element->character = character;
        element->imageColor = {1, 1, 1, 0.5f};
        // The loop runs over the addresses of the seven references, so each gets an Image on a
        // child object of its own and can be switched on or off apart from the others.
        for (engine::Ref<engine::Image>* image :
             {&element->imageWeaponBody, &element->imageWeaponGrip, &element->imageWeaponLaser,
              &element->imageWeaponMuzzle, &element->imageWeaponMagazine, &element->imageWeaponScope,
              &element->imageWeaponScopeDefault})
            *image = engine::GameObject::Create("Image", root->transform())->AddComponent<engine::Image>();
        root->SetActive(true);
        return element;
    }

    // Looks at the image component's enabled flag, not at whether its object is active, so a kind
    // counts as hidden when its image is disabled.
    static bool Drawn(const engine::Ref<engine::Image>& image) { return image->enabled(); }

    // Owns the sprites that weapons and images point to. The tests compare sprite addresses, so
    // two sprites of the same colour still count as different.
    AttachmentSprites sprites;
};

TEST_F(ArmouryHudTest, TheImageStackShowsTheAttachmentsInUse) {
    // The four flags say which images must be drawn. The scope and the built-in sight have an
    // image each, so both can be drawn at once.
    struct Case {
        const char* name;
        AttachmentCounts counts;
        SaveDictionary<AccessoriesType, std::int32_t> map;
        bool scope, sight, grip, laser;
    };
    // Default counts give two scopes and two lasers, indexes 0 and 1. Scope 2 is thus past its
    // list and leaves just the built-in sight drawn, while laser 9 has nothing to fall back on and
    // leaves its image undrawn.
    const Case cases[] = {
        {"everything item 0", {}, std::nullopt, true, true, true, true},
        {"the built-in sight in use",
         {},
         SaveDictionary<AccessoriesType, std::int32_t>{{{AccessoriesType::Scope, 2}}},
         false,
         true,
         true,
         true},
        {"no grips, no built-in sight", {.grips = 0, .builtInSight = false}, std::nullopt, true, false, false, true},
        {"laser past its list",
         {},
         SaveDictionary<AccessoriesType, std::int32_t>{{{AccessoriesType::Laser, 9}}},
         true,
         true,
         true,
         false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        WeaponAttachmentManager* manager = HoldWeapon(t.counts);
        ASSERT_NE(manager, nullptr);
        // The attachments are chosen before the HUD element exists, so the single frame below is
        // enough for it to find the manager and fill its images.
        manager->SetAttachments(t.map);
        ImageWeapon* hud = MakeImageWeapon();
        Frames(1);

        EXPECT_EQ(hud->attachmentManagerBehaviour.get(), manager);
        EXPECT_EQ(hud->imageWeaponBody->sprite, sprites.body.get());
        EXPECT_TRUE(Drawn(hud->imageWeaponBody));
        EXPECT_EQ(Drawn(hud->imageWeaponScope), t.scope);
        EXPECT_EQ(Drawn(hud->imageWeaponScopeDefault), t.sight);
        EXPECT_EQ(Drawn(hud->imageWeaponGrip), t.grip);
        EXPECT_EQ(Drawn(hud->imageWeaponLaser), t.laser);
        EXPECT_TRUE(Drawn(hud->imageWeaponMuzzle));
        EXPECT_TRUE(Drawn(hud->imageWeaponMagazine));
        // With scope 2 the scope image is not drawn, so its sprite is compared just in the cases
        // where a listed scope is in use.
        if (t.scope) {
            EXPECT_EQ(hud->imageWeaponScope->sprite, manager->GetEquippedScope()->GetSprite());
        }
        EXPECT_FLOAT_EQ(hud->imageWeaponGrip->color.a, 0.5f) << "every image takes the element's tint";
        // The element and the weapon both go, and a frame runs, before the next case calls Begin
        // again with a new weapon.
        engine::Destroy(hud->gameObject());
        engine::Destroy(Held()->gameObject());
        Frames(1);
    }
}

// The counter texts on objects of their own, each with its Text.
template <class T>
T* MakeCounter(Character* character) {
    // Works for a counter type T that has a character member. The Text is added before T, and both
    // while the object is inactive, so the counter finds its Text and its character when it wakes.
    engine::GameObject* go = engine::GameObject::Create("Counter");
    go->SetActive(false);
    go->AddComponent<engine::Text>();
    T* counter = go->AddComponent<T>();
    counter->character = character;
    go->SetActive(true);
    return counter;
}

TEST_F(ArmouryHudTest, TheMagazineTurnsRedAsItEmpties) {
    HoldWeapon({});
    // BuildWeapon gives its magazines 30 rounds. The counts and colours in the table below depend
    // on that total.
    ASSERT_EQ(Held()->GetAmmunitionTotal(), 30);
    auto* current = MakeCounter<TextAmmunitionCurrent>(character);
    auto* total = MakeCounter<TextAmmunitionTotal>(character);
    struct Case {
        int left;
        engine::Color color;
    };
    // Green and blue stay at 1 down to 20 of 30 rounds, then fall in a straight line: 10 rounds
    // give 10/20 = 0.5, and 0 rounds give pure red. The case at 20 pins the point where the fade
    // begins.
    for (const Case& t :
         {Case{30, {1, 1, 1, 1}}, Case{20, {1, 1, 1, 1}}, Case{10, {1, 0.5f, 0.5f, 1}}, Case{0, {1, 0, 0, 1}}}) {
        SCOPED_TRACE(t.left);
        // Refilling first makes each case count down from 30, whatever the case before left. A
        // negative amount then takes rounds away: for 10 left the call is FillAmmunition(-20).
        Held()->FillAmmunition(0); // full
        if (t.left < 30) Held()->FillAmmunition(t.left - 30);
        Frames(1);
        const engine::Text* text = current->GetComponent<engine::Text>();
        EXPECT_EQ(text->text, std::to_string(t.left));
        // The colour is computed from a ratio, so its channels are compared with a small
        // tolerance, while the text must match exactly.
        EXPECT_NEAR(text->color.r, t.color.r, 1e-4f);
        EXPECT_NEAR(text->color.g, t.color.g, 1e-4f);
        EXPECT_NEAR(text->color.b, t.color.b, 1e-4f);
        // The total shows the magazine's capacity and must stay at 30 while the current count
        // falls.
        EXPECT_EQ(total->GetComponent<engine::Text>()->text, "30");
    }
}

TEST_F(ArmouryHudTest, GrenadeAndAidPackCountsAreRedAtZero) {
    HoldWeapon({});
    auto* grenades = MakeCounter<TextGrenadesCurrent>(character);
    auto* aid = MakeCounter<TextAIDCurrent>(character);
    struct Case {
        int grenades, aidPacks;
    };
    // The loops below can spend but not give back, so neither count may rise from one case to the
    // next. Going from {2, 3} to {1, 1} spends one grenade and two aid packs. The profile must
    // start with at least 2 grenades and 3 aid packs.
    for (const Case& t : {Case{2, 3}, Case{1, 1}, Case{0, 1}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(t.grenades) + " grenades, " + std::to_string(t.aidPacks) + " aid packs");
        while (profile->PlayerAmmunition()->GrenadeCount() > t.grenades) profile->SpendGrenade();
        while (profile->PlayerAmmunition()->AIDPackCount() > t.aidPacks) profile->SpendAID();
        Frames(1);
        // The first pair names Component* as its type, so two unrelated counter classes can share
        // one loop.
        for (auto [counter, count] : {std::pair<engine::Component*, int>{grenades, t.grenades}, {aid, t.aidPacks}}) {
            const engine::Text* text = counter->GetComponent<engine::Text>();
            EXPECT_EQ(text->text, std::to_string(count));
            // Unlike the magazine counter there is no fade here: a count of 1 is still plain
            // white, and red appears at 0.
            EXPECT_EQ(text->color, count == 0 ? engine::Color::red() : engine::Color::white());
        }
    }
}

TEST_F(ArmouryHudTest, ADispenserAddsItsWeaponOnEveryUseAndHoldsItsSlot) {
    // Two weapons fill slots 0 and 1, which is why the dispenser's slot is expected to be 2 and
    // the inventory starts with two children.
    Begin({WeaponTemplate({}, "Pistol"), WeaponTemplate({}, "Rifle")});
    auto weaponData = std::make_unique<WeaponData>();
    weaponData->_guid = {9, 9, 9, 9};
    weaponData->_weaponReference = WeaponTemplate({}, "Dispensed");
    std::vector<Guid> taken;
    engine::GameObject* station = engine::GameObject::Create("Station");
    // Inactive until the weapon, the character and the listener are in place, so that nothing of
    // the dispenser runs half set up.
    station->SetActive(false);
    auto* dispenser = station->AddComponent<WeaponDispenser>();
    dispenser->_weapon = weaponData.get();
    dispenser->_character = character;
    WeaponDispenser::WeaponTaken.Add(dispenser, [&taken](const WeaponData& w) { taken.push_back(w.Guid()); });
    station->SetActive(true);
    ASSERT_EQ(dispenser->_weaponSlot, 2);

    // Use 1 leaves three weapons in the inventory and use 2 leaves four, although both give the
    // same weapon data. The equipped index must be 2 after both uses, and the event must have
    // fired once per use.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        dispenser->Active();
        Frames(30);
        EXPECT_EQ(inventory->transform()->childCount(), 2 + use);
        EXPECT_EQ(inventory->GetEquippedIndex(), 2);
        EXPECT_EQ(taken.size(), static_cast<size_t>(use));
    }
    EXPECT_EQ(inventory->GetEquipped()->gameObject()->name(), "Dispensed");
    EXPECT_EQ(taken.front(), weaponData->Guid());

    // The tutorial's dispenser holds slot 1.
    engine::GameObject* tutorialStation = engine::GameObject::Create("TutorialStation");
    // The tutorial flag is set before the object wakes, since the slot is checked straight after.
    // This dispenser is never used, so it needs no weapon or character.
    tutorialStation->SetActive(false);
    auto* tutorial = tutorialStation->AddComponent<WeaponDispenser>();
    tutorial->_tutorial = true;
    tutorialStation->SetActive(true);
    EXPECT_EQ(tutorial->_weaponSlot, 1);
}

} // namespace
} // namespace game::test
