/*
 * Covers gamepads from the dead zone arithmetic up to the character's actions. Pure helpers are
 * checked with tables of numbers, then the game's own binding files are driven by one pad, and
 * last come pads that join, leave and share the actions. Events carry a pad id, and the ones for a
 * pad that isn't connected are dropped, so GamepadConnected has to come first. The state of the
 * connected pads is merged into one set of controls, which the actions read after w.Step().
 */
#include "engine/core/Time.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/tests/InputFixture.h"

#include <cmath>
#include <optional>

using namespace engine;
using namespace engine::inputtest;

namespace {

// Past the zone a reading becomes (length - zone) / (1 - zone), so movement starts from zero
// instead of jumping to the zone's size. With a zone of 0.2, a reading of 0.6 gives 0.4 / 0.8 =
// 0.5. A stick is measured by its distance from the centre and not per axis: (0.15, 0.15) has
// length 0.2121 and passes, though each axis alone is inside the zone.
TEST(GamepadDeadZoneTest, StickAndAxisValuesPastTheDeadZoneAreStretchedToFullTravel) {
    struct StickCase {
        Vector2 raw;
        float deadZone;
        Vector2 expected;
    };
    const StickCase sticks[] = {
        {{0, 0}, 0.2f, {0, 0}},
        {{0.1f, -0.15f}, 0.2f, {0, 0}},                 // resting off centre, inside the zone
        {{0, 0.2f}, 0.2f, {0, 0}},                      // the zone's edge reads zero
        {{0, 0.6f}, 0.2f, {0, 0.5f}},                   // half way between the edge and full travel
        {{0, -1}, 0.2f, {0, -1}},                       // full travel still reads one
        {{0.15f, 0.15f}, 0.2f, {0.0107f, 0.0107f}},     // by distance: a diagonal just outside passes
        {{0.7071f, 0.7071f}, 0.2f, {0.7071f, 0.7071f}}, // full diagonal keeps its direction
        {{1, 1}, 0.2f, {0.7071f, 0.7071f}},             // a square pad's corner is held to length one
        {{0.5f, 0}, 0, {0.5f, 0}},                      // no dead zone: as it comes
        {{0.5f, 0}, 1, {0.5f, 0}},                      // an unusable zone counts as none
        {{NAN, 0.5f}, 0.2f, {0, 0}},                    // a broken reading is no movement
    };
    for (const StickCase& c : sticks) {
        SCOPED_TRACE(::testing::Message() << "stick (" << c.raw.x << ", " << c.raw.y << ") zone " << c.deadZone);
        const Vector2 v = GamepadDeadZone::Stick(c.raw, c.deadZone);
        // The expected values are rounded to four digits, so an exact comparison would fail.
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    }
    struct AxisCase {
        float raw, deadZone, expected;
    };
    // One axis follows the same rule and keeps its sign: -0.3 with a zone of 0.2 gives -(0.1 /
    // 0.8) = -0.125. Too large a value is held to 1, but an infinite one counts as broken and
    // reads 0.
    const AxisCase axes[] = {
        {0.05f, 0.1f, 0}, {0.1f, 0.1f, 0},       {0.55f, 0.1f, 0.5f},    {1, 0.1f, 1},
        {1.5f, 0.1f, 1},  {-0.55f, 0.1f, -0.5f}, {-0.3f, 0.2f, -0.125f}, {INFINITY, 0.1f, 0},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.raw << " zone " << c.deadZone);
        EXPECT_NEAR(GamepadDeadZone::Axis(c.raw, c.deadZone), c.expected, 1e-4f);
    }
}

// Binding files name controls by these strings, so each name must lead back to its own control.
// Buttons, axes and sticks have separate lookups, and a name from one kind is not found in
// another.
TEST(GamepadNamesTest, EveryControlReadsBackFromItsName) {
    for (int i = 0; i < kGamepadButtonCount; ++i) {
        const auto b = static_cast<GamepadButton>(i);
        EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(b)), b) << GamepadButtonName(b);
    }
    for (int i = 0; i < kGamepadAxisCount; ++i) {
        const auto a = static_cast<GamepadAxis>(i);
        EXPECT_EQ(GamepadAxisFromName(GamepadAxisName(a)), a) << GamepadAxisName(a);
    }
    EXPECT_EQ(GamepadStickFromName("rightstick"), GamepadStick::Right);
    EXPECT_FALSE(GamepadButtonFromName("LeftStick").has_value()); // a stick, not a button
    EXPECT_FALSE(GamepadAxisFromName("Trigger").has_value());
    // Count is the number of buttons and not a button, so it has no name that a file could use.
    EXPECT_TRUE(GamepadButtonName(GamepadButton::Count).empty());
}

