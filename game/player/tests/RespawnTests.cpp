/*
 * Kills the player through damage calls or sets the dead state directly, then respawns through the
 * HUD button or its handler and checks health, position, display and order of events. The base
 * fixture supplies the player, its health and the HUD parts, and RespawnTest adds the respawn
 * points and the component that uses them. Components are mostly wired while their object is
 * inactive and then activated. Later tests cover the hit marker's timing and the arrow that points
 * at an enemy who fires. The hit and indicator events and the current RespawnPoints are static, so
 * they are shared by everything in the run.
 */
#include "game/player/DamageDelegate.h"
#include "game/player/DamageDirectionCue.h"
#include "game/player/DamageVectorIndicator.h"
#include "game/player/HitConfirm.h"
#include "game/player/Respawn.h"
#include "game/player/RespawnPoints.h"
#include "game/player/tests/HealthFixture.h"
#include "kits/hud/DamageDirectionIndicator.h"

namespace game::test {
namespace {

// The level's respawn points and the HUD's respawn button, wired as a level authors them.
class RespawnTest : public HealthTest {
protected:
    RespawnTest() {
        engine::GameObject* pointsObject = engine::GameObject::Create("RespawnPoints");
        pointsObject->SetActive(false);
        points = pointsObject->AddComponent<RespawnPoints>();
        // The order counts: {5, 0, 5} goes in first and is the point taken when SetNewRespawnPoint
        // gets no position.
        for (engine::Vector3 at : {engine::Vector3{5, 0, 5}, engine::Vector3{-3, 2, 9}}) {
            engine::GameObject* p = engine::GameObject::Create("Point", pointsObject->transform());
            p->transform()->SetPosition(at);
            points->RespawnPointsList.push_back(p->transform());
        }
        engine::GameObject* hud = engine::GameObject::Create("HudRespawn");
        hud->SetActive(false);
        respawn = hud->AddComponent<Respawn>();
        respawn->_player = player->transform();
        respawn->_spawnPoints = points;
        respawn->_respawnButton = respawnButton;
        respawn->_hudDamageManager = display;
        // The points wake before the component that reads them, so their list is ready when
        // Respawn takes its copy.
        pointsObject->SetActive(true);
        hud->SetActive(true);
    }

