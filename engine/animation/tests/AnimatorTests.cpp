/*
 * Drives an Animator with hand-built controllers in a headless world and checks what comes out:
 * events received by components, current and next states, parameter values and child transforms.
 * The fixture puts an Animator and a recording Receiver on one object; a test fills in a
 * controller, hands it over with Use, advances frames and then asserts. Playback advances with the
 * world's frames, so expected values follow from clip length, speed, time scale and frame count.
 * The tests go from event timing through transitions, playing and fading, and parameters to
 * curves.
 */
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/tests/ControllerBuilders.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace engine;
using namespace engine::testing;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// Answers clip events and records them with the game time they arrived at.
struct Receiver : Component {
    // One record shape serves all handlers: a handler fills the field for its argument type and
    // leaves the rest at zero or empty, and a bool is stored in i as 0 or 1.
    struct Call {
        std::string what;
        float time;
        int i = 0;
        float f = 0;
        std::string s;
    };
    std::vector<Call> calls;
    void Add(const char* what, int i = 0, float f = 0, std::string s = {}) {
        calls.push_back({what, Time::time(), i, f, std::move(s)});
    }
    void Hit() { Add("Hit"); }
    void HitInt(int v) { Add("HitInt", v); }
    void HitFloat(float v) { Add("HitFloat", 0, v); }
    void HitString(const std::string& v) { Add("HitString", 0, 0, v); }
    void HitBool(bool v) { Add("HitBool", v ? 1 : 0); }
    void Throw() { throw std::runtime_error("broken handler"); }
    int Count(const std::string& what) const {
        int n = 0;
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
    STRIKE_REFLECT(Receiver, Component) {
        r.Method("Hit", &Receiver::Hit);
        r.Method("HitInt", &Receiver::HitInt);
        r.Method("HitFloat", &Receiver::HitFloat);
        r.Method("HitString", &Receiver::HitString);
        r.Method("HitBool", &Receiver::HitBool);
        r.Method("Throw", &Receiver::Throw);
    }
};

// A second receiver type on the same object: events reach every component that declares the method.
struct OtherReceiver : Component {
    int hits = 0;
    void Hit() { ++hits; }
    STRIKE_REFLECT(OtherReceiver, Component) { r.Method("Hit", &OtherReceiver::Hit); }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The receiver types are registered so that events can find their methods by name through
    // reflection.
    AnimatorTest() {
        RegisterAnimationTypes();
        content::TypeRegistry::Get().Register<Receiver>();
        content::TypeRegistry::Get().Register<OtherReceiver>();
        go = GameObject::Create("Arms");
        animator = go->AddComponent<Animator>();
        receiver = go->AddComponent<Receiver>();
    }
    // The animator keeps a pointer to the controller, not a copy, so the controller must stay
    // alive while it is played. The assignment takes effect at once: tests query states and set
    // parameters before the next frame.
    void Use(AnimatorController& c) { animator->runtimeAnimatorController = &Prepared(c); }

