/*
 * Runs a busy mix of keyboard, mouse, touch, pad and direct action input and demands that the
 * frames allocate no heap memory once warmed up. Every action of the Player map has a listener, so
 * the callbacks are part of what is measured.
 */
#include "engine/core/testing/AllocationCounter.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/tests/InputFixture.h"

using namespace engine;
using namespace engine::testing;
using namespace engine::inputtest;

namespace {

struct Listener : Component {
    int calls = 0;
    // Counts only calls whose value reads as pressed, so cancels add nothing.
    void OnAction(const InputAction::CallbackContext& c) { calls += c.ReadValueAsButton() ? 1 : 0; }
};

TEST_F(InputTest, SteadyStateInputFramesAllocateNothing) {
    std::string error;
    ASSERT_TRUE(
        InputBindingLoader::LoadFile(std::string(STRIKE_CONTENT_DIR) + "/input/default_bindings.json", input, error))
        << error;
    auto* listener = GameObject::Create("Character")->AddComponent<Listener>();
    for (const auto& action : input.FindMap("Player")->actions()) {
        action->started.Add(listener, &Listener::OnAction);
        action->performed.Add(listener, &Listener::OnAction);
        action->canceled.Add(listener, &Listener::OnAction);
    }
    InputAction& jump = *input.FindAction("Player/Jump");
    // The remainders give each device its own rhythm, so that presses, releases and overlaps fall
    // differently from frame to frame.
    auto frame = [&](int i) {
        input.KeyDown(i % 2 ? Key::W : Key::D);
        input.MouseMove({float(i % 7), 1});
        input.MousePosition({float(i), 10});
        if (i % 5 == 0) input.Scroll({0, 1});
        input.MouseButton(0, i % 3 == 0);
        input.TouchDown(1, {10, 10});
        input.TouchMove(1, {float(i), 12});
        input.TouchUp(1, {float(i), 12});
        // A pad held, moved and plugged out and in again now and then.
        if (i % 50 == 0) input.GamepadDisconnected(3);
        input.GamepadConnected(3);
        input.GamepadButtonChanged(3, GamepadButton::A, i % 2 == 0);
        input.GamepadAxisChanged(3, GamepadAxis::RightStickX, float(i % 9) / 9);
        input.GamepadAxisChanged(3, GamepadAxis::RightTrigger, float(i % 3) / 2);
        if (i % 4 == 0) input.PressAction(jump);
        else input.ReleaseAction(jump);
        w.Step();
        input.KeyUp(i % 2 ? Key::W : Key::D);
    };
    // Buffers may grow during these frames, which is why they run before the count starts.
    for (int i = 0; i < 20; ++i) frame(i);

    AllocationScope scope;
    // Starts from 0 again, so the pad left connected by the warm-up is unplugged at 0, 50 and so
    // on, inside the measured part.
    for (int i = 0; i < 500; ++i) frame(i);
    EXPECT_EQ(scope.count(), 0u);
    // Without this the test would also pass if no event reached an action.
    EXPECT_GT(listener->calls, 500);
}

} // namespace