    RespawnPoints* points = nullptr;
    Respawn* respawn = nullptr;
};

TEST_F(RespawnTest, TheButtonRunsTheRespawnInItsOrder) {
    ActivationLog* activation = player->AddComponent<ActivationLog>();
    Begin();
    // The activation log and the fixture's log write into one list, so the order between
    // disabling, enabling and the respawn event can be compared directly.
    activation->entries = &log->entries;
    respawn->SetNewRespawnPoint({7, 0, -2});
    // Far from the respawn point, so the position logged on enabling tells whether the move has
    // already happened.
    player->transform()->SetPosition({1, -20, 1});
    damage->SendPlayerDamage(150, nullptr, nullptr, false);
    ASSERT_TRUE(deathScreen->activeSelf());
    // Drops what the death itself logged, leaving only what the button causes.
    log->entries.clear();

    respawnButton->onClick.Invoke();
    // The player is moved while disabled, so whatever reacts to enabling already sees 7,0,-2. The
    // respawn event comes last, when health is 100 and the dead flag is cleared.
    EXPECT_EQ(log->entries,
              (std::vector<std::string>{"cursor on", "disable", "enable at 7,0,-2", "respawn health=100 alive"}));
    EXPECT_FALSE(deathScreen->activeSelf());
    EXPECT_FLOAT_EQ(display->health(), 100);
    EXPECT_FLOAT_EQ(display->maxHealth(), 100);
    EXPECT_FLOAT_EQ(bar->value(), 100);
    // The damage overlay must be fully transparent again, not still fading.
    EXPECT_EQ(overlay->color.a, 0.0f);
}

TEST_F(HealthTest, WithoutItsOwnButtonRespawnTakesTheDisplaysDeathScreenButton) {
    engine::GameObject* hud = engine::GameObject::Create("HudRespawn");
    hud->SetActive(false);
    // Neither a button nor spawn points are assigned, only the player and the display. The click
    // below works only if Respawn has taken the display's button.
    Respawn* respawn = hud->AddComponent<Respawn>();
    respawn->_player = player->transform();
    respawn->_hudDamageManager = display;
    hud->SetActive(true);
    Begin();
    damage->SendPlayerDamage(100, nullptr, nullptr, false);
    respawnButton->onClick.Invoke();
    EXPECT_EQ(health->CurrentHealth, 100);
    EXPECT_FALSE(damage->IsDead);
    EXPECT_FALSE(deathScreen->activeSelf());
}

TEST_F(RespawnTest, RespawnAlwaysGivesFullHealthAndMovesOnlyWithoutRandomPosition) {
    struct Case {
        const char* name;
        int health;
        bool dead;
        bool stayWhereDied;
    };
    // Health is set to 100, not topped up: -250 and 180 both end at 100. The living players are
    // there because the handler does not depend on the dead flag.
    const Case cases[] = {
        {"dead far below zero", -250, true, false}, {"dead at zero", 0, true, false},
        {"hurt, alive", 40, false, false},          {"full", 100, false, false},
        {"over full", 180, false, false},           {"dead, stays", -15, true, true},
        {"alive, stays", 60, false, true},
    };
    Begin();
    respawn->SetNewRespawnPoint({2, 0, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the name suggests, true leaves the player where it died, and false moves it to
        // the stored respawn point.
        respawn->_randomRespawnPosition = c.stayWhereDied;
        const engine::Vector3 died{-4, 1, 12};
        player->transform()->SetPosition(died);
        // Health and the dead flag are written directly, because damage alone could not produce a
        // start such as 180.
        health->CurrentHealth = c.health;
        damage->IsDead = c.dead;
        respawn->OnRespawnButton();
        EXPECT_EQ(health->CurrentHealth, 100);
        EXPECT_FALSE(damage->IsDead);
        // The respawn disables the player on the way, so it must be active again at the end.
        EXPECT_TRUE(player->activeSelf());
        EXPECT_EQ(player->transform()->position(), c.stayWhereDied ? died : (engine::Vector3{2, 0, 3}));
    }
}

TEST_F(RespawnTest, SetNewRespawnPointTakesThePositionOrTheFirstPoint) {
    Begin();
    EXPECT_EQ(respawn->RespawnPosition(), (engine::Vector3{0, 0, 0})); // zero until set
    respawn->SetNewRespawnPoint();
    // Without an argument the first point of the list is taken.
    EXPECT_EQ(respawn->RespawnPosition(), (engine::Vector3{5, 0, 5}));
    respawn->SetNewRespawnPoint({1, 2, 3});
    EXPECT_EQ(respawn->RespawnPosition(), (engine::Vector3{1, 2, 3}));
    // The list was copied when the component was created: later edits do not reach it.
    points->RespawnPointsList.clear();
    respawn->SetNewRespawnPoint();
    EXPECT_EQ(respawn->RespawnPosition(), (engine::Vector3{5, 0, 5}));
}

TEST_F(HealthTest, SetNewRespawnPointWithNoPointsLeavesThePosition) {
    struct Case {
        const char* name;
        bool withPointsComponent;
    };
    for (const Case& c : {Case{"empty list", true}, Case{"no respawn points at all", false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* hud = engine::GameObject::Create("HudRespawn");
        hud->SetActive(false);
        Respawn* respawn = hud->AddComponent<Respawn>();
        if (c.withPointsComponent)
            respawn->_spawnPoints = engine::GameObject::Create("Points")->AddComponent<RespawnPoints>();
        respawn->_player = player->transform();
        hud->SetActive(true);
        Steps(1);
        // A position other than the zero default is stored first. Otherwise a call that leaves it
        // alone could not be told from one that resets it.
        respawn->SetNewRespawnPoint({4, 5, 6});
        respawn->SetNewRespawnPoint();
        EXPECT_EQ(respawn->RespawnPosition(), (engine::Vector3{4, 5, 6}));
    }
}

TEST_F(HealthTest, RespawnPointsInstanceIsTheFirstLiveOne) {
    RespawnPoints* first = engine::GameObject::Create("First")->AddComponent<RespawnPoints>();
    RespawnPoints* second = engine::GameObject::Create("Second")->AddComponent<RespawnPoints>();
    // A later component does not replace the one already registered.
    EXPECT_EQ(RespawnPoints::Instance(), first);
    engine::Destroy(first->gameObject());
    // Cleared at once by Destroy, before any step, and the surviving second component is not
    // promoted. Only one created afterwards takes the place.
    EXPECT_EQ(RespawnPoints::Instance(), nullptr);
    Steps(1);
    RespawnPoints* third = engine::GameObject::Create("Third")->AddComponent<RespawnPoints>();
    EXPECT_EQ(RespawnPoints::Instance(), third);
    (void)second;
    // The third component still exists here, so this checks that the static pointer itself is
    // cleared for a new run.
    ResetForNewRun();
    EXPECT_EQ(RespawnPoints::Instance(), nullptr);
}

TEST_F(HealthTest, TheHitMarkerGoesOffItsDelayAfterTheFirstOfTwoHits) {
    engine::GameObject* hud = engine::GameObject::Create("HitConfirm");
    hud->SetActive(false);
    auto* marker = engine::GameObject::Create("Marker", hud->transform())->AddComponent<engine::RectTransform>();
    marker->gameObject()->SetActive(false);
    HitConfirm* confirm = hud->AddComponent<HitConfirm>();
    confirm->_hitConfirm = marker;
    confirm->_dealySeconds = 0.5f;
    hud->SetActive(true);
    w.Step(0.01f);

    struct Moment {
        float at; // seconds after the first hit
        bool shown;
    };
    // The hits come at 0 and 0.1 s and the delay is 0.5 s. The moments 0.52 and 0.58 decide it:
    // had the second hit restarted the delay, the marker would stay until 0.6 s.
    const Moment moments[] = {{0.0f, true},   {0.05f, true},  {0.1f, true},  {0.45f, true},
                              {0.52f, false}, {0.58f, false}, {0.62f, false}};
    HitConfirm::Hit.Invoke();
    float now = 0;
    bool secondHit = false;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The small margin absorbs the rounding that builds up from adding 0.01f again and again,
        // which could otherwise cause one step too many.
        while (now + 1e-4f < m.at) {
            w.Step(0.01f);
            now += 0.01f;
            // The second hit is sent inside the stepping loop, so it has already happened when the
            // 0.1 s moment is checked.
            if (!secondHit && now + 1e-4f >= 0.1f) {
                HitConfirm::Hit.Invoke();
                secondHit = true;
            }
        }
        EXPECT_EQ(marker->gameObject()->activeSelf(), m.shown);
    }
}

TEST_F(HealthTest, AnEnemyFiringAtThePlayerPointsTheHudArrowAtIt) {
    // The camera at the player's eyes, looking along +Z.
    engine::GameObject* eye = engine::GameObject::Create("Eye", player->transform());
    eye->transform()->SetLocalPosition({0, 1.6f, 0});

    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({-10, 0, 0}); // on the player's left
    DamageVectorIndicator* cueSource = enemy->AddComponent<DamageVectorIndicator>();
    Begin();
    // Nobody listens yet: nothing to show, nothing breaks.
    cueSource->DamageVectorIndicatorEvent.Invoke();

    engine::GameObject* hud = engine::GameObject::Create("Arrows");
    hud->SetActive(false);
    auto* arrows = hud->AddComponent<kits::hud::DamageDirectionIndicator>();
    auto* arrow = engine::GameObject::Create("Arrow", hud->transform())->AddComponent<engine::RectTransform>();
    arrows->_arrows.push_back(arrow);
    arrows->_camera = eye->transform();
    arrows->_radius = 50;
    DamageDirectionCue* bridge = hud->AddComponent<DamageDirectionCue>();
    bridge->_indicator = arrows;
    std::vector<IndicatorInfo> infos;
    DamageDelegate::OnIndicator.Add(hud, [&infos](const IndicatorInfo& i) { infos.push_back(i); });
    hud->SetActive(true);
    Steps(1);

    cueSource->DamageVectorIndicatorEvent.Invoke();
    // Exactly one: the cue sent before anyone listened is not kept and delivered later.
    ASSERT_EQ(infos.size(), 1u);
    // The vector runs from the player to the enemy in world space and keeps its length of 10.
    EXPECT_EQ(infos[0].Direction, (engine::Vector3{-10, 0, 0}));
    EXPECT_EQ(infos[0].Sender.get(), enemy);
    EXPECT_FLOAT_EQ(infos[0].TimeToShow, 7);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    // The arrow sits on a circle of radius 50 around the centre, so an enemy directly to the left
    // puts it at (-50, 0).
    EXPECT_NEAR(arrow->anchoredPosition.x, -50, 0.01f);
    EXPECT_NEAR(arrow->anchoredPosition.y, 0, 0.01f);

    // The player turns to face the enemy: the arrow moves to the top.
    player->transform()->SetRotation(engine::Quaternion::Euler({0, -90, 0}));
    Steps(1);
    EXPECT_NEAR(arrow->anchoredPosition.x, 0, 0.01f);
    EXPECT_NEAR(arrow->anchoredPosition.y, 50, 0.01f);
    // Longer than the 7 s the cue asks for, even without the step already run.
    w.RunFor(7.1f);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

} // namespace
} // namespace game::test
