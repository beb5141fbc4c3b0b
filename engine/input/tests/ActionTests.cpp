/*
 * Checks how actions turn device events into started, performed and canceled callbacks. A typical
 * test adds an action, lets the journal watch it, feeds events to the input system and steps the
 * world, because queued events only take effect at the start of a frame. journal.Take() returns
 * the lines collected since the last call, so an expectation covers just the frames in between. A
 * line holds the callback's name and the action's value at that moment.
 */
#include "engine/input/tests/InputFixture.h"
#include "engine/platform/Log.h"

#include <functional>
#include <stdexcept>

using namespace engine;
using namespace engine::inputtest;

namespace {

// One way to work a button. press gets true to push it and false to let go, so the same test body
// runs for keys, mouse and script.
struct ButtonCase {
    const char* name;
    InputBinding binding;
    std::function<void(InputSystem&, bool down)> press;
};

class ButtonPhaseTest : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonPhaseTest, StartedAndPerformedOnPressCanceledOnRelease) {
    InputAction& fire = input.AddMap("Player").AddAction("Fire");
    fire.AddBinding(GetParam().binding);
    journal.Watch(fire);

    GetParam().press(input, true);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1"}));
    EXPECT_EQ(fire.phase(), InputActionPhase::Performed);
    EXPECT_TRUE(fire.IsPressed());
    EXPECT_TRUE(fire.WasPressedThisFrame());
    w.Step(); // held: nothing new
    EXPECT_EQ(journal.Take(), Lines{});
    EXPECT_FALSE(fire.WasPressedThisFrame());
    GetParam().press(input, false);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"canceled 0"}));
    EXPECT_EQ(fire.phase(), InputActionPhase::Waiting);
    EXPECT_TRUE(fire.WasReleasedThisFrame());
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPhaseTest,
                         ::testing::Values(ButtonCase{"Key", InputBinding::ForKey(Key::Space),
                                                      [](InputSystem& in, bool down) {
                                                          down ? in.KeyDown(Key::Space) : in.KeyUp(Key::Space);
                                                      }},
                                           ButtonCase{"MouseButton", InputBinding::ForKey(Key::Mouse0),
                                                      [](InputSystem& in, bool down) { in.MouseButton(0, down); }},
                                           ButtonCase{"Script", InputBinding::ForKey(Key::F),
                                                      [](InputSystem& in, bool down) {
                                                          // Looked up by path because the cases are built
                                                          // before any test has an input system; the path must
                                                          // match the map and action the test body adds. The F
                                                          // binding is not touched.
                                                          InputAction& a = *in.FindAction("Player/Fire");
                                                          down ? in.PressAction(a) : in.ReleaseAction(a);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, APressAndReleaseWithinOneFrameIsStillReported) {
    InputAction& jump = input.AddMap("Player").AddAction("Jump");
    jump.AddBinding(InputBinding::ForKey(Key::Space));
    journal.Watch(jump);
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    w.Step();
    // Both events sit in one queue, but ApplyKey updates the action after each of them, so the
    // press is seen before the release undoes it.
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1", "canceled 0"}));
    EXPECT_FALSE(jump.IsPressed());
}

TEST_F(InputTest, TwoKeysOnOneButtonCancelOnlyWhenBothAreUp) {
    InputAction& run = input.AddMap("Player").AddAction("Run");
    run.AddBinding(InputBinding::ForKey(Key::LeftShift));
    run.AddBinding(InputBinding::ForKey(Key::RightShift));
    journal.Watch(run);
    input.KeyDown(Key::LeftShift);
    w.Step();
    input.KeyDown(Key::RightShift);
    // The order matters: the second key goes down before the first goes up, so the action is held
    // throughout. The other way round it would cancel in between.
    input.KeyUp(Key::LeftShift);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1"}));
    input.KeyUp(Key::RightShift);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"canceled 0"}));
}

TEST_F(InputTest, AScrollTickStartsPerformsAndCancelsNextFrame) {
    InputAction& next = input.AddMap("Player").AddAction("NextWeapon", InputActionType::Value, InputValueType::Vector2);
    next.AddBinding(InputBinding::ForScroll());
    journal.Watch(next);
    bool sawVector = false;
    next.performed.Add(
        [&](const InputAction::CallbackContext& c) { sawVector = c.valueType() == InputValueType::Vector2; });

    input.Scroll({0, 1});
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started (0.00,1.00)", "performed (0.00,1.00)"}));
    EXPECT_TRUE(sawVector);
    w.Step();
    // No scroll came this frame and the sum was cleared at its start, so the value is zero again.
    EXPECT_EQ(journal.Take(), (Lines{"canceled (0.00,0.00)"}));
    input.Scroll({0, -1});
    input.Scroll({0, -1}); // two ticks in one frame add up
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started (0.00,-2.00)", "performed (0.00,-2.00)"}));
}