    AnimatorController controller; // assets outlive the world, as the asset database does
    HeadlessWorld w;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
};

// ---- events -------------------------------------------------------------------------------------

struct EventCase {
    const char* name;
    bool loop;
    float length, eventTime;
    float dt;
    int frames;
    float timeScale, speed;
    int expected;
};

class AnimatorEventTiming : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// Speed and time scale are set before the first frame, so the whole run uses them and the expected
// count depends only on the case's numbers.
TEST_P(AnimatorEventTiming, RaisedOncePerCrossing) {
    const EventCase& c = GetParam();
    controller.layers = {Layer("Base", {State("Clip", c.length, c.loop, {Ev(c.eventTime, "Hit")})})};
    Use(controller);
    animator->speed = c.speed;
    Time::SetTimeScale(c.timeScale);
    w.RunFrames(c.frames, c.dt);
    EXPECT_EQ(receiver->Count("Hit"), c.expected);
}

// Counts follow from the clip time covered. EveryLap runs 150 frames, or 2.5 seconds, and passes
// 0.25, 0.75, 1.25, 1.75 and 2.25: five hits. SeveralLapsInOneFrame covers 2 seconds in four
// frames, which is ten laps of 0.2 and ten hits. In 80 frames, about 1.33 seconds, a 0.5 clip
// passes its end at 0.5 and 1.0, but its start at 0, 0.5 and 1.0, so the two cases expect 2 and 3.
// DoubleSpeed turns one second into two seconds of clip time, or four laps.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventTiming,
                         ::testing::Values(EventCase{"EveryFrame", false, 1, 0.5f, 1 / 60.f, 120, 1, 1, 1},
                                           EventCase{"LongFrameSkipsPast", false, 1, 0.5f, 0.9f, 1, 1, 1, 1},
                                           EventCase{"LongFramesAfterwards", false, 1, 0.5f, 0.9f, 4, 1, 1, 1},
                                           EventCase{"AtTheStart", false, 1, 0, 1 / 60.f, 30, 1, 1, 1},
                                           EventCase{"AtTheEnd", false, 1, 1, 1 / 60.f, 120, 1, 1, 1},
                                           EventCase{"EveryLap", true, 0.5f, 0.25f, 1 / 60.f, 150, 1, 1, 5},
                                           EventCase{"SeveralLapsInOneFrame", true, 0.2f, 0.1f, 0.5f, 4, 1, 1, 10},
                                           EventCase{"AtTheLoopEnd", true, 0.5f, 0.5f, 1 / 60.f, 50, 1, 1, 1},
                                           EventCase{"AtTheLoopEndTwice", true, 0.5f, 0.5f, 1 / 60.f, 80, 1, 1, 2},
                                           EventCase{"AtTheLoopStartEveryLap", true, 0.5f, 0, 1 / 60.f, 80, 1, 1, 3},
                                           EventCase{"DoubleSpeed", true, 0.5f, 0.25f, 1 / 60.f, 60, 1, 2, 4},
                                           EventCase{"TimeScaleZero", false, 1, 0.5f, 1 / 60.f, 120, 0, 1, 0},
                                           EventCase{"SpeedZero", true, 0.5f, 0.25f, 1 / 60.f, 120, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PauseHoldsPlaybackAndResumesWithoutRepeats) {
    controller.layers = {Layer("Base", {State("Clip", 1, false, {Ev(0.5f, "Hit")})})};
    Use(controller);
    // Stops at 0.3, short of the event at 0.5, so a hit during either pause would mean that time
    // had moved.
    w.RunFor(0.3f);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Time::SetTimeScale(0);
    w.RunFrames(60);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // Speed goes to zero before the time scale is restored, so there is no frame in between in
    // which the clip could advance.
    animator->speed = 0;
    Time::SetTimeScale(1);
    w.RunFrames(60);
    EXPECT_EQ(receiver->Count("Hit"), 0);
    animator->speed = 1;
    // Playback goes on from 0.3 and passes 0.5 once; a clip that does not loop has no second
    // crossing.
    w.RunFor(1);
    EXPECT_EQ(receiver->Count("Hit"), 1);
}

TEST_F(AnimatorTest, EventsPassTheArgumentTheMethodTakesToEveryReceiver) {
    auto* other = go->AddComponent<OtherReceiver>();
    // Parameters of the other types are set on the event by hand, as the int ones go through Ev's
    // last argument.
    AnimationEvent f = Ev(0.2f, "HitFloat");
    f.floatParameter = 2.5f;
    AnimationEvent s = Ev(0.3f, "HitString");
    s.stringParameter = "a string longer than the small buffer";
    controller.layers = {Layer(
        "Base", {State("Clip", 1, false, {Ev(0.1f, "HitInt", 7), f, s, Ev(0.4f, "HitBool", 1), Ev(0.5f, "Hit")})})};
    Use(controller);
    w.RunFor(0.6f);
    // The five events lie between 0.1 and 0.5 seconds and arrive in time order, so the index of a
    // call is also its place in the clip.
    ASSERT_EQ(receiver->calls.size(), 5u);
    EXPECT_EQ(receiver->calls[0].what, "HitInt");
    EXPECT_EQ(receiver->calls[0].i, 7);
    EXPECT_FLOAT_EQ(receiver->calls[1].f, 2.5f);
    EXPECT_EQ(receiver->calls[2].s, "a string longer than the small buffer");
    EXPECT_EQ(receiver->calls[3].i, 1);
    EXPECT_EQ(receiver->calls[4].what, "Hit");
    // This type declares only Hit, so the four other events pass it by.
    EXPECT_EQ(other->hits, 1);
}

TEST_F(AnimatorTest, EventsReachDisabledComponentsButNotOtherObjects) {
    auto* elsewhere = GameObject::Create("Elsewhere")->AddComponent<Receiver>();
    // Disabling the component stops its own updates but must not stop events from the animator on
    // the same object.
    receiver->SetEnabled(false);
    controller.layers = {Layer("Base", {State("Clip", 1, false, {Ev(0.1f, "Hit")})})};
    Use(controller);
    w.RunFor(0.2f);
    EXPECT_EQ(receiver->Count("Hit"), 1);
    EXPECT_TRUE(elsewhere->calls.empty());
}

TEST_F(AnimatorTest, MissingReceiverIsLoggedOnceAndAThrowingHandlerDoesNotStopTheRest) {
    LogCapture log;
    controller.layers = {
        Layer("Base", {State("Clip", 0.5f, true, {Ev(0.1f, "Nobody"), Ev(0.2f, "Throw"), Ev(0.3f, "Hit")})})};
    Use(controller);
    // 1.4 seconds of a 0.5 second loop reach all three events three times; the last Hit comes at
    // 1.3.
    w.RunFor(1.4f);
    EXPECT_EQ(receiver->Count("Hit"), 3);
    int missing = 0, failed = 0;
    for (const std::string& line : log.Lines()) {
        missing += line.find("Nobody") != std::string::npos;
        failed += line.find("broken handler") != std::string::npos;
    }
    // The missing method is met on three laps but reported once, while a handler that throws is
    // reported each time and the Hit after it still arrives.
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(failed, 3);
}

// Plays another state from inside an event.
struct Chainer : Component {
    // Changes the playing state while the animator is still sending events, so the sender must
    // cope with its current state being replaced under it.
    void Next() { GetComponent<Animator>()->Play("B"); }
    STRIKE_REFLECT(Chainer, Component) { r.Method("Next", &Chainer::Next); }
};

TEST_F(AnimatorTest, HandlersMayPlayOtherStatesWhileEventsAreSent) {
    content::TypeRegistry::Get().Register<Chainer>();
    go->AddComponent<Chainer>();
    controller.layers = {
        Layer("Base", {State("A", 1, false, {Ev(0.1f, "Next")}), State("B", 1, false, {Ev(0, "Hit")})})};
    Use(controller);
    w.RunFor(0.2f);
    EXPECT_TRUE(animator->IsInState(0, "B"));
    // By now B has been playing for several frames, and its event at time 0 must have come exactly
    // once, neither lost in the switch nor repeated.
    w.Step();
    EXPECT_EQ(receiver->Count("Hit"), 1);
}

// ---- transitions ---------------------------------------------------------------------------------

TEST_F(AnimatorTest, ExitTimeTransitionFollowsTheEndOfTheClip) {
    controller.layers = {Layer("Holster", {State("Unholster", 0.5f, false, {Ev(0.5f, "HitInt", 1)}, {ExitTo("Idle")}),
                                           State("Idle", 1, true, {Ev(0.1f, "HitInt", 2)})})};
    Use(controller);
    // 0.4 is still inside the half-second clip; the next 0.2 carries playback past its end and so
    // past the exit point.
    w.RunFor(0.4f);
    EXPECT_TRUE(animator->IsInState(0, "Unholster"));
    w.RunFor(0.2f);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));