// The game's own binding files, driven by one pad.
class GamepadBindingsTest : public InputTest {
protected:
    // The host's id for the pad, not an index: it needn't start at zero or be small.
    static constexpr int kPad = 7;
    // Loads both files into one system, which works only while their map names differ, since a map
    // name that is already loaded is refused. A fatal failure in here keeps the test body from
    // running.
    void SetUp() override {
        for (const char* file : {"default_bindings.json", "character_bindings.json"}) {
            std::string error;
            ASSERT_TRUE(InputBindingLoader::LoadFile(std::string(STRIKE_CONTENT_DIR) + "/input/" + file, input, error))
                << error;
        }
        ASSERT_TRUE(input.GamepadConnected(kPad));
        w.Step();
    }
    InputAction& Action(const char* path) {
        InputAction* a = input.FindAction(path);
        EXPECT_NE(a, nullptr) << path;
        return a ? *a : input.AddMap("Missing").AddAction(path);
    }
};

TEST_F(GamepadBindingsTest, ButtonsTriggersAndSticksDriveTheCharactersActions) {
    // Each row sets either a button or an axis, never both and never neither: the loop reads the
    // axis without a check when there is no button.
    struct Case {
        const char* what;
        std::optional<GamepadButton> button;
        std::optional<GamepadAxis> axis;
        float value; // the axis' raw value
        const char* action;
        bool pressed;
        Vector2 expected; // the action's value
    };
    // The length of the frame that w.Step() runs when given no time. The look rows need it because
    // their value is a speed multiplied by the frame's seconds.
    const float dt = engine::testing::HeadlessWorld::kFrame;
    // A control with one number reads back as a Vector2 with that number in x, hence {1, 0} for a
    // button. The triggers show a dead zone of 0.1: 0.6 becomes 0.5 / 0.9 = 0.5556 and counts as
    // pressed, 0.5 becomes 0.4 / 0.9 = 0.4444 and doesn't, though the action still reports that
    // value. The left stick shows a zone of 0.2: -0.6 becomes -0.4 / 0.8 = -0.5.
    const Case cases[] = {
        {"A jumps", GamepadButton::A, {}, 0, "Player/Jump", true, {1, 0}},
        {"X reloads", GamepadButton::X, {}, 0, "Player/Reload", true, {1, 0}},
        {"B crouches", GamepadButton::B, {}, 0, "PlayerMore/Crouch", true, {1, 0}},
        {"Y interacts", GamepadButton::Y, {}, 0, "PlayerMore/Interact", true, {1, 0}},
        {"right shoulder: next weapon", GamepadButton::RightShoulder, {}, 0, "PlayerMore/NextWeaponKey", true, {1, 0}},
        {"left shoulder: previous weapon",
         GamepadButton::LeftShoulder,
         {},
         0,
         "PlayerMore/PreviousWeapon",
         true,
         {1, 0}},
        {"d-pad up: aid pack", GamepadButton::DpadUp, {}, 0, "PlayerMore/AidPack", true, {1, 0}},
        {"d-pad down: grenade", GamepadButton::DpadDown, {}, 0, "Player/Grenade", true, {1, 0}},
        {"Start: the pause", GamepadButton::Start, {}, 0, "Player/LockCursor", true, {1, 0}},
        {"Back: the pause too", GamepadButton::Back, {}, 0, "Player/LockCursor", true, {1, 0}},
        {"right trigger pulled fires", {}, GamepadAxis::RightTrigger, 1, "Player/Fire", true, {1, 0}},
        {"right trigger past half way fires", {}, GamepadAxis::RightTrigger, 0.6f, "Player/Fire", true, {0.5556f, 0}},
        {"right trigger touched does not", {}, GamepadAxis::RightTrigger, 0.5f, "Player/Fire", false, {0.4444f, 0}},
        {"right trigger resting does not", {}, GamepadAxis::RightTrigger, 0.08f, "Player/Fire", false, {0, 0}},
        {"left trigger aims", {}, GamepadAxis::LeftTrigger, 1, "Player/Aim", true, {1, 0}},
        {"left stick forward walks", {}, GamepadAxis::LeftStickY, 1, "Player/Move", true, {0, 1}},
        {"left stick resting off centre stands", {}, GamepadAxis::LeftStickX, 0.15f, "Player/Move", false, {0, 0}},
        {"left stick part way left", {}, GamepadAxis::LeftStickX, -0.6f, "Player/Move", true, {-0.5f, 0}},
        // Degrees a second times the frame's seconds, like the mouse's degrees a frame.
        {"right stick right turns", {}, GamepadAxis::RightStickX, 1, "Player/Look", true, {120 * dt, 0}},
        {"right stick down looks down", {}, GamepadAxis::RightStickY, -1, "Player/Look", true, {0, -120 * dt}},
    };
    // The rows share one pad and one system. Each lets go of its control and steps again, so
    // nothing held carries over into the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputAction& action = Action(c.action);
        if (c.button) input.GamepadButtonChanged(kPad, *c.button, true);
        else input.GamepadAxisChanged(kPad, *c.axis, c.value);
        w.Step();
        EXPECT_EQ(action.IsPressed(), c.pressed);
        const Vector2 v = action.ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        // Let go: the action returns to rest.
        if (c.button) input.GamepadButtonChanged(kPad, *c.button, false);
        else input.GamepadAxisChanged(kPad, *c.axis, 0);
        w.Step();
        EXPECT_FALSE(action.IsPressed());
        EXPECT_EQ(action.ReadValue<Vector2>(), (Vector2{}));
    }
}

