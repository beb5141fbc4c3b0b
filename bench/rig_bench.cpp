// The player's rig as a level runs it: a character on a floor with four catalogue weapons in its
// inventory, walking in circles, firing its held weapon in bursts, reloading through the arms' clips
// (shells thrown, sounds and noise made) and changing weapon now and then. After a warm-up in which
// every weapon has been held, fired and reloaded, 10,000 frames must allocate nothing.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "kits/rig/CharacterAnimationEvents.h"
#include "kits/rig/CharacterBehaviour.h"
#include "kits/rig/Inventory.h"
#include "kits/rig/Movement.h"
#include "kits/rig/Noise.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/ShotSpawner.h"
#include "kits/rig/Weapon.h"
#include "kits/rig/testing/StandInCharacter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using namespace kits::rig;

namespace {

// Just enough of the game's character to drive the rig: trigger, reload, weapon change and the
// flags the clips' events clear.
class BenchCharacter : public kits::rig::testing::StandInCharacter {
public:
    Animator* arms = nullptr;
    bool bolting = false, holstering = false;
    int frame = 0;
    // Minus infinity makes the time since the last shot infinite, so the first shot passes the
    // rate check whatever the clock says.
    float lastShotTime = -Mathf::Infinity;

    void Update() override {
        ++frame;
        move = {std::sin(float(frame) * 0.01f), std::cos(float(frame) * 0.013f)};
        WeaponBehaviour* w = Held();
        if (!w) return;
        // A weapon change falls due every 900 frames. One that meets a reload or a bolt action is
        // skipped, not put off: the next chance is 900 frames later.
        if (frame % 900 == 0 && !reloading && !bolting) Equip(inventory->GetNextIndex());
        // Gives bursts of 80 frames with pauses of 40: frames 40 to 119 hold the trigger, 120 to
        // 159 release it.
        const bool trigger = (frame / 40) % 3 != 0;
        if (trigger && !reloading && !bolting && !holstering) {
            const float now = Time::time();
            if (!w->HasAmmunition()) {
                // Pulling the trigger on an empty weapon starts a reload in place of a shot.
                PlayReload();
            } else if (now - lastShotTime > 60.0f / float(w->GetRateOfFire())) {
                // Counts the shots of the current burst; releasing the trigger sets it back to 0.
                // The rate of fire is in shots per minute, so 600 asks for more than 0.1 s between
                // shots.
                ++shotsFired;
                lastShotTime = now;
                w->Fire(1);
                arms->CrossFadeInFixedTime("Fire", 0.05f, arms->GetLayerIndex("Layer Overlay"));
                // The bolt is worked only if a round is left. After the last one bolting stays
                // false, so the next pull can go straight to the reload.
                if (w->IsBoltAction() && w->HasAmmunition()) {
                    bolting = true;
                    arms->SetBool("Bolt Action", true);
                }
            }
        } else if (!trigger) {
            shotsFired = 0;
        }
        // Ends the animator's reload state once the weapon is full, that is when total minus
        // current reaches 0. This is the animator's parameter, separate from the reloading flag
        // that blocks the trigger.
        if (arms->GetBool("Reloading") && w->GetAmmunitionTotal() - w->GetAmmunitionCurrent() <= 0)
            arms->SetBool("Reloading", false);
        arms->SetFloat("Movement", std::fmin(std::fabs(move.x) + std::fabs(move.y), 1.0f), 0.15f, Time::deltaTime());
    }

    // Clears the flags first, because the old weapon's clip may no longer deliver the event that
    // would clear them, and a bolting flag left set would block firing and further changes. The
    // controller is read after the inventory has switched, so that Held() gives the new weapon.
    // Needs a weapon at index.
    void Equip(int index) {
        reloading = bolting = false;
        inventory->Equip(index);
        arms->runtimeAnimatorController = Held()->GetAnimatorController();
    }

    // Picks the clip by weapon: one with a cycled reload plays "Reload Open"; others play "Reload"
    // with rounds left and "Reload Empty" without. The choice is made before w->Reload(), which
    // could change the ammunition it depends on.
    void PlayReload() {
        WeaponBehaviour* w = Held();
        const char* s = w->HasCycledReload() ? "Reload Open" : w->HasAmmunition() ? "Reload" : "Reload Empty";
        arms->Play(s, arms->GetLayerIndex("Layer Actions"), 0);
        reloading = true;
        w->Reload();
    }