    // One long frame runs the end of the clip, the transition and the start of the next state in order.
    animator->Play("Unholster", 0, 0);
    // Drops the calls recorded in the first pass, so the indices below refer to the long frame
    // alone.
    receiver->calls.clear();
    w.Step(0.8f);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    // Of the 0.8 seconds, 0.5 finish Unholster and the other 0.3 go to Idle, whose length is 1.
    // That also crosses Idle's event at 0.1, which gives the second call.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4);
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].i, 1);
    EXPECT_EQ(receiver->calls[1].i, 2);
}

TEST_F(AnimatorTest, BoolConditionTransitionsBothWays) {
    controller.parameters = {Param("Aim", Type::Bool)};
    controller.layers = {Layer("Base", {State("Idle", 1, true, {}, {When("Aiming", {Cond(Mode::If, "Aim")}, 0.1f)}),
                                        State("Aiming", 1, true, {}, {When("Idle", {Cond(Mode::IfNot, "Aim")})})})};
    Use(controller);
    w.RunFrames(5);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    animator->SetBool("Aim", true);
    w.Step();
    // During a blend the source remains the current state and the destination is reported as the
    // next one, until the 0.1 seconds are over.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Aiming"));
    w.RunFor(0.1f);
    EXPECT_TRUE(animator->IsInState(0, "Aiming"));
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->SetBool("Aim", false);
    w.Step();
    // The way back is given no blend time, so a single frame both notices the cleared bool and
    // completes the change.
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

// The value is a float for every parameter type: the test turns it into a bool, an int or a set
// trigger. The threshold means nothing for If and IfNot, so those cases pass 0.
struct ConditionCase {
    const char* name;
    Type type;
    Mode mode;
    float value, threshold;
    bool taken;
};

class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, DecideTheTransition) {
    const ConditionCase& c = GetParam();
    controller.parameters = {Param("P", c.type)};
    controller.layers = {Layer(
        "Base", {State("From", 1, true, {}, {When("To", {Cond(c.mode, "P", c.threshold)})}), State("To", 1, true)})};
    Use(controller);
    switch (c.type) {
    case Type::Bool: animator->SetBool("P", c.value != 0); break;
    case Type::Int: animator->SetInteger("P", static_cast<int>(c.value)); break;
    case Type::Float: animator->SetFloat("P", c.value); break;
    case Type::Trigger:
        // A trigger can only be set, not given a value, so the case for 0 leaves it untouched.
        if (c.value != 0) animator->SetTrigger("P");
        break;
    }
    // Without exit time or duration, a transition whose condition holds is complete after one
    // frame, so being in To shows how the condition was decided.
    w.Step();
    EXPECT_EQ(animator->IsInState(0, "To"), c.taken);
}

