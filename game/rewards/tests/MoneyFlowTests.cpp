/*
 * Tests how a money bag's amount travels from a trigger entry to the player's total, to the
 * counter of collected bags and to the text that shows the money. The first test goes through
 * physics, with tagged bodies moved into sphere triggers, while the second calls Collect and
 * Change on the bags directly. The tests start from a total of 100, and the expected sums build on
 * that. Objects are often built inactive and switched on once their fields are set, so the order
 * of building and waking matters throughout.
 */
#include "game/rewards/MoneyBagsSystem.h"
#include "game/rewards/MoneyDistributor.h"
#include "game/rewards/MoneyText.h"

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/rewards/tests/RewardsFixture.h"

#include <string>

namespace game::test {
namespace {

class MoneyFlowTest : public RewardsTest {
protected:
    // EndTutorial also empties the money log, so a test finds only the events it caused itself.
    MoneyFlowTest() { EndTutorial(100); }

    // A bag of amount with a sphere trigger of radius 1 at the position.
    MoneyDistributor* Bag(engine::Transform* parent, int32_t amount, engine::Vector3 at = {}) {
        engine::GameObject* go = engine::GameObject::Create("Bag", parent);
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->radius = 1;
        sphere->isTrigger = true;
        MoneyDistributor* bag = go->AddComponent<MoneyDistributor>();
        bag->_moneyAmount = amount;
        return bag;
    }
    // The tag is all that marks a body as the player's; the Player component sits on the profile
    // object, not here. The controller's centre is raised by 1, so a body standing at height 0
    // meets a bag placed at height 1.
    engine::GameObject* Body(const char* name, bool player, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (player) go->SetTag("Player");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
        return go;
    }
    // Makes each frame as long as one fixed step, so physics advances along with the frames
    // counted here.
    void Steps(int n) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }

