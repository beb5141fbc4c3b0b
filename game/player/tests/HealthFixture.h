#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/RunReset.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "kits/hud/HudDamageDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

// Hears a health's events and the cursor state, in the order they come.
struct HealthLog : engine::Component {
    std::vector<std::string> entries;
    std::vector<float> damages;
    int deaths = 0;
    int respawns = 0;
    PlayerHealth* health = nullptr;
    PlayerDamage* damage = nullptr;

    void Listen(PlayerHealth* h, PlayerDamage* d) {
        health = h;
        damage = d;
        h->DamageEvent.Add(this, &HealthLog::OnDamage);
        h->DeathEvent.Add(this, &HealthLog::OnDeath);
        h->RespawnEvent.Add(this, &HealthLog::OnRespawn);
        GameFlowEvents::CursorState.Add(this, &HealthLog::OnCursor);
    }
    void OnDamage(float amount) {
        damages.push_back(amount);
        entries.push_back("damage");
    }
    void OnDeath() {
        ++deaths;
        entries.push_back("death");
    }
    void OnRespawn() {
        ++respawns;
        // What the character's revival sees when it hears the event.
        entries.push_back("respawn health=" + std::to_string(health->CurrentHealth) +
                          (damage->IsDead ? " dead" : " alive"));
    }
    void OnCursor(bool state) { entries.push_back(state ? "cursor on" : "cursor off"); }
};

// Notes when the player object is switched off and on, and where it stands when it comes back.
struct ActivationLog : engine::Component {
    std::vector<std::string>* entries = nullptr;
    void OnEnable() override {
        if (!entries) return;
        const engine::Vector3 p = transform()->position();
        entries->push_back("enable at " + std::to_string(static_cast<int>(p.x)) + "," +
                           std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    void OnDisable() override {
        if (entries) entries->push_back("disable");
    }
};

// A fresh run with a physics world, a player (capsule controller, health, damage) at the origin
// and a HUD damage display with a bar, an overlay and a death screen holding a respawn button.
class HealthTest : public ::testing::Test {
protected:
    // Static events and slots start as in a new run, before the world is made.
    struct FreshRun {
        FreshRun() { ResetForNewRun(); }
    };

    HealthTest() {
        player = engine::GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition({0, 0, 0});
        controller = player->AddComponent<engine::CharacterController>();
        controller->center = {0, 1, 0};
        health = player->AddComponent<PlayerHealth>();
        damage = player->AddComponent<PlayerDamage>();
        log = player->AddComponent<HealthLog>();

        engine::GameObject* hud = engine::GameObject::Create("Hud");
        hud->SetActive(false); // wakes wired
        hud->AddComponent<engine::RectTransform>();
        bar = engine::GameObject::Create("Bar", hud->transform())->AddComponent<engine::Slider>();
        overlay = engine::GameObject::Create("Overlay", hud->transform())->AddComponent<engine::Image>();
        deathScreen = engine::GameObject::Create("DeathScreen", hud->transform());
        deathScreen->SetActive(false);
        respawnButton = engine::GameObject::Create("Respawn", deathScreen->transform())->AddComponent<engine::Button>();
        display = hud->AddComponent<kits::hud::HudDamageDisplay>();
        display->_healthBar = bar;
        display->_redOverlay = overlay;
        display->_deathScreen = deathScreen;
        display->_respawnButton = respawnButton;
        hud->SetActive(true);
    }
    ~HealthTest() override { ResetForNewRun(); }

    // Runs the first frame (Awake, Start) and binds the log and the display.
    void Begin() {
        Steps(1);
        log->Listen(health, damage);
        display->Setup(static_cast<float>(health->CurrentHealth), 100);
        display->Bind(health->DamageEvent, health->DeathEvent);
    }
    void Steps(int n) { w.RunFrames(n, engine::Time::fixedDeltaTime()); }

    engine::GameObject* TriggerBox(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return go;
    }

    FreshRun fresh;
    engine::testing::HeadlessWorld w;
    engine::PhysicsWorld physics{w.world()};
    engine::GameObject* player = nullptr;
    engine::CharacterController* controller = nullptr;
    PlayerHealth* health = nullptr;
    PlayerDamage* damage = nullptr;
    HealthLog* log = nullptr;
    engine::Slider* bar = nullptr;
    engine::Image* overlay = nullptr;
    engine::GameObject* deathScreen = nullptr;
    engine::Button* respawnButton = nullptr;
    kits::hud::HudDamageDisplay* display = nullptr;
};

} // namespace game::test
