/*
 * Times one frame of a world with 500 animated characters, each running a locomotion layer and an
 * overlay layer for firing. The controller is assembled in code and shared: each Animator holds a
 * pointer to the same instance, which must outlive them. A feeder on each character sets the
 * parameters from its own frame counter, so all characters change state together. Sixty frames run
 * untimed, then each timed step counts as 500 items.
 */
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// The walk clip's event names its function "Step", so the reflected method name here has to stay
// the same as that string.
struct Steps : Component {
    int steps = 0;
    void Step() { ++steps; }
    STRIKE_REFLECT(Steps, Component) { r.Method("Step", &Steps::Step); }
};

// Feeds locomotion floats every frame and fires now and then, as the character does.
struct Feeder : Component {
    Animator* animator = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        // Integer division gives a square wave: frames 1 to 39 ask for 0, 40 to 79 for 1, 80 to
        // 119 for 0 again.
        animator->SetFloat("Movement", (frame / 40) % 2 ? 1.0f : 0.0f, 0.1f, 1 / 60.f);
        animator->SetFloat("Aiming", (frame / 90) % 2 ? 1.0f : 0.0f, 0.2f, 1 / 60.f);
        animator->SetBool("Running", (frame / 120) % 2 == 1);
        // Layer 1 is the overlay, second in the controller's list, so firing leaves the locomotion
        // layer's state alone.
        if (frame % 15 == 0) animator->CrossFadeInFixedTime("Fire", 0.05f, 1);
    }
};

AnimatorState MakeState(const char* name, float length, bool loop) {
    AnimatorState s;
    s.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    return s;
}

AnimatorCondition Cond(Mode mode, const char* p, float threshold = 0) {
    AnimatorCondition c;
    c.mode = mode;
    c.parameter = p;
    c.threshold = threshold;
    return c;
}

AnimatorStateTransition To(const char* dest, std::vector<AnimatorCondition> conditions, bool exit, float duration) {
    AnimatorStateTransition t;
    t.destinationState = dest;
    t.conditions = std::move(conditions);
    t.hasExitTime = exit;
    t.duration = duration;
    return t;
}

AnimatorController MakeController() {
    AnimatorController c;
    for (const char* f : {"Movement", "Aiming"}) {
        AnimatorControllerParameter p;
        p.name = f;
        p.type = Type::Float;
        c.parameters.push_back(p);
    }
    AnimatorControllerParameter running;
    running.name = "Running";
    running.type = Type::Bool;
    c.parameters.push_back(running);

    AnimatorState idle = MakeState("Idle", 2, true);
    idle.transitions = {To("Walk", {Cond(Mode::Greater, "Movement", 0.1f)}, false, 0.2f)};
    AnimatorState walk = MakeState("Walk", 1, true);
    // Walk can leave both ways, while Run can leave only when "Running" goes off, whatever
    // "Movement" does in the meantime.
    walk.transitions = {To("Idle", {Cond(Mode::Less, "Movement", 0.1f)}, false, 0.2f),
                        To("Run", {Cond(Mode::If, "Running")}, false, 0.15f)};
    AnimationEvent step;
    step.time = 0.5f;
    step.functionName = "Step";
    walk.clip.events = {step};
    TransformCurve bob;
    bob.path = "Arms";
    bob.property = TransformProperty::LocalPosition;
    // The first and last keys are equal, so the one-second walk loop closes without a jump.
    bob.y = AnimationCurve({{0, 0}, {0.5f, -0.02f}, {1, 0}});
    walk.clip.curves = {bob};
    AnimatorState run = MakeState("Run", 0.8f, true);
    run.transitions = {To("Walk", {Cond(Mode::IfNot, "Running")}, false, 0.15f)};
    run.clip.curves = {bob};
    AnimatorControllerLayer base;
    base.name = "Layer Base";
    base.states = {idle, walk, run};

    AnimatorState fire = MakeState("Fire", 0.25f, false);
    fire.clip.events = {step};
    // With no conditions, the exit time alone takes Fire back to Default.
    fire.transitions = {To("Default", {}, true, 0.05f)};
    TransformCurve kick;
    kick.path = "Arms";
    kick.property = TransformProperty::LocalRotation;
    kick.x = AnimationCurve({{0, 0}, {0.05f, -4}, {0.25f, 0}});
    fire.clip.curves = {kick};
    AnimatorControllerLayer overlay;
    overlay.name = "Layer Overlay";
    overlay.states = {MakeState("Default", 1, true), fire};
    c.layers = {base, overlay};
    std::string error;
    c.OnLoaded(error);
    return c;
}

void BM_Frame500Animators(benchmark::State& state) {
    // Declared before the world so that it is destroyed after it: the animators keep its address.
    AnimatorController controller = MakeController();
    testing::HeadlessWorld w;
    RegisterAnimationTypes();
    content::TypeRegistry::Get().Register<Steps>();
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Character");
        // The child's name has to match the "Arms" path of the curves.
        GameObject::Create("Arms", go->transform());
        auto* animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = &controller;
        go->AddComponent<Steps>();
        go->AddComponent<Feeder>()->animator = animator;
    }
    w.RunFrames(60);
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500Animators)->Unit(benchmark::kMicrosecond);

} // namespace