// Plays one second at each rate. At 30 frames a step turns 120 / 30 = 4 degrees, at 144 it turns
// 0.8333, and both sums come to 120. Without the multiplication by frame time the faster rate
// would turn 4.8 times as far.
TEST_F(GamepadBindingsTest, AHeldStickTurnsTheSameDegreesASecondAtAnyFrameRate) {
    InputAction& look = Action("Player/Look");
    // Sent once and never repeated: a host reports changes, so a held stick has to keep its value
    // from frame to frame.
    input.GamepadAxisChanged(kPad, GamepadAxis::RightStickX, 1);
    for (const int fps : {30, 144}) {
        SCOPED_TRACE(fps);
        float turned = 0;
        for (int i = 0; i < fps; ++i) {
            w.Step(1.0f / static_cast<float>(fps));
            turned += look.ReadValue<Vector2>().x;
        }
        // The tolerance takes up the rounding of up to 144 float additions.
        EXPECT_NEAR(turned, 120, 0.01f);
    }
}

TEST_F(GamepadBindingsTest, ATapWithinOneFrameStillJumpsAndTheKeyboardStillWorks) {
    InputAction& jump = Action("Player/Jump");
    journal.Watch(jump);
    input.GamepadButtonChanged(kPad, GamepadButton::A, true);
    input.GamepadButtonChanged(kPad, GamepadButton::A, false);
    // Down and up arrived before this step, so looking only at the final state would miss the tap.
    // The press is remembered, and the whole start, perform and cancel runs within this one frame.
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1", "canceled 0"}));
    // Space and A on one action: it stays pressed until both are up.
    input.KeyDown(Key::Space);
    input.GamepadButtonChanged(kPad, GamepadButton::A, true);
    w.Step();
    input.KeyUp(Key::Space);
    w.Step();
    EXPECT_TRUE(jump.IsPressed());
    input.GamepadButtonChanged(kPad, GamepadButton::A, false);
    w.Step();
    EXPECT_FALSE(jump.IsPressed());
    // The pad's press while Space was held, and the release of Space, add no lines of their own.
    // The action starts with the first control and is canceled with the last.
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1", "canceled 0"}));
}