// Greater is strict: 2 against 2 and 0.5 against 0.5 do not pass. The float values equal to the
// threshold use the same literal, so rounding cannot tip the comparison.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditions,
                         ::testing::Values(ConditionCase{"BoolSet", Type::Bool, Mode::If, 1, 0, true},
                                           ConditionCase{"BoolClear", Type::Bool, Mode::If, 0, 0, false},
                                           ConditionCase{"BoolNotSet", Type::Bool, Mode::IfNot, 0, 0, true},
                                           ConditionCase{"IntEquals", Type::Int, Mode::Equals, 2, 2, true},
                                           ConditionCase{"IntNotEquals", Type::Int, Mode::Equals, 3, 2, false},
                                           ConditionCase{"IntGreater", Type::Int, Mode::Greater, 3, 2, true},
                                           ConditionCase{"IntNotGreater", Type::Int, Mode::Greater, 2, 2, false},
                                           ConditionCase{"IntLess", Type::Int, Mode::Less, 1, 2, true},
                                           ConditionCase{"IntNotEqual", Type::Int, Mode::NotEqual, 1, 2, true},
                                           ConditionCase{"FloatGreater", Type::Float, Mode::Greater, 0.6f, 0.5f, true},
                                           ConditionCase{"FloatNotGreater", Type::Float, Mode::Greater, 0.5f, 0.5f,
                                                         false},
                                           ConditionCase{"FloatLess", Type::Float, Mode::Less, 0.4f, 0.5f, true},
                                           ConditionCase{"TriggerSet", Type::Trigger, Mode::If, 1, 0, true},
                                           ConditionCase{"TriggerNotSet", Type::Trigger, Mode::If, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TakingATransitionConsumesItsTrigger) {
    controller.parameters = {Param("Fire", Type::Trigger)};
    controller.layers = {Layer("Base", {State("Idle", 1, true, {}, {When("Shot", {Cond(Mode::If, "Fire")})}),
                                        State("Shot", 0.1f, false, {Ev(0, "Hit")}, {ExitTo("Idle")})})};
    Use(controller);
    animator->SetTrigger("Fire");
    // Long enough to play Shot for 0.1 and return to Idle with time to spare. A trigger that
    // stayed set would fire again from Idle and raise more than one Hit.
    w.RunFor(0.5f);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_EQ(receiver->Count("Hit"), 1);
    animator->SetTrigger("Fire");
    // Reset before a frame has run, so no transition gets to see the trigger.
    animator->ResetTrigger("Fire");
    w.RunFor(0.5f);
    EXPECT_EQ(receiver->Count("Hit"), 1);
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForItsConditionAtALapEnd) {
    controller.parameters = {Param("Reloading", Type::Bool, 1)};
    controller.layers = {
        Layer("Actions", {State("Insert", 0.5f, true, {}, {ExitTo("Close", 0, 1, {Cond(Mode::IfNot, "Reloading")})}),
                          State("Close", 1, false)})};
    Use(controller);
    // The laps end at 0.5 and 1.0, and both times Reloading is still true, so the state goes on
    // looping.
    w.RunFor(1.1f);
    EXPECT_TRUE(animator->IsInState(0, "Insert"));
    animator->SetBool("Reloading", false);
    // At 1.4 seconds the condition already holds, but the exit point is not reached until the lap
    // ends at 1.5.
    w.RunFor(0.3f); // still inside the third lap
    EXPECT_TRUE(animator->IsInState(0, "Insert"));
    // Reaches 1.6, past that lap end, so the transition is taken.
    w.RunFor(0.2f);
    EXPECT_TRUE(animator->IsInState(0, "Close"));
}

// ---- playing and cross-fading ------------------------------------------------------------------------

TEST_F(AnimatorTest, CrossFadeEndsInTheTargetState) {
    controller.layers = {Layer("Base", {State("Idle", 1, true)}),
                         Layer("Overlay", {State("Default", 1, true), State("Fire", 0.5f, false, {Ev(0, "Hit")})})};
    Use(controller);
    const int overlay = animator->GetLayerIndex("Overlay");
    ASSERT_EQ(overlay, 1);
    // The fade is set up by the call itself: the checks below see the transition before any frame
    // has run, with Default still the current state.
    animator->CrossFadeInFixedTime("Fire", 0.1f, overlay);
    EXPECT_TRUE(animator->IsInTransition(overlay));
    EXPECT_TRUE(animator->IsInState(overlay, "Default"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(overlay).IsName("Fire"));
    w.RunFor(0.05f);
    EXPECT_TRUE(animator->IsInTransition(overlay));
    w.RunFor(0.1f);
    EXPECT_FALSE(animator->IsInTransition(overlay));
    EXPECT_TRUE(animator->IsInState(overlay, "Fire"));
    // Fire's own clock starts with the fade, not when the fade ends: 3 and then 6 frames make 9,
    // or 0.15 seconds of a 0.5 second clip, which is 0.3.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(overlay).normalizedTime, (9 / 60.f) / 0.5f, 1e-4);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));

    // Cross-fading into the playing state starts it again: its start event comes again.
    animator->CrossFadeInFixedTime("Fire", 0.05f, overlay);
    // Six frames outlast the 0.05 second fade, and the time is counted from the new start, so 0.1
    // of 0.5 gives 0.2 instead of adding to the old 0.3.
    w.RunFor(0.1f);
    EXPECT_EQ(receiver->Count("Hit"), 2);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(overlay).normalizedTime, (6 / 60.f) / 0.5f, 1e-4);
}

TEST_F(AnimatorTest, PlayFromTheStartRestartsTheClip) {
    controller.layers = {Layer("Base", {State("Idle", 1, true)}),
                         Layer("Actions", {State("Default", 1, true),
                                           State("Reload", 2, false, {Ev(0, "HitInt", 0), Ev(1, "HitInt", 1)})})};
    Use(controller);
    const int actions = animator->GetLayerIndex("Actions");
    animator->Play("Reload", actions, 0);
    w.RunFor(1.5f);
    // One call comes from the event at 0 and one from the event at 1; at 1.5 seconds the clip is
    // three quarters through its length of 2.
    EXPECT_EQ(receiver->calls.size(), 2u);
    animator->Play("Reload"); // already playing: carries on
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(actions).normalizedTime, 0.75f, 1e-3);
    animator->Play("Reload", actions, 0);
    // The exact comparison holds because Play sets the time directly and no frame has followed.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(actions).normalizedTime, 0);
    // The restarted clip passes its events at 0 and 1 again, which brings the total from two to
    // four.
    w.RunFor(1.2f);
    EXPECT_EQ(receiver->calls.size(), 4u);
    // The start time is normalized, so 0.5 means one second into this clip.
    animator->Play("Reload", actions, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(actions).normalizedTime, 0.5f, 1e-6);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    controller.parameters = {Param("Speed", Type::Float)};
    controller.layers = {Layer("Base", {State("Idle", 1, true)})};
    Use(controller);
    LogCapture log;
    animator->Play("Nope");
    animator->Play("Nope");
    animator->Play("Idle", 5);
    animator->SetFloat("Missing", 1);
    animator->SetFloat("Missing", 2);
    // The parameter exists but is a float, so reading it as a bool logs a line and returns false.
    EXPECT_FALSE(animator->GetBool("Speed")); // wrong type
    EXPECT_EQ(animator->GetLayerIndex("Layer Nope"), -1);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    // Seven failing calls leave four lines: one each for the unknown state, layer 5, the missing
    // parameter and the wrong type. The repeats and the GetLayerIndex lookup add none.
    EXPECT_EQ(log.Lines().size(), 4u);
}

