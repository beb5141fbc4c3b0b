/*
 * Checks that animation playback makes no heap allocations once it has warmed up. Twenty
 * characters with a two-layer controller and twenty looping boxes run side by side, while a Driver
 * on each character keeps parameters, fades and restarts changing. After the warm-up frames an
 * allocation count is taken over 600 more, and a listener's step count and last string show that
 * the work really happened.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/tests/ControllerBuilders.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

struct Listener : Component {
    int steps = 0;
    std::string last;
    void Step() { ++steps; }
    void Say(const std::string& s) { last = s; }
    STRIKE_REFLECT(Listener, Component) {
        r.Method("Step", &Listener::Step);
        r.Method("Say", &Listener::Say);
    }
};

// Feeds the animator every frame the way the character does.
struct Driver : Component {
    Animator* animator = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        // The target flips between 0 and 1 every 30 frames, and the damped value crosses the 0.1
        // threshold both ways, so the base layer keeps blending between Idle and Walk.
        animator->SetFloat("Movement", (frame / 30) % 2 ? 1.0f : 0.0f, 0.1f, 1 / 60.f);
        animator->SetBool("Aim", (frame / 45) % 2 == 0);
        // Frame 20 fades Fire in on layer 1 and frame 50 restarts it outright; on frame 100 both
        // happen, and the restart comes last.
        if (frame % 20 == 0) animator->CrossFadeInFixedTime("Fire", 0.05f, 1);
        if (frame % 50 == 0) animator->Play("Fire", 1, 0);
        (void)animator->GetFloat("Movement");
        (void)animator->IsInState(0, "Walk");
    }
};

TEST(AnimationAllocationTest, SteadyStateFramesAllocateNothing) {
    HeadlessWorld w;
    RegisterAnimationTypes();
    content::TypeRegistry::Get().Register<Listener>();

    AnimationEvent say = Ev(0.1f, "Say");
    // The text is too long for a string's inline buffer, so passing it through a fresh string for
    // each event would show up in the count.
    say.stringParameter = "a text longer than any small string buffer";
    AnimatorState walk =
        State("Walk", 0.5f, true, {Ev(0.25f, "Step"), say}, {When("Idle", {Cond(Mode::Less, "Movement", 0.1f)}, 0.2f)});
    walk.clip.curves = {Curve("Arms", TransformProperty::LocalPosition, AnimationCurve::Linear(0, 0, 0.5f, 1)),
                        Curve("Arms", TransformProperty::LocalRotation, AnimationCurve::Linear(0, 0, 0.5f, 30))};
    AnimatorController c;
    c.parameters = {Param("Movement", Type::Float), Param("Aim", Type::Bool)};
    c.layers = {Layer("Base", {State("Idle", 1, true, {Ev(0.5f, "Step")},
                                     {When("Walk", {Cond(Mode::Greater, "Movement", 0.1f)}, 0.2f)}),
                               walk}),
                Layer("Overlay", {State("Default", 1, true),
                                  State("Fire", 0.25f, false, {Ev(0, "Step")}, {ExitTo("Default", 0.05f)})})};
    Prepared(c);

    AnimationClip door;
    door.length = 0.7f;
    door.loop = true;
    door.curves = {Curve("", TransformProperty::LocalScale, AnimationCurve::Linear(0, 1, 0.7f, 2))};
    door.events = {Ev(0.3f, "Step")};
    std::string error;
    // The clip is assigned straight to the Animation components rather than through a controller,
    // so it has to be checked and have its events ordered here.
    ASSERT_TRUE(door.OnLoaded(error)) << error;

    Listener* character = nullptr;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Character");
        GameObject::Create("Arms", go->transform());
        auto* animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = &c;
        character = go->AddComponent<Listener>();
        go->AddComponent<Driver>()->animator = animator;
        auto* box = GameObject::Create("Box")->AddComponent<Animation>();
        box->clip = &door;
        box->gameObject()->AddComponent<Listener>();
    }
    w.RunFrames(240); // warm up: bindings, type lookups, argument buffers

    // Taken before the scope opens, so that the check below counts only steps raised in the
    // measured frames.
    const int before = character->steps;
    AllocationScope scope;
    w.RunFrames(600);
    // Read directly after the frames, before the later checks can do work of their own.
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(character->steps, before + 20); // events, blends and curves really ran
    EXPECT_EQ(character->last, say.stringParameter);
}

} // namespace