// Takes pads through their whole life in one sequence. Later steps build on what earlier ones left
// held, so their order matters.
TEST_F(InputTest, PadsComeAndGoAndAPadThatLeavesLetsGoOfItsControls) {
    InputAction& fire = input.AddMap("P").AddAction("Fire");
    fire.AddBinding(InputBinding::ForGamepadAxis(GamepadAxis::RightTrigger));
    InputAction& jump = input.AddMap("P").AddAction("Jump");
    jump.AddBinding(InputBinding::ForGamepadButton(GamepadButton::A));
    InputAction& move = input.AddMap("P").AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    move.AddBinding(InputBinding::ForGamepadStick(GamepadStick::Left));
    // Only fire is watched, so the journal lines below say nothing about jump or move.
    journal.Watch(fire);

    // Nothing of a pad that is not connected reaches the actions.
    input.GamepadAxisChanged(1, GamepadAxis::RightTrigger, 1);
    w.Step();
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_EQ(input.gamepadCount(), 0);

    ASSERT_TRUE(input.GamepadConnected(1));
    EXPECT_TRUE(input.GamepadConnected(1)) << "connecting again changes nothing";
    input.GamepadAxisChanged(1, GamepadAxis::RightTrigger, 1);
    input.GamepadButtonChanged(1, GamepadButton::A, true);
    input.GamepadAxisChanged(1, GamepadAxis::LeftStickY, 1);
    w.Step();
    EXPECT_EQ(input.gamepadCount(), 1);
    EXPECT_TRUE(fire.IsPressed());
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_EQ(move.ReadValue<Vector2>(), (Vector2{0, 1}));
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1"}));

    // Pulled out mid-game with everything held.
    input.GamepadDisconnected(1);
    // The pad is forgotten at once, before the step. The actions follow in the next frame.
    EXPECT_FALSE(input.gamepadKnown(1));
    w.Step();
    EXPECT_EQ(input.gamepadCount(), 0);
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_EQ(move.ReadValue<Vector2>(), (Vector2{}));
    // Fire gets a real canceled call, so a listener that began firing is told to stop even though
    // no release event ever came from the pad.
    EXPECT_EQ(journal.Take(), (Lines{"canceled 0"}));
    input.GamepadButtonChanged(1, GamepadButton::A, true); // a late event of the pad that left
    w.Step();
    EXPECT_FALSE(jump.IsPressed());

    // Plugged in again: it starts at rest and works.
    ASSERT_TRUE(input.GamepadConnected(1));
    w.Step();
    // The trigger was fully pulled when the pad left. Its old value must not come back with it, or
    // the gun would fire until the trigger moved again.
    EXPECT_FALSE(fire.IsPressed());
    input.GamepadAxisChanged(1, GamepadAxis::RightTrigger, 0.9f);
    w.Step();
    EXPECT_TRUE(fire.IsPressed());

    // A second pad: a button held on either counts, the furthest-moved axis wins; each leaves alone.
    ASSERT_TRUE(input.GamepadConnected(2));
    input.GamepadButtonChanged(2, GamepadButton::A, true);
    // Pad 1 still holds its trigger at 0.9, and that beats the 0.2 here, so fire stays pressed.
    // With the last reported value winning instead, it would stop.
    input.GamepadAxisChanged(2, GamepadAxis::RightTrigger, 0.2f);
    w.Step();
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_TRUE(fire.IsPressed());
    input.GamepadDisconnected(1);
    w.Step();
    // Jump comes from pad 2 alone, as pad 1 never pressed A after it was plugged in again. Only
    // pad 1's share of the controls goes away with it.
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_FALSE(fire.IsPressed()) << "pad 2's trigger is only touched";

    // Losing focus centres the pads but keeps them connected.
    input.ReleaseAll();
    w.Step();
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_EQ(input.gamepadCount(), 1);
    // A fresh press works without connecting the pad again.
    input.GamepadButtonChanged(2, GamepadButton::A, true);
    w.Step();
    EXPECT_TRUE(jump.IsPressed());
}

// Connecting fails once kMaxGamepads pads are taken, and the refused pad stays unknown.
TEST_F(InputTest, NoMoreThanTheMostPadsAreTakenAndValuesAreClamped) {
    for (int i = 0; i < InputSystem::kMaxGamepads; ++i) EXPECT_TRUE(input.GamepadConnected(10 + i));
    EXPECT_FALSE(input.GamepadConnected(99));
    EXPECT_FALSE(input.gamepadKnown(99));
    // Three different pads move three different axes, and the merged state shows each of them.
    // This needs room for at least three pads, as events of an unconnected one are dropped.
    // Triggers are held to 0 to 1 and sticks to -1 to 1, so -1 on a trigger reads 0 and -3 on a
    // stick reads -1. NaN reads 0, because it would otherwise spread through any sum it enters.
    input.GamepadAxisChanged(10, GamepadAxis::LeftTrigger, -1);
    input.GamepadAxisChanged(11, GamepadAxis::LeftStickX, -3);
    input.GamepadAxisChanged(12, GamepadAxis::RightStickY, NAN);
    w.Step();
    EXPECT_EQ(input.gamepadCount(), InputSystem::kMaxGamepads);
    EXPECT_EQ(input.deviceState().Axis(GamepadAxis::LeftTrigger), 0);
    EXPECT_EQ(input.deviceState().Axis(GamepadAxis::LeftStickX), -1);
    EXPECT_EQ(input.deviceState().Axis(GamepadAxis::RightStickY), 0);
}

} // namespace
