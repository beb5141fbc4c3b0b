/*
 * Checks what the input system makes of raw key, mouse and touch events, and the small cursor and
 * key name helpers beside it. Two paths leave the same events: polled state and actions change
 * when w.Step() runs a frame, while the pointer sink is called as the events come in. Touch mode
 * turns the mouse into a finger and keeps it away from the mouse bindings.
 */
#include "engine/input/Cursor.h"
#include "engine/input/tests/InputFixture.h"

#include <tuple>

using namespace engine;
using namespace engine::inputtest;

namespace {

// GetKeyDown and GetKeyUp hold for the one frame in which the change arrived, while GetKey lasts
// as long as the key is held.
TEST_F(InputTest, KeysAreHeldDownAndUpPerFrame) {
    input.KeyDown(Key::R);
    w.Step();
    EXPECT_TRUE(input.GetKey(Key::R));
    EXPECT_TRUE(input.GetKeyDown(Key::R));
    w.Step();
    EXPECT_TRUE(input.GetKey(Key::R));
    EXPECT_FALSE(input.GetKeyDown(Key::R));
    input.KeyUp(Key::R);
    w.Step();
    EXPECT_FALSE(input.GetKey(Key::R));
    EXPECT_TRUE(input.GetKeyUp(Key::R));
    input.KeyDown(Key::None); // ignored, not a crash
    // A host may report a code outside the enum, which must not index past the key table.
    input.KeyDown(static_cast<Key>(9999));
    w.Step();
}

// Follows two fingers at once, so that a change to one is shown not to disturb the other.
TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    input.TouchDown(3, {100, 100});
    input.TouchDown(7, {500, 200});
    w.Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.TouchMove(3, {110, 90});
    input.TouchMove(3, {130, 90});
    w.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Two moves in one frame add up to one delta, measured from the last frame's position: (130,
    // 90) - (100, 100) = (30, -10).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{30, -10}));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    input.TouchUp(3, {130, 90});
    w.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is kept for one frame so it can be seen, then dropped. Finger 7 moves down to
    // index 0, so code that follows a finger must go by fingerId and not by index.
    w.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    // Zero is also the mouse's finger id in touch mode, so the id alone can't tell an empty result
    // from a touch. Compare the index with touchCount() first.
    EXPECT_EQ(input.GetTouch(5).fingerId, 0); // out of range reads as no touch
}

// Both actions have mouse bindings and both are watched, so an event leaking past touch mode would
// show up in the journal.
TEST_F(InputTest, InTouchModeTheMouseIsFingerZeroAndFeedsNoMouseBindings) {
    InputAction& fire = input.AddMap("Player").AddAction("Fire");
    fire.AddBinding(InputBinding::ForKey(Key::Mouse0));
    InputAction& look = input.AddMap("Player").AddAction("Look", InputActionType::Value, InputValueType::Vector2);
    look.AddBinding(InputBinding::ForMouseDelta());
    journal.Watch(fire);
    journal.Watch(look);
    std::vector<std::tuple<PointerPhase, int, Vector2>> pointers;
    input.SetPointerSink([&](PointerPhase p, int id, Vector2 at) { pointers.emplace_back(p, id, at); });
    input.SetTouchMode(true);

    // Moving without the button is no touch, so this sends nothing to the sink. It only sets where
    // the finger will land.
    input.MousePosition({40, 50});
    input.MouseButton(0, true);
    input.MouseMove({10, 0});
    input.MousePosition({50, 50});
    w.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{50, 50}));
    input.MouseButton(0, false);
    w.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(journal.Take(), Lines{});
    EXPECT_EQ(input.mouseDelta(), Vector2{});
    // Fatal, because the lines below index the list. The id is 0 here, where a plain mouse pointer
    // reports -1.
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[0], std::make_tuple(PointerPhase::Down, 0, Vector2{40, 50}));
    EXPECT_EQ(pointers[1], std::make_tuple(PointerPhase::Move, 0, Vector2{50, 50}));
    EXPECT_EQ(pointers[2], std::make_tuple(PointerPhase::Up, 0, Vector2{50, 50}));
}

