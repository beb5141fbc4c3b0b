/*
 * Drives the player's health, damage, kill areas, pick-ups and the damage delegate through frames
 * of a headless world, then compares health, heard events, the dead flag and the death counter
 * with expected values. Most fixture tests call Begin() first: it runs the first frame and only
 * then binds the log and the HUD display, so later hits reach both. Hits enter through
 * SendPlayerDamage, either called directly or by way of a Damageable or a trigger.
 * PlayerDamage::DieCounter() outlives a run, so tests measure it against a value taken beforehand.
 */
#include "game/player/DamageCallback.h"
#include "game/player/DamageDelegate.h"
#include "game/player/HealthPickUp.h"
#include "game/player/KillArea.h"
#include "game/player/tests/HealthFixture.h"
#include "kits/analytics/Analytics.h"
#include "kits/rig/Damageable.h"

namespace game::test {
namespace {

using kits::analytics::Analytics;

TEST_F(HealthTest, HitsLowerTheHealthAndTheFirstOneToZeroCountsTheDeath) {
    // The fields after amount are the state expected once this hit has landed. damages and deaths
    // add up over the whole case, because the log is cleared only between cases.
    struct Hit {
        int amount;
        int health;
        std::vector<float> damages;
        int deaths;
        bool dead;
        int counted; // deaths added to DieCounter so far
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Hit> hits;
    };
    // Health is not held at zero: 20 - 30 gives -10, and a further 5 gives -15. That second hit
    // raises the death event again, so deaths is 2, but counted stays 1 because the player was
    // already dead.
    const Case cases[] = {
        {"30 at 20, then 5", 20, {{30, -10, {30}, 1, true, 1}, {5, -15, {30, 5}, 2, true, 1}}},
        {"exactly to zero", 40, {{40, 0, {40}, 1, true, 1}}},
        {"survives",
         100,
         {{25, 75, {25}, 0, false, 0}, {74, 1, {25, 74}, 0, false, 0}, {1, 0, {25, 74, 1}, 1, true, 1}}},
        {"healing by a negative hit does not revive",
         5,
         {{10, -5, {10}, 1, true, 1}, {-20, 15, {10, -20}, 1, true, 1}}},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One player serves all cases, so its health, dead flag and log are put back by hand. An
        // IsDead left over from the case before would keep the next death out of the counter.
        health->CurrentHealth = c.start;
        damage->IsDead = false;
        log->damages.clear();
        log->deaths = 0;
        const int counterBefore = PlayerDamage::DieCounter();
        for (const Hit& h : c.hits) {
            SCOPED_TRACE(h.amount);
            damage->SendPlayerDamage(h.amount, nullptr, nullptr, false);
            EXPECT_EQ(health->CurrentHealth, h.health);
            EXPECT_EQ(log->damages, h.damages);
            EXPECT_EQ(log->deaths, h.deaths);
            EXPECT_EQ(damage->IsDead, h.dead);
            EXPECT_EQ(PlayerDamage::DieCounter() - counterBefore, h.counted);
        }
    }
}

TEST_F(HealthTest, DeathRaisesDeathThenReleasesTheCursorAndShowsTheDeathScreen) {
    Begin();
    // 100 - 120 leaves -20. The display keeps that negative number while the bar stops at 0.
    damage->SendPlayerDamage(120, player->transform(), nullptr, true);
    // The whole list is compared, so the order counts and an extra event would fail the test too.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"damage", "death", "cursor off"}));
    EXPECT_TRUE(deathScreen->activeSelf());
    EXPECT_FLOAT_EQ(display->health(), -20);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_GT(overlay->color.a, 0);
}

TEST_F(HealthTest, RigHitsReachThePlayerThroughItsDamageable) {
    Begin();
    // The hit goes through the base type, as a rig weapon would send it. 100 - 35 leaves 65: the
    // critical flag and the attacker type do not change the amount.
    kits::rig::Damageable& target = *damage;
    kits::rig::DamageHit hit;
    hit.amount = 35;
    hit.attackerType = kits::rig::AttackerType::AI;
    hit.critical = true;
    target.TakeDamage(hit);
    EXPECT_EQ(health->CurrentHealth, 65);
    EXPECT_EQ(log->damages, std::vector<float>{35});
}

TEST_F(HealthTest, WithoutAHealthOnItsObjectTheDamageEntryDoesNothing) {
    engine::GameObject* other = engine::GameObject::Create("NoHealth");
    PlayerDamage* lone = other->AddComponent<PlayerDamage>();
    // One frame lets the new component wake before it is hit. Begin() is not needed because no
    // listener is checked here.
    Steps(1);
    const int before = PlayerDamage::DieCounter();
    lone->SendPlayerDamage(500, nullptr, nullptr, false);
    EXPECT_FALSE(lone->IsDead);
    EXPECT_EQ(PlayerDamage::DieCounter(), before);
}

TEST_F(HealthTest, AKillAreaOf100KillsInOneEntryAndAgainOnlyLowersTheHealth) {
    engine::GameObject* pit = TriggerBox("Pit", {0, 1, 10}, {4, 2, 4});
    KillArea* area = pit->AddComponent<KillArea>();
    // The area is wired before Begin() runs the frame that wakes it. The box is centred at z 10
    // and 4 deep, so z 10 lies inside and z 0 well outside.
    area->_player = damage;
    area->_damage = 100;
    Begin();
    const int before = PlayerDamage::DieCounter();
    struct Step {
        engine::Vector3 at;
        int health;
        int deaths;
        bool dead;
    };
    // Damage falls on entry, not per frame: 100 - 100 gives 0 and stays 0 while the player stands
    // inside or leaves. Coming back gives 0 - 100 = -100 and a second death event.
    const Step steps[] = {
        {{0, 0, 10}, 0, 1, true},    // in
        {{0, 0, 10}, 0, 1, true},    // still in: no new entry
        {{0, 0, 0}, 0, 1, true},     // out
        {{0, 0, 10}, -100, 2, true}, // in again while dead
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at.z);
        player->transform()->SetPosition(s.at);
        Steps(2);
        EXPECT_EQ(health->CurrentHealth, s.health);
        EXPECT_EQ(log->deaths, s.deaths);
        EXPECT_EQ(damage->IsDead, s.dead);
    }
    // The second death event came while IsDead was already set, so the counter moved by one only.
    EXPECT_EQ(PlayerDamage::DieCounter() - before, 1);
}

TEST_F(HealthTest, AHealthPickUpHealsOnlyAHurtLivingPlayerAndIsUsedOnce) {
    struct Case {
        const char* name;
        int start;
        bool dead;
        int healthUp;
        int after;
        bool used;
    };
    // The cap and the floor apply only when the kit is used: 99 + 25 = 124 becomes 100, and 10 -
    // 50 = -40 becomes 0. A health of 130 is refused, not cut down to 100.
    const Case cases[] = {
        {"at 100 it stays", 100, false, 25, 100, false},         {"above 100 it stays", 130, false, 25, 130, false},
        {"at 99 it fills to 100", 99, false, 25, 100, true},     {"at 40", 40, false, 25, 65, true},
        {"while dead it stays", -10, true, 25, -10, false},      {"dead at 0 it stays", 0, true, 25, 0, false},
        {"a negative pick-up keeps 0", 10, false, -50, 0, true},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* kit = engine::GameObject::Create("MedKit");
        kit->SetActive(false); // wakes wired to the health
        kit->transform()->SetPosition({0, 1, 8});
        auto* sphere = kit->AddComponent<engine::SphereCollider>();
        sphere->radius = 1;
        sphere->isTrigger = true;
        HealthPickUp* pickUp = kit->AddComponent<HealthPickUp>();
        pickUp->_health = health;
        pickUp->_hudDamageManager = display;
        pickUp->_healthUp = c.healthUp;
        kit->SetActive(true);
        // The previous case left the player at z 8, where this kit stands. Moving it away before a
        // frame runs makes the later move a fresh entry.
        player->transform()->SetPosition({0, 0, 0});
        Steps(2);
        health->CurrentHealth = c.start;
        damage->IsDead = c.dead;
        // The display and the overlay get known values first. An ignored kit must leave the start
        // health and the 0.4 alpha alone, while a used one shows the new health and clears the
        // alpha to 0.
        display->Setup(static_cast<float>(c.start), 100);
        overlay->color.a = 0.4f;
        log->entries.clear();

        player->transform()->SetPosition({0, 0, 8});
        Steps(2);
        EXPECT_EQ(health->CurrentHealth, c.after);
        EXPECT_EQ(kit->activeSelf(), !c.used);
        EXPECT_TRUE(log->entries.empty()); // no health event either way
        EXPECT_FLOAT_EQ(display->health(), static_cast<float>(c.used ? c.after : c.start));
        EXPECT_EQ(overlay->color.a == 0, c.used);
        // Each case makes its own kit at the same spot, so the old one has to be gone before the
        // next is created.
        engine::Destroy(kit);
        Steps(1);
    }
}

TEST_F(HealthTest, DeathsCountSinceTheProcessStartedAtEveryLevelPayment) {
    // Recorded events are shared by the whole process; clearing them lets the size check below
    // count this test's events alone.
    Analytics::ClearRecorded();
    const int base = PlayerDamage::DieCounter();
    Begin();
    // First level: two deaths.
    for (int i = 0; i < 2; ++i) {
        // The player is revived by hand, since a second death counts only if IsDead was false
        // before it.
        health->CurrentHealth = 100;
        damage->IsDead = false;
        damage->SendPlayerDamage(100, nullptr, nullptr, false);
    }
    // The level ends without a payment; its player goes with its scene.
    engine::Destroy(player);
    Steps(1);

    // Second level: a new player, one death, then the payment.
    engine::GameObject* next = engine::GameObject::Create("Player");
    next->AddComponent<PlayerHealth>();
    PlayerDamage* nextDamage = next->AddComponent<PlayerDamage>();
    Steps(1);
    nextDamage->SendPlayerDamage(150, nullptr, nullptr, false);
    GameFlowEvents::CallLevelPayment.Invoke();

    const auto events = Analytics::Recorded();
    ASSERT_EQ(events.size(), 1u); // the first level's player is gone and says nothing
    EXPECT_EQ(events[0].name, "DieOverLevel");
    EXPECT_EQ(events[0].parameterName, std::optional<std::string>("count"));
    // Two deaths on the first level and one on the second give base + 3, although the player who
    // died twice no longer exists.
    EXPECT_EQ(events[0].parameterValue, base + 3);
    ResetForNewRun(); // a new run does not reset the count
    EXPECT_EQ(PlayerDamage::DieCounter(), base + 3);
}

// Records the delegate's events.
struct DelegateLog : engine::Component {
    std::vector<float> damages;
    int dies = 0;
    void OnDamage(const DamageInfo& info) { damages.push_back(info.Damage); }
    void OnDie() { ++dies; }
};

TEST_F(HealthTest, DamageCallbackReportsHitsUntilItDies) {
    struct Case {
        const char* name;
        bool listening;
        float start;
        std::vector<float> hits;
        float health;
        bool dead;
        std::vector<float> heard;
        int dies;
    };
    // Unlike the player's health, this one stops at zero: 50 - 20 = 30, then 30 - 40 is stored as
    // 0 and the target dies. The third hit, 10, is not reported and raises no second die event.
    const Case cases[] = {
        {"one hit", true, 100, {30}, 70, false, {30}, 0},
        {"to zero and beyond", true, 50, {20, 40, 10}, 0, true, {20, 40}, 1},
        {"exactly zero", true, 10, {10}, 0, true, {10}, 1},
        {"nobody listens to damage: still dies", false, 10, {25}, 0, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate's events are static and outlast a case, so the run is reset before new
        // listeners are added.
        ResetForNewRun();
        DelegateLog* heard = engine::GameObject::Create("Log")->AddComponent<DelegateLog>();
        if (c.listening) DamageDelegate::OnDamageEvent.Add(heard, &DelegateLog::OnDamage);
        DamageDelegate::OnDieEvent.Add(heard, &DelegateLog::OnDie);
        DamageCallback* target = engine::GameObject::Create("Target")->AddComponent<DamageCallback>();
        target->Health = c.start;
        for (float amount : c.hits) target->OnDamage(DamageInfo(amount));
        EXPECT_FLOAT_EQ(target->Health, c.health);
        EXPECT_EQ(target->isDie, c.dead);
        EXPECT_EQ(heard->damages, c.heard);
        EXPECT_EQ(heard->dies, c.dies);
    }
    DamageDelegate::OnDie(); // nobody left who listens: nothing happens
}

TEST(DamageRecordsTest, DefaultsAreThoseTheHudExpects) {
    const IndicatorInfo info({1, 2, 3});
    EXPECT_EQ(info.Direction, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(info.Color, (engine::Color{1, 1, 1, 0}));
    EXPECT_EQ(info.Sender.get(), nullptr);
    EXPECT_EQ(info.Size, (engine::Vector2{0, 0}));
    EXPECT_FALSE(info.ShowDistance);
    EXPECT_FLOAT_EQ(info.TimeToShow, 7);
    EXPECT_FLOAT_EQ(info.PivotSize, 20);
    const DamageInfo hit(12.5f);
    EXPECT_FLOAT_EQ(hit.Damage, 12.5f);
    EXPECT_EQ(hit.Sender.get(), nullptr);
    // Built without a GameObject or a world, so these values come from construction alone, before
    // a frame could change them.
    const DamageCallback fresh;
    EXPECT_FLOAT_EQ(fresh.Health, 100);
    EXPECT_FALSE(fresh.isDie);
    const PlayerHealth ph;
    EXPECT_EQ(ph.CurrentHealth, 100);
}

} // namespace
} // namespace game::test
