// A small character for the weapon tests: it keeps the action flags the clips' events clear, fires
// and reloads as the game's character does, and holds a world camera, the arms animator and an
// inventory: Character -> Camera -> Holder (Animator, CharacterAnimationEvents) -> Pose -> Inventory.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/render/Camera.h"
#include "kits/rig/CharacterAnimationEvents.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/Muzzle.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/ShotSpawner.h"
#include "kits/rig/Weapon.h"
#include "kits/rig/testing/StandInCharacter.h"

namespace kits::rig::testing {

// TryFire and PlayReload raise bolting and reloading, and the AnimationEnded overrides lower them,
// so an action lasts until the end event of its clip arrives. The counters beside them let a test
// tell that an action ended once and not twice.
class TestCharacter : public StandInCharacter {
public:
    engine::Animator* arms = nullptr;
    bool bolting = false, holstering = false;
    // Minus infinity makes the time since the last shot infinite, so the first pull passes the
    // rate check at any positive rate.
    float lastShotTime = -engine::Mathf::Infinity;
    std::vector<int> ammunitionSeen; // the held weapon's count after every change, while reloading

    // The game's fire rule: refused while an action runs, before the shot interval has passed, or
    // with an empty magazine (then the click plays instead).
    bool TryFire() {
        WeaponBehaviour* w = Held();
        if (!w || reloading || bolting || inspecting || holstering) return false;
        // Checked before the rate, so an empty pull clicks at once. It also moves lastShotTime, so
        // after a click and a refill one full interval must still pass before a shot.
        if (!w->HasAmmunition()) {
            lastShotTime = engine::Time::time();
            arms->CrossFadeInFixedTime("Fire Empty", 0.05f, arms->GetLayerIndex("Layer Overlay"));
            return false;
        }
        const float now = engine::Time::time();
        // The comparison is strict: at 480 rounds a minute the interval is 0.125 s, and a pull
        // exactly 0.125 s after the last shot is refused. A rate of 0 gives an infinite interval,
        // which refuses even the first.
        if (!(now - lastShotTime > 60.0f / static_cast<float>(w->GetRateOfFire()))) return false;
        ++shotsFired;
        lastShotTime = now;
        w->Fire(1);
        // A weapon from ArmBare brings no controller, so there may be no state to fade to.
        if (arms->runtimeAnimatorController)
            arms->CrossFadeInFixedTime("Fire", 0.05f, arms->GetLayerIndex("Layer Overlay"));
        // Asked after Fire has spent its cartridge. The last round therefore leaves bolting unset,
        // and the weapon goes on to the automatic reload below if it has one.
        if (w->IsBoltAction() && w->HasAmmunition()) {
            bolting = true;
            arms->SetBool("Bolt Action", true);
        }
        if (!w->HasAmmunition() && w->GetAutomaticallyReloadOnEmpty())
            StartCoroutine(ReloadAfter(w->GetAutomaticallyReloadOnEmptyDelay()));
        return true;
    }

    void PlayReload() {
        WeaponBehaviour* w = Held();
        if (!w) return;
        // The cycled reload is chosen first, whatever is left in the magazine; only the other
        // weapons have separate clips for a partly filled and an empty one.
        const char* state = w->HasCycledReload() ? "Reload Open" : w->HasAmmunition() ? "Reload" : "Reload Empty";
        arms->Play(state, arms->GetLayerIndex("Layer Actions"), 0);
        reloading = true;
        w->Reload();
    }

    void Update() override {
        WeaponBehaviour* w = Held();
        if (!w || !arms) return;
        // Adds a count only when it differs from the last one kept, so a reload from 3 to 5, one
        // at a time, reads 3, 4, 5 however many frames it takes. The list is not cleared between
        // reloads.
        if (reloading && (ammunitionSeen.empty() || ammunitionSeen.back() != w->GetAmmunitionCurrent()))
            ammunitionSeen.push_back(w->GetAmmunitionCurrent());
        // A cycled reload ends once the magazine is full.
        if (arms->runtimeAnimatorController && arms->GetBool("Reloading") &&
            w->GetAmmunitionTotal() - w->GetAmmunitionCurrent() <= 0)
            arms->SetBool("Reloading", false);
    }