TEST_F(InputTest, AWasdCompositeMovesAndStops) {
    InputAction& move = input.AddMap("Player").AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    move.AddBinding(InputBinding::Composite2D(Key::W, Key::S, Key::A, Key::D));
    journal.Watch(move);
    struct Step {
        std::function<void()> act;
        Lines expected;
    };
    // Each step starts from the keys the earlier ones left down. W with D gives (1,1), normalized
    // to 0.71 on each axis; a step that changes nothing expects no line; after A and D cancelled
    // out, letting go of D starts the action anew.
    const Step steps[] = {
        {[&] { input.KeyDown(Key::W); }, {"started (0.00,1.00)", "performed (0.00,1.00)"}},
        {[&] { input.KeyDown(Key::D); }, {"performed (0.71,0.71)"}},
        {[] {}, {}},
        {[&] { input.KeyUp(Key::W); }, {"performed (1.00,0.00)"}},
        {[&] { input.KeyDown(Key::A); }, {"canceled (0.00,0.00)"}}, // left and right cancel out
        {[&] { input.KeyUp(Key::D); }, {"started (-1.00,0.00)", "performed (-1.00,0.00)"}},
        {[&] { input.KeyUp(Key::A); }, {"canceled (0.00,0.00)"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        w.Step();
        EXPECT_EQ(journal.Take(), steps[i].expected);
    }
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2{});
}

TEST_F(InputTest, MouseDeltaPerformsWhileMovingAndCancelsWhenStill) {
    InputAction& look = input.AddMap("Player").AddAction("Look", InputActionType::Value, InputValueType::Vector2);
    look.AddBinding(InputBinding::ForMouseDelta(0.5f));
    journal.Watch(look);
    input.MouseMove({4, 2});
    input.MouseMove({2, 0});
    // The moves add up to (6,2) and the scale of 0.5 makes that (3,1).
    w.Step();
    input.MouseMove({-2, 0});
    w.Step();
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started (3.00,1.00)", "performed (3.00,1.00)", "performed (-1.00,0.00)",
                                     "canceled (0.00,0.00)"}));
}

TEST_F(InputTest, DisablingAHeldActionCancelsItAndEnablingPicksUpTheHeldKey) {
    InputActionMap& map = input.AddMap("Player");
    InputAction& aim = map.AddAction("Aim");
    aim.AddBinding(InputBinding::ForKey(Key::Mouse1));
    journal.Watch(aim);
    input.MouseButton(1, true);
    w.Step();
    journal.Take();
    map.Disable();
    // Disable cancels at once, without waiting for a frame.
    EXPECT_EQ(journal.Take(), (Lines{"canceled 0"}));
    EXPECT_EQ(aim.phase(), InputActionPhase::Disabled);
    w.Step();
    EXPECT_EQ(journal.Take(), Lines{});
    map.Enable();
    // No new key event is queued here. Mouse1 is still held in the device state, and the update of
    // all actions at the end of the frame finds it.
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1"}));
}

TEST_F(InputTest, ScriptedValuesHoldUntilChanged) {
    InputAction& move = input.AddMap("Player").AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    journal.Watch(move);
    input.SetActionValue(move, {0, 1});
    // Three frames with the same value give a single performed, since only changes are reported.
    w.RunFrames(3);
    input.SetActionValue(move, {0, 0});
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started (0.00,1.00)", "performed (0.00,1.00)", "canceled (0.00,0.00)"}));
}

TEST_F(InputTest, TheMostActuatedBindingWinsAndTypesConvertOnRead) {
    InputAction& zoom = input.AddMap("Player").AddAction("Zoom", InputActionType::Value, InputValueType::Float);
    zoom.AddBinding(InputBinding::Composite1D(Key::Q, Key::E));
    zoom.AddBinding(InputBinding::ForScrollY());
    journal.Watch(zoom);
    input.Scroll({0, 3});
    input.KeyDown(Key::Q);
    w.Step();
    // The scroll's 3 is larger in size than the -1 from Q, the negative key of the composite, so
    // it wins.
    EXPECT_EQ(zoom.ReadValue<float>(), 3);
    EXPECT_EQ(zoom.ReadValue<Vector2>(), (Vector2{3, 0}));
    w.Step();
    // The scroll counted for one frame only, which leaves the held Q. The value moves from 3 to -1
    // without a cancel because it is not zero at any update.
    EXPECT_EQ(zoom.ReadValue<float>(), -1);
    EXPECT_EQ(journal.Take(), (Lines{"started 3", "performed 3", "performed -1"}));
}

TEST_F(InputTest, AThrowingListenerIsLoggedAndInputGoesOn) {
    InputAction& fire = input.AddMap("Player").AddAction("Fire");
    fire.AddBinding(InputBinding::ForKey(Key::Mouse0));
    // Added before the journal's own listener, so the exception also keeps the journal from
    // hearing started; performed is raised separately and still gets through.
    fire.started.Add([](const InputAction::CallbackContext&) { throw std::runtime_error("jammed"); });
    journal.Watch(fire);
    LogCapture log;
    input.MouseButton(0, true);
    w.Step();
    EXPECT_TRUE(log.Contains("input action Player/Fire listener failed: jammed"));
    EXPECT_EQ(journal.Take(), (Lines{"performed 1"}));
}

TEST_F(InputTest, ActionsAreFoundByMapAndName) {
    InputAction& fire = input.AddMap("Player").AddAction("Fire");
    InputAction& submit = input.AddMap("UI").AddAction("Submit");
    EXPECT_EQ(input.FindAction("Player/Fire"), &fire);
    EXPECT_EQ(input.FindAction("Submit"), &submit);
    // Fire exists in Player, but a path that names a map is searched in that map alone.
    EXPECT_EQ(input.FindAction("UI/Fire"), nullptr);
    EXPECT_EQ(input.FindAction("Nope"), nullptr);
    EXPECT_EQ(&input.AddMap("Player").AddAction("Fire"), &fire); // adding again finds the existing one
    EXPECT_EQ(fire.fullName(), "Player/Fire");
}

} // namespace