    // Built on the fixture's world and, as a member of the derived class, destroyed before it.
    engine::PhysicsWorld physics{w.world()};
};

TEST_F(MoneyFlowTest, ABagPaysOnceToThePlayerWhoeverEntersIt) {
    struct Case {
        const char* name;
        std::vector<bool> bodies; // entering in one step; true for the player's
        int32_t paid;
    };
    const Case cases[] = {
        {"the player", {true}, 250},
        {"two of the player's colliders in one step", {true, true}, 250},
        {"an enemy walks through", {false}, 0},
        {"an enemy and the player in one step", {false, true}, 250},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own place, 20 units along, so its bodies come nowhere near another
        // case's bag of radius 1.
        x += 20;
        MoneyDistributor* bag = Bag(nullptr, 250, {x, 1, 10});
        std::vector<engine::GameObject*> bodies;
        // Bodies wait 10 units short of the bag, outside its trigger, so that moving them later
        // counts as an entry.
        for (bool isPlayer : c.bodies) bodies.push_back(Body("Body", isPlayer, {x, 0, 0}));
        Steps(2);
        // Money carries over between cases, so payment is measured from here: the totals before
        // each case are 100, 350, 600 and 600.
        const int32_t before = player->Money();
        // All bodies move before physics runs again, which makes their entries fall together. With
        // two player bodies the bag must still pay 250, not 500.
        for (engine::GameObject* body : bodies) body->transform()->SetPosition({x, 0, 10});
        Steps(2);
        EXPECT_EQ(player->Money(), before + c.paid);
        EXPECT_EQ(bag->IsActivated, c.paid > 0);
        // A bag that paid hides itself; one that only an enemy touched stays for the player to
        // find.
        EXPECT_EQ(bag->gameObject()->activeSelf(), c.paid == 0);
        // Leaving and entering again pays nothing more.
        for (engine::GameObject* body : bodies) body->transform()->SetPosition({x, 0, 0});
        // Physics has to see the bodies outside first, or the next move would not be a new entry.
        Steps(2);
        for (engine::GameObject* body : bodies) body->transform()->SetPosition({x, 0, 10});
        Steps(2);
        EXPECT_EQ(player->Money(), before + c.paid);
        for (engine::GameObject* body : bodies) engine::Destroy(body);
        engine::Destroy(bag->gameObject());
        Steps(1);
    }
}

// Five bags under one counter, each either restored from the level's file or collected in play.
TEST_F(MoneyFlowTest, TheCounterCountsCollectedAndRestoredBags) {
    // The expected text counts restored and collected bags together, while paid and moneyEvents
    // cover only those collected in play. Each entry in moneyEvents is the total after a payment:
    // collecting bags 4 and 0 gives 100 + 50 = 150, then 150 + 10 = 160.
    struct Case {
        const char* name;
        std::vector<int32_t> amounts;
        std::vector<bool> restored;
        std::vector<int> collect; // indices collected in play, in order
        std::string text;
        int32_t paid;
        std::vector<int32_t> moneyEvents;
    };
    const Case cases[] = {
        {"two restored, one more collected",
         {10, 20, 30, 40, 50},
         {true, false, true, false, false},
         {1},
         "3/5",
         20,
         {120}},
        {"none restored", {10, 20, 30, 40, 50}, {false, false, false, false, false}, {4, 0}, "2/5", 60, {150, 160}},
        {"a bag of nothing still counts", {0, 20}, {false, false}, {0}, "1/2", 0, {100}},
        {"restored only: no count yet", {10, 20}, {true, true}, {}, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the total back to 100 whatever the last case left, for example by adding -20
        // after 120. This raises a money event itself, so the log is cleared afterwards.
        player->AddMoney(100 - player->Money());
        moneyLog->totals.clear();
        engine::GameObject* root = engine::GameObject::Create("MoneyBags");
        // Kept inactive until the bags and the counter are in place, so the system wakes with its
        // field set and its bags already below it.
        root->SetActive(false);
        engine::GameObject* counter = engine::GameObject::Create("Counter", root->transform());
        counter->SetActive(false);
        engine::Text* text = engine::GameObject::Create("Text", counter->transform())->AddComponent<engine::Text>();
        std::vector<MoneyDistributor*> bags;
        for (size_t i = 0; i < c.amounts.size(); ++i)
            bags.push_back(Bag(root->transform(), c.amounts[i], {100.0f * static_cast<float>(i), -50, 0}));
        MoneyBagsSystem* system = root->AddComponent<MoneyBagsSystem>();
        system->_counter = counter;
        root->SetActive(true);
        // Stops the test here on a wrong count, before the bags are restored and collected.
        ASSERT_EQ(system->Bags().size(), c.amounts.size());
        for (size_t i = 0; i < bags.size(); ++i)
            if (c.restored[i]) bags[i]->Change(true);
        EXPECT_TRUE(moneyLog->totals.empty()) << "restoring pays nothing";
        // Collect is called without a body or a physics step, so the order of the indices is the
        // order of the payments.
        for (int i : c.collect) bags[static_cast<size_t>(i)]->Collect();
        EXPECT_EQ(text->text, c.text);
        // The counter starts hidden and appears with the first bag collected in play; restoring
        // alone leaves it hidden and its text empty.
        EXPECT_EQ(counter->activeSelf(), !c.text.empty());
        EXPECT_EQ(player->Money(), 100 + c.paid);
        EXPECT_EQ(moneyLog->totals, c.moneyEvents);
        for (size_t i = 0; i < bags.size(); ++i) {
            const bool gone = c.restored[i] || std::find(c.collect.begin(), c.collect.end(), int(i)) != c.collect.end();
            EXPECT_EQ(bags[i]->gameObject()->activeSelf(), !gone) << "bag " << i;
            // IsActive on a bag means that it has been collected, so it is the opposite of the
            // object's own active state.
            EXPECT_EQ(bags[i]->IsActive(), gone) << "bag " << i;
        }
        // A restored collected bag cannot pay again; restoring it as not collected shows it.
        if (!bags.empty() && c.restored[0]) {
            bags[0]->Collect();
            EXPECT_EQ(player->Money(), 100 + c.paid);
            bags[0]->Change(false);
            EXPECT_TRUE(bags[0]->gameObject()->activeSelf());
        }
        // The bags, the counter and its text are children of the root and go with it.
        engine::Destroy(root);
        w.Step();
    }
}

TEST_F(MoneyFlowTest, AMoneyTextShowsTheProfilesTotal) {
    // Made before the purchase but woken only after it: it missed the event.
    engine::GameObject* go = engine::GameObject::Create("Money");
    // Inactive before MoneyText is added, so the component cannot wake or hear the purchase below.
    go->SetActive(false);
    engine::Text* text = go->AddComponent<engine::Text>();
    go->AddComponent<MoneyText>();
    // Leaves 100 - 40 = 60, the total the text must show once it wakes.
    ASSERT_TRUE(player->SpendMoney(*pistol, 40, AccessoriesType::Scope, 1));
    EXPECT_EQ(text->text, "");
    go->SetActive(true);
    EXPECT_EQ(text->text, "60$");
    struct Step {
        int add;
        const char* text;
    };
    // Running totals from 60: 110, still 110 after adding nothing, then 0, which is written as 0$
    // and not left blank.
    const Step steps[] = {{50, "110$"}, {0, "110$"}, {-110, "0$"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.add);
        player->AddMoney(step.add);
        EXPECT_EQ(text->text, step.text);
    }
    // Shown again after being hidden, it reads the profile, not the last event.
    go->SetActive(false);
    // The total goes from 0 to 75 while the text is hidden and still reads 0$, so only a fresh
    // read on waking can show 75$.
    player->AddMoney(75);
    go->SetActive(true);
    EXPECT_EQ(text->text, "75$");
}

} // namespace
} // namespace game::test
