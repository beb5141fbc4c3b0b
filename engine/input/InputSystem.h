#pragma once
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

// How a pointer changed, for whoever forwards pointers to the UI. Scroll is the mouse wheel: its
// position argument carries the wheel ticks.
enum class PointerPhase : uint8_t { Down, Move, Up, Scroll };

// The input system: device events from the host in, action callbacks and polled device state out.
//
// The host calls the device-event functions as events arrive; they are queued and applied at the
// start of the next frame (OnFrameBegin), in call order. Keys and buttons are applied one event at a
// time, so a press and release within one frame is still seen by actions; mouse movement and scroll
// are summed over the frame and count for that frame only.
//
// Gamepads: each connected pad is known by the host's id for it; the bindings read all connected pads
// together (a button held on any, each axis from the pad that moves it furthest). A pad that goes
// away lets go of its buttons and sticks, so plugging pads in and out mid-game is safe.
//
// Touch mode (phones, or `--touch` on desktop): the mouse acts as finger 0 and stops feeding the mouse
// buttons, movement and scroll of the desktop bindings.
//
// One per World, created by whoever creates the World: `engine::InputSystem input(world);`.
class InputSystem final : public WorldSystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMousePointerId = -1;

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* current() { return current_; }

    // ---- device events (host) ----
    void KeyDown(Key key);
    void KeyUp(Key key);
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void MouseButton(int button, bool down);
    // Relative movement in pixels (also while the cursor is locked).
    void MouseMove(Vector2 delta);
    // The cursor's screen position, origin bottom left.
    void MousePosition(Vector2 position);
    // Wheel ticks, +y away from the user.
    void Scroll(Vector2 ticks);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    // Releases every held key, button and finger, and centres the gamepads (focus lost).
    void ReleaseAll();
    static constexpr int kMaxGamepads = 4;
    // A connected id again is ignored; beyond kMaxGamepads pads the newcomer is refused (false).
    bool GamepadConnected(int id);
    void GamepadDisconnected(int id);
    // Events of an id that is not connected are ignored.
    void GamepadButtonChanged(int id, GamepadButton button, bool down);
    // Sticks -1..1, +y up; triggers 0..1; values outside are clamped.
    void GamepadAxisChanged(int id, GamepadAxis axis, float value);
    // As the host has reported so far (before the queue is applied).
    bool gamepadKnown(int id) const;

    void SetTouchMode(bool touch) { touchMode_ = touch; }
    bool touchMode() const { return touchMode_; }

    // Receives every pointer change as the host reports it: the mouse as pointer -1 (left button),
    // in touch mode as finger 0, and every finger by id; outside touch mode the wheel as Scroll of
    // pointer -1. The host points it at the UI:
    //   input.SetPointerSink([&](PointerPhase ph, int id, Vector2 p) { ... events.PointerDown(id, p) ... });
    using PointerSink = std::function<void(PointerPhase phase, int pointerId, Vector2 position)>;
    void SetPointerSink(PointerSink sink) { pointerSink_ = std::move(sink); }

    // ---- the automation script: drive an action as if a binding moved ----
    void PressAction(InputAction& action) { SetActionValue(action, {1, 0}); }
    void ReleaseAction(InputAction& action) { SetActionValue(action, {}); }
    // Held until changed; zero releases. Float actions take x.
    void SetActionValue(InputAction& action, Vector2 value);

    // ---- actions ----
    // Map names are unique; adding an existing name returns the existing map.
    InputActionMap& AddMap(std::string name);
    InputActionMap* FindMap(std::string_view name) const;
    // "Map/Action", or "Action" for the first action of that name in any map; null if none.
    InputAction* FindAction(std::string_view path) const;
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }

    // ---- polled state of this frame ----
    bool GetKey(Key key) const { return state_.Held(key); }
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return state_.mouseDelta; }
    Vector2 scrollDelta() const { return state_.scroll; }
    int touchCount() const { return touchCount_; }
    // i in 0..touchCount()-1.
    const Touch& GetTouch(int i) const;
    const InputDeviceState& deviceState() const { return state_; }
    // Pads connected as of this frame.
    int gamepadCount() const { return padCount_; }
    // Frames processed so far.
    uint64_t frame() const { return frame_; }

    // Applies the queued events (OnFrameBegin does this once per frame).
    void ProcessEvents();
    void OnFrameBegin() override { ProcessEvents(); }

private:
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        MouseMove,
        MousePosition,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        Action,
        ReleaseAll,
        PadConnect,
        PadDisconnect,
        PadButton,
        PadAxis
    };
    struct Queued {
        Kind kind = Kind::KeyDown;
        Key key = Key::None;
        int id = 0;
        Vector2 v;
        InputAction* action = nullptr;
        uint8_t control = 0; // the gamepad button or axis
    };

    void Push(Kind kind, Key key = Key::None, int id = 0, Vector2 v = {}, InputAction* action = nullptr,
              uint8_t control = 0) {
        Queued q;
        q.kind = kind;
        q.key = key;
        q.id = id;
        q.v = v;
        q.action = action;
        q.control = control;
        queue_.push_back(q);
    }
    struct Pad {
        int id = 0;
        std::array<bool, kGamepadButtonCount> buttons{};
        std::array<float, kGamepadAxisCount> axes{};
    };
    void Notify(PointerPhase phase, int id, Vector2 position);
    void ApplyKey(Key key, bool down, double time);
    Pad* FindPad(int id);
    // The pads' buttons and axes into the device state; actions of a button that changed hear it.
    void MergePads(double time);
    Touch* FindTouch(int id);

    static inline InputSystem* current_ = nullptr;
    World& world_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<Queued> queue_;
    std::vector<Queued> processing_;
    InputDeviceState state_;
    std::array<uint64_t, kKeyCount> downFrame_{}, upFrame_{};
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    Vector2 mousePosition_;
    uint64_t frame_ = 0;
    bool touchMode_ = false;
    PointerSink pointerSink_;
    // What the host has reported so far (before the queue is applied): decides pointer forwarding.
    Vector2 hostMousePosition_;
    bool hostMouseLeft_ = false;
    struct HostFinger {
        int id = 0;
        Vector2 position;
    };
    std::array<HostFinger, kMaxTouches> hostFingers_{};
    int hostFingerCount_ = 0;
    std::array<Pad, kMaxGamepads> pads_{};
    int padCount_ = 0;
    std::array<int, kMaxGamepads> hostPads_{};
    int hostPadCount_ = 0;
};

} // namespace engine