    void AnimationEndedBolt() override {
        bolting = false;
        // Undoes the parameter TryFire set, together with the flag.
        arms->SetBool("Bolt Action", false);
        ++boltsEnded;
    }
    void AnimationEndedReload() override {
        reloading = false;
        ++reloadsEnded;
    }
    void AnimationEndedHolster() override { holstering = false; }

    int boltsEnded = 0, reloadsEnded = 0;

private:
    engine::Routine ReloadAfter(float delay) {
        co_await engine::WaitForSeconds(delay);
        // PlayReload asks for the held weapon again, so the reload goes to whatever is held once
        // the delay is over.
        PlayReload();
    }
};

// Keeps every pellet handed over.
struct RecordingSpawner : ShotSpawner {
    std::vector<Shot> shots;
    void SpawnShot(const Shot& shot) override { shots.push_back(shot); }
};

class WeaponFixture : public ::testing::Test {
protected:
    WeaponFixture() : db(STRIKE_CONTENT_DIR) {
        // Both sets of types are registered before a test can load its first template.
        engine::RegisterEngineTypes();
        RegisterRigTypes();
        engine::GameObject* root = engine::GameObject::Create("Character");
        character = root->AddComponent<TestCharacter>();
        engine::GameObject* eyes = engine::GameObject::Create("Camera", root->transform());
        eyes->transform()->SetLocalPosition({0, 1.6f, 0});
        character->camera = eyes->AddComponent<engine::Camera>();
        eyes->AddComponent<engine::AudioListener>();
        engine::GameObject* holder = engine::GameObject::Create("Holder", eyes->transform());
        character->arms = holder->AddComponent<engine::Animator>();
        holder->AddComponent<CharacterAnimationEvents>();
        engine::GameObject* pose = engine::GameObject::Create("Pose", holder->transform());
        inventory = engine::GameObject::Create("Inventory", pose->transform())->AddComponent<Inventory>();
        character->inventory = inventory;
    }
    // The spawner is shared by all weapons and tests pass in the address of a local one, so it is
    // cleared before the next test.
    ~WeaponFixture() override { Weapon::SetShotSpawner(nullptr); }

    // A content weapon, added, held and played by the arms.
    Weapon* Arm(const char* templatePath) {
        auto tmpl = db.LoadTemplate(templatePath);
        EXPECT_NE(tmpl, nullptr) << templatePath;
        if (!tmpl) return nullptr;
        // AddWeapon receives only a reference, so the fixture keeps the template alive for the
        // rest of the test.
        templates.push_back(tmpl);
        inventory->AddWeapon(*tmpl);
        // Equips the weapon just added, the last in the list: after a third one the index is 2.
        inventory->Init(inventory->GetWeaponCount() - 1);
        // Null if the equipped item is not a Weapon, which callers must check.
        auto* weapon = dynamic_cast<Weapon*>(inventory->GetEquipped());
        if (weapon) character->arms->runtimeAnimatorController = weapon->GetAnimatorController();
        return weapon;
    }

    // A bare weapon made in code: a muzzle at its front and nothing else.
    Weapon* ArmBare(int magazine, int rate) {
        // Magazine and rate are captured by value, because the template keeps this function after
        // ArmBare has returned.
        auto tmpl = std::make_shared<engine::Template>("Bare", [magazine, rate](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create("Bare", parent);
            auto* weapon = go->AddComponent<Weapon>();
            weapon->ammunitionTotal = magazine;
            weapon->roundsPerMinutes = rate;
            engine::GameObject* front = engine::GameObject::Create("Muzzle", go->transform());
            front->transform()->SetLocalPosition({0, 0, 0.5f});
            weapon->muzzle = front->AddComponent<Muzzle>();
            return go;
        });
        templates.push_back(tmpl);
        inventory->AddWeapon(*tmpl);
        inventory->Init(inventory->GetWeaponCount() - 1);
        return dynamic_cast<Weapon*>(inventory->GetEquipped());
    }

    // Declared first because audio is built from its world. Members go in reverse order, so the
    // world outlives the audio engine, the database and the templates.
    engine::testing::HeadlessWorld w;
    engine::AudioEngine audio{w.world()};
    engine::content::AssetDatabase db;
    TestCharacter* character = nullptr;
    Inventory* inventory = nullptr; // the character's, with its weapon list
    std::vector<std::shared_ptr<const engine::Template>> templates;
};

} // namespace kits::rig::testing
