/*
 * Plays a first-person character, built from the content templates with two weapons and the
 * desktop HUD, through a scripted round of moving, firing and reloading. Each timed iteration is
 * 10,000 frames, and allocations and shots are summed over all iterations. The shot count shows
 * that the script really fired, so a fast result cannot come from an idle character.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/core/RunReset.h"
#include "game/player/Character.h"
#include "game/player/CharacterInputGate.h"
#include "kits/rig/InventoryBehaviour.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

void BM_CharacterWithDesktopHud10000Frames(benchmark::State& state) {
    game::ResetForNewRun();
    game::RegisterGameTypes();
    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    content::AssetDatabase db(STRIKE_CONTENT_DIR);

    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at height 0; the player starts 0.05
    // above it.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {400, 1, 400};
    GameObject::Create("Gate")->AddComponent<game::CharacterInputGate>();

    auto player = db.LoadTemplate("templates/player/FirstPersonPlayer");
    auto hudTemplate = db.LoadTemplate("templates/hud/DesktopHud");
    std::vector<std::shared_ptr<const Template>> weapons{db.LoadTemplate("templates/weapons/RifleM4"),
                                                         db.LoadTemplate("templates/weapons/PistolM9")};
    // Checked before anything is instantiated, because the templates are dereferenced below.
    if (!player || !hudTemplate || !weapons[0] || !weapons[1]) {
        state.SkipWithError("content templates missing");
        return;
    }
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    Instantiate(*hudTemplate, hud->transform());
    GameObject* body = Instantiate(*player, Vector3{0, 0.05f, 0}, Quaternion::identity());
    auto* character = body->GetComponent<game::Character>();
    for (const auto& t : weapons) character->GetInventory()->AddWeapon(*t);
    character->GetInventory()->Init(0);
    character->RefreshWeaponSetup();

    long shots = 0;
    int lastAmmunition = character->GetEquippedWeapon()->GetAmmunitionCurrent();
    // A round of play: walk and look while holding the trigger, release, reload; 240 frames.
    auto playRound = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            // A block of 10,000 frames is 41 whole rounds and 160 frames more, so its last round
            // ends at t = 159, after the release but one frame before the reload.
            const int t = f % 240;
            character->OnMove({t < 120 ? 0.3f : -0.3f, t < 120 ? 0.5f : -0.5f});
            character->OnLook({t < 120 ? 1.0f : -1.0f, 0});
            if (t == 0) character->OnTryFire(0);
            if (t < 150) character->OnTryFire(1);
            if (t == 150) character->OnTryFire(2);
            if (t == 160) character->OnTryPlayReload();
            w.Step();
            const int ammunition = character->GetEquippedWeapon()->GetAmmunitionCurrent();
            // Only a drop counts: going from 30 to 28 adds 2 shots, and a reload back to 30 adds
            // none.
            if (ammunition < lastAmmunition) shots += lastAmmunition - ammunition;
            lastAmmunition = ammunition;
        }
    };
    playRound(2 * 240); // pools, casings and animator bindings made
    // The warm-up's shots are dropped, but the last ammunition count carries on into the timed
    // frames.
    shots = 0;
    size_t allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        testing::AllocationScope scope;
        playRound(10000);
        allocations += scope.count();
        frames += 10000;
    }
    state.SetItemsProcessed(frames);
    state.counters["allocations"] = double(allocations);
    state.counters["shots"] = double(shots);
    game::ResetForNewRun();
}
BENCHMARK(BM_CharacterWithDesktopHud10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