// The mouse uses pointer id -1, which keeps it apart from fingers, and it reports moves with no
// button held.
TEST_F(InputTest, PointersReachTheSinkAsTheHostReportsThem) {
    std::vector<std::tuple<PointerPhase, int, Vector2>> pointers;
    input.SetPointerSink([&](PointerPhase p, int id, Vector2 at) { pointers.emplace_back(p, id, at); });
    input.MousePosition({10, 20});
    input.MouseButton(0, true);
    input.MouseButton(1, true); // only the left button is a pointer
    input.MouseButton(0, false);
    input.TouchDown(2, {300, 300});
    input.TouchUp(2, {310, 300});
    input.Scroll({0, -2}); // the wheel scrolls what lies under the mouse: its ticks come as the position
    const std::vector<std::tuple<PointerPhase, int, Vector2>> expected = {
        {PointerPhase::Move, -1, {10, 20}},  {PointerPhase::Down, -1, {10, 20}}, {PointerPhase::Up, -1, {10, 20}},
        {PointerPhase::Down, 2, {300, 300}}, {PointerPhase::Up, 2, {310, 300}},  {PointerPhase::Scroll, -1, {0, -2}}};
    // Compared before the step on purpose: the sink doesn't wait for a frame. The polled state is
    // read after it.
    EXPECT_EQ(pointers, expected);
    w.Step();
    EXPECT_EQ(input.mousePosition(), (Vector2{10, 20}));
    EXPECT_TRUE(input.GetKey(Key::Mouse1));
    EXPECT_EQ(input.scrollDelta(), (Vector2{0, -2}));
}

// Letting go must reach every listener: the held action gets its canceled call, the touch ends as
// Canceled instead of Ended, and the sink gets an Up so nothing stays pressed under the finger.
TEST_F(InputTest, ReleasingEverythingCancelsHeldActionsAndFingers) {
    InputAction& run = input.AddMap("Player").AddAction("Run");
    run.AddBinding(InputBinding::ForKey(Key::LeftShift));
    journal.Watch(run);
    std::vector<int> ups;
    input.SetPointerSink([&](PointerPhase p, int id, Vector2) {
        if (p == PointerPhase::Up) ups.push_back(id);
    });
    input.KeyDown(Key::LeftShift);
    input.TouchDown(1, {5, 5});
    w.Step();
    input.ReleaseAll();
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"started 1", "performed 1", "canceled 0"}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(ups, std::vector<int>{1});
    w.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Cursor, HoldsTheWishedLockAndVisibility) {
    // The cursor's state is static and outlives a test, so it is reset before and after.
    Cursor::Reset();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    Cursor::Reset();
}

// Walks the enum by number, so a key added without a name, or with a name already taken, fails
// here.
TEST(KeyNames, EveryKeyReadsBackFromItsName) {
    for (int i = 1; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        SCOPED_TRACE(std::string(KeyName(k)));
        ASSERT_FALSE(KeyName(k).empty());
        EXPECT_EQ(KeyFromName(KeyName(k)), k);
    }
    // Names are matched without regard to case, and "Return" is a second name for Enter. "None"
    // names no key, so a binding can't ask for it.
    EXPECT_EQ(KeyFromName("leftshift"), Key::LeftShift);
    EXPECT_EQ(KeyFromName("Return"), Key::Enter);
    EXPECT_EQ(KeyFromName("None"), std::nullopt);
    EXPECT_EQ(KeyFromName("Mouse9"), std::nullopt);
    EXPECT_EQ(MouseButtonKey(2), Key::Mouse2);
    EXPECT_EQ(MouseButtonKey(5), std::nullopt);
}

} // namespace