// ---- parameters ---------------------------------------------------------------------------------------

TEST_F(AnimatorTest, DampedFloatFollowsCriticallyDampedMotion) {
    controller.parameters = {Param("Aiming", Type::Float)};
    controller.layers = {Layer("Base", {State("Idle", 1, true)})};
    Use(controller);
    // x(t) = 1 - (1 + wt) e^-wt with w = 2 / dampTime: the exact critically damped approach to 1.
    struct Sample {
        int frame;
        float value;
    };
    // With a damp time of 0.1, w is 20. Frame 6 is at 0.1 seconds, so wt is 2 and the value is 1 -
    // 3 * e^-2, or 0.594.
    const Sample reference[] = {{1, 0.0446249f},  {3, 0.2642411f},  {6, 0.5939942f},
                                {12, 0.9084218f}, {30, 0.9995006f}, {60, 1.0f}};
    int frame = 0;
    for (const Sample& s : reference) {
        // The frame counter carries over between samples, so this is one continuous motion. The
        // world is not stepped: damping advances by the time step passed to SetFloat.
        while (frame < s.frame) {
            animator->SetFloat("Aiming", 1, 0.1f, 1 / 60.f);
            ++frame;
        }
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(animator->GetFloat("Aiming"), s.value, 1e-3);
        // Critically damped motion approaches its target from one side, so the value must not
        // overshoot 1.
        EXPECT_LE(animator->GetFloat("Aiming"), 1.0f);
    }
    // A frame without time changes nothing; a plain set stops the motion at once.
    animator->SetFloat("Aiming", 0, 0.1f, 1 / 60.f);
    const float moving = animator->GetFloat("Aiming");
    animator->SetFloat("Aiming", 5, 0.1f, 0);
    EXPECT_EQ(animator->GetFloat("Aiming"), moving);
    animator->SetFloat("Aiming", 0.25f);
    // The target equals the current value, so only velocity left over from the move towards 0
    // could shift it. An unchanged 0.25 shows that the plain set cleared it.
    animator->SetFloat("Aiming", 0.25f, 0.1f, 1 / 60.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Aiming"), 0.25f);
}

TEST_F(AnimatorTest, ControllerSwapKeepsParametersByNameAndType) {
    AnimatorController pistol, rifle;
    pistol.parameters = {Param("Aim", Type::Bool), Param("Movement", Type::Float), Param("RL", Type::Int),
                         Param("Mode", Type::Float)};
    pistol.layers = {Layer("Base", {State("Pistol Idle", 1, true)})};
    // Aim moves from index 0 to index 3 and Mode changes from float to bool, so carrying values
    // over by position, or by name alone, would give wrong results.
    rifle.parameters = {Param("Mode", Type::Bool), Param("Movement", Type::Float), Param("Extra", Type::Int, 7),
                        Param("Aim", Type::Bool)};
    rifle.layers = {Layer("Base", {State("Rifle Idle", 1, true), State("Rifle Fire", 1, false)})};
    Use(pistol);
    animator->SetBool("Aim", true);
    animator->SetFloat("Movement", 0.4f);
    animator->SetInteger("RL", 2);
    animator->SetFloat("Mode", 3.5f);
    w.Step();
    Use(rifle);
    // The new controller starts in its own default state at once, before a frame has run.
    EXPECT_TRUE(animator->IsInState(0, "Rifle Idle"));
    EXPECT_TRUE(animator->GetBool("Aim"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Movement"), 0.4f);
    // Mode has the same name but another type, so 3.5 is dropped and the bool takes its default.
    // Extra is new and also starts from its default.
    EXPECT_FALSE(animator->GetBool("Mode"));
    EXPECT_EQ(animator->GetInteger("Extra"), 7);
    EXPECT_FALSE(animator->HasParameter("RL"));
    animator->Play("Rifle Fire");
    w.Step();
    Use(pistol);
    EXPECT_TRUE(animator->IsInState(0, "Pistol Idle"));
    EXPECT_TRUE(animator->GetBool("Aim"));
    // The rifle has no RL, so the 2 set earlier was lost in the first swap, and the parameter is
    // back at its default.
    EXPECT_EQ(animator->GetInteger("RL"), 0);
}

TEST_F(AnimatorTest, DisablingResetsStatesAndParametersUnlessAskedToKeepThem) {
    controller.parameters = {Param("Open", Type::Bool)};
    controller.layers = {Layer(
        "Base", {State("Closed", 1, true, {}, {When("Opened", {Cond(Mode::If, "Open")})}), State("Opened", 1, true)})};
    Use(controller);
    animator->SetBool("Open", true);
    w.Step();
    ASSERT_TRUE(animator->IsInState(0, "Opened"));
    // Deactivating the whole object counts as disabling the animator; the second half of the test
    // disables only the component.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(animator->IsInState(0, "Closed"));
    EXPECT_FALSE(animator->GetBool("Open"));

    animator->keepAnimatorStateOnDisable = true;
    animator->SetBool("Open", true);
    w.Step();
    animator->SetEnabled(false);
    // Parameters and state have to survive the frames spent disabled, not just an immediate off
    // and on.
    w.RunFrames(10); // a disabled animator does not advance
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState(0, "Opened"));
    EXPECT_TRUE(animator->GetBool("Open"));
}

// ---- transform curves ---------------------------------------------------------------------------------

TEST_F(AnimatorTest, CurvesMoveChildrenAndBlendAcrossFadesAndLayers) {
    GameObject* hinge = GameObject::Create("Hinge", go->transform());
    GameObject* door = GameObject::Create("Door", hinge->transform());
    AnimatorState open = State("Open", 1, false);
    // Paths start at the animator's object, so the door is reached through its parent. The two
    // curves give 2 units along x and 90 degrees about y over one second.
    open.clip.curves = {
        Curve("Hinge/Door", TransformProperty::LocalPosition, AnimationCurve::Linear(0, 0, 1, 2)),
        Curve("Hinge", TransformProperty::LocalRotation, std::nullopt, AnimationCurve::Linear(0, 0, 1, 90))};
    AnimatorState low = State("Low", 1, true);
    low.clip.curves = {Curve("Hinge/Door", TransformProperty::LocalPosition, AnimationCurve::Constant(0, 1, 0))};
    AnimatorState high = State("High", 1, true);
    high.clip.curves = {Curve("Hinge/Door", TransformProperty::LocalPosition, AnimationCurve::Constant(0, 1, 10))};
    AnimatorState push = State("Push", 1, true);
    push.clip.curves = {Curve("Hinge/Door", TransformProperty::LocalPosition, AnimationCurve::Constant(0, 1, 4))};
    // Empty has no curves, so the overlay leaves the pose alone while it plays, whatever its
    // weight of 0.5 says.
    controller.layers = {Layer("Base", {open, low, high}), Layer("Overlay", {State("Empty", 1, true), push}, 0.5f)};
    Use(controller);
    // A y value that no curve drives, set before the first frame, to show that blending carries it
    // through unchanged.
    door->transform()->SetLocalPosition({0, 3, 0});

    w.RunFor(0.5f);
    EXPECT_NEAR(door->transform()->localPosition().x, 1.0f, 0.02f);
    EXPECT_EQ(door->transform()->localPosition().y, 3.0f); // channel without a curve
    EXPECT_NEAR(hinge->transform()->localEulerAngles().y, 45.0f, 1.0f);
    w.RunFor(1);
    EXPECT_NEAR(door->transform()->localPosition().x, 2.0f, 1e-5); // held at the end

    // Low holds x at 0 and High at 10, so x reads directly as ten times the progress of the
    // one-second fade.
    animator->Play("Low", 0, 0);
    animator->CrossFadeInFixedTime("High", 1, 0);
    w.RunFor(0.5f);
    // One frame of the fade is worth about 0.17, so the tolerance of 0.2 allows for being a frame
    // off the middle.
    EXPECT_NEAR(door->transform()->localPosition().x, 5.0f, 0.2f);
    w.RunFor(0.6f);
    EXPECT_NEAR(door->transform()->localPosition().x, 10.0f, 1e-5);

    animator->Play("Push", 1, 0); // half weight over the base layer
    w.Step();
    // The base layer gives 10 and Push gives 4; a weight of 0.5 lands halfway, at 7.
    EXPECT_NEAR(door->transform()->localPosition().x, 7.0f, 1e-4);
    // At full weight the overlay replaces the base value entirely, leaving 4.
    animator->SetLayerWeight(1, 1);
    w.Step();
    EXPECT_NEAR(door->transform()->localPosition().x, 4.0f, 1e-4);
}

} // namespace