    // Frees the trigger after a bolt action. Until this runs, or Equip clears the flag, Update
    // neither fires nor changes weapon.
    void AnimationEndedBolt() override {
        bolting = false;
        arms->SetBool("Bolt Action", false);
    }
    void AnimationEndedHolster() override { holstering = false; }
};

// Counts pellets as the projectiles would take them.
struct CountingSpawner : ShotSpawner {
    long pellets = 0;
    void SpawnShot(const Shot&) override { ++pellets; }
};

void BM_CharacterWithFourWeapons10000Frames(benchmark::State& state) {
    RegisterEngineTypes();
    RegisterRigTypes();
    engine::testing::HeadlessWorld w;
    PhysicsWorld physics(w.world());
    AudioEngine audio(w.world());
    content::AssetDatabase db(STRIKE_CONTENT_DIR);

    GameObject* floor = GameObject::Create("Floor");
    // The floor's top lies at y = 0, and the character starts 0.1 above it.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};

    GameObject* body = GameObject::Create("Character");
    body->transform()->SetPosition({0, 0.1f, 0});
    auto* controller = body->AddComponent<CharacterController>();
    controller->center = {0, 0.9f, 0};
    auto* character = body->AddComponent<BenchCharacter>();
    body->AddComponent<Movement>();
    GameObject* eyes = GameObject::Create("Camera", body->transform());
    eyes->transform()->SetLocalPosition({0, 1.6f, 0});
    character->camera = eyes->AddComponent<Camera>();
    eyes->AddComponent<AudioListener>();
    GameObject* holder = GameObject::Create("Holder", eyes->transform());
    character->arms = holder->AddComponent<Animator>();
    holder->AddComponent<CharacterAnimationEvents>();
    GameObject* pose = GameObject::Create("Pose", holder->transform());
    character->inventory = GameObject::Create("Inventory", pose->transform())->AddComponent<Inventory>();

    // Holds a share in each template until the benchmark ends, as AddWeapon is given only a
    // reference.
    std::vector<std::shared_ptr<const Template>> templates;
    for (const char* path : {"templates/weapons/PistolM9", "templates/weapons/RifleAK", "templates/weapons/ShotgunPump",
                             "templates/weapons/SniperBolt"}) {
        templates.push_back(db.LoadTemplate(path));
        if (!templates.back()) {
            // Leaving here needs no clean-up: the spawner and the noise listener are not
            // registered yet.
            state.SkipWithError(path);
            return;
        }
        character->inventory->AddWeapon(*templates.back());
    }
    // Runs after all four weapons are added. Equip then also gives the arms the first weapon's
    // animator controller.
    character->inventory->Init(0);
    character->Equip(0);
    CountingSpawner spawner;
    // The spawner is a local reached through a static setter, and the noise listener captures the
    // local heard by reference. Both are taken out again at the end, or later shots and noises
    // would reach dead objects.
    Weapon::SetShotSpawner(&spawner);
    long heard = 0;
    Noise::Made().Add(body, [&heard](Vector3, float, Transform*) { ++heard; });

    // 3,660 frames hold the changes due at 900, 1,800, 2,700 and 3,600; if none is skipped, the
    // fourth returns to the first weapon.
    w.RunFrames(4 * 900 + 60); // every weapon held, fired, emptied and reloaded
    size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        engine::testing::AllocationScope scope;
        w.RunFrames(10000);
        allocations += scope.count();
        frames += 10000;
    }
    state.SetItemsProcessed(frames);
    state.counters["allocations"] = double(allocations);
    // Pellets and noises are counted from the first frame, warm-up included, while allocations
    // cover the measured frames only.
    state.counters["pellets"] = double(spawner.pellets);
    state.counters["shots_heard"] = double(heard);
    Weapon::SetShotSpawner(nullptr);
    Noise::Made().RemoveAll(body);
}
BENCHMARK(BM_CharacterWithFourWeapons10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
