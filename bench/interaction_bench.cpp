/*
 * Measures the time and the heap allocations of a frame in which an interactor looks for doors, in
 * three cases chosen by the benchmark's argument. The HUD and the eye are each kept inactive while
 * their components are wired up, then activated. The warm-up and the timed loop both step by the
 * fixed time step.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/interaction/Door.h"
#include "game/interaction/Interactor.h"
#include "game/ui/GameCanvas.h"
#include "kits/hud/OutlineHighlight.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace game;

namespace {

// Frames of the interactor among a row of doors, with the HUD button and the outline: state 0 looks
// at nothing, 1 at an available door (the button's action is bound each frame), 2 at an open one.
void BM_InteractorFrame(benchmark::State& state) {
    game::ResetForNewRun();
    testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    GameObject* hud = GameObject::Create("Hud");
    // Inactive until the button and the keys are set, so that whatever runs on activation finds
    // them in place.
    hud->SetActive(false);
    auto* canvas = hud->AddComponent<GameCanvas>();
    GameObject* button = GameObject::Create("Btn", hud->transform());
    canvas->_interactBtn = button->AddComponent<Button>();
    GameObject::Create("Label", button->transform())->AddComponent<Text>();
    canvas->_openKey = "Interact.Open";
    canvas->_useKey = "Interact.Use";
    canvas->_keyHint = std::string("F"); // a move: GCC 12 warns falsely on assigning a short literal here
    hud->SetActive(true);
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Door");
        // The doors stand 2 apart from x = -20 to x = 18, which puts door 10 at x = 0.
        go->transform()->SetPosition({static_cast<float>(i) * 2 - 20, 1, 1.5f});
        go->AddComponent<BoxCollider>();
        go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Cube;
        go->AddComponent<MeshRenderer>();
        auto* door = go->AddComponent<Door>();
        if (state.range(0) == 2) door->Change(true);
    }
    GameObject* eye = GameObject::Create("Eye");
    // At x = 1 the eye is midway between the doors at 0 and 2; at x = 0 it is level with door 10.
    eye->transform()->SetPosition({state.range(0) == 0 ? 1.0f : 0.0f, 1, 0});
    auto* camera = eye->AddComponent<Camera>();
    // The camera is already there; the interactor is added while inactive because its camera and
    // outline are assigned only afterwards.
    eye->SetActive(false);
    auto* interactor = eye->AddComponent<Interactor>();
    interactor->_interactCamera = camera;
    interactor->_outline = eye->AddComponent<kits::hud::OutlineHighlight>();
    eye->SetActive(true);
    w.RunFrames(5, Time::fixedDeltaTime());
    testing::AllocationScope scope;
    for (auto _ : state) w.Step(Time::fixedDeltaTime());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InteractorFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
