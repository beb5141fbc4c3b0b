/*
 * Calls from the host queue an event for the next frame, and pointer changes also go to the
 * pointer sink straight away. ProcessEvents later takes the whole queue, applies it in order to
 * the polled state and updates the actions, first those fed by a key or button that changed and
 * then all of them once more. Because of this delay there are two sets of records: the host*
 * members hold what has been reported, while state_, touches_ and pads_ hold what has been
 * applied. Key, button and axis numbers are checked before queueing, so applying them can index
 * arrays directly.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsZero(Vector2 v) { return v.x == 0 && v.y == 0; }
bool ValidKey(Key k) { return k != Key::None && static_cast<int>(k) < kKeyCount; }
} // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    current_ = this;
    queue_.reserve(128);
    processing_.reserve(128);
    world_.AddSystem(this);
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    // A system constructed after this one has taken over current_, and that registration must
    // survive.
    if (current_ == this) current_ = nullptr;
}

// ---- device events ------------------------------------------------------------------------------

void InputSystem::Notify(PointerPhase phase, int id, Vector2 position) {
    if (pointerSink_) pointerSink_(phase, id, position);
}

void InputSystem::KeyDown(Key key) {
    if (ValidKey(key)) Push(Kind::KeyDown, key);
}

void InputSystem::KeyUp(Key key) {
    if (ValidKey(key)) Push(Kind::KeyUp, key);
}

void InputSystem::MouseButton(int button, bool down) {
    const std::optional<Key> key = MouseButtonKey(button);
    if (!key) return;
    if (touchMode_) {
        // Only the left button acts as a finger, and a repeated report is dropped so each press
        // gives one TouchDown and one TouchUp.
        if (button != 0 || down == hostMouseLeft_) return;
        if (down) TouchDown(0, hostMousePosition_);
        else TouchUp(0, hostMousePosition_);
        hostMouseLeft_ = down;
        return;
    }
    Push(down ? Kind::KeyDown : Kind::KeyUp, *key);
    // The key event above is queued even for a repeat, as ApplyKey drops it; the sink has no such
    // filter, so it is called only on a change.
    if (button == 0 && down != hostMouseLeft_) {
        hostMouseLeft_ = down;
        Notify(down ? PointerPhase::Down : PointerPhase::Up, kMousePointerId, hostMousePosition_);
    }
}

void InputSystem::MouseMove(Vector2 delta) {
    if (!touchMode_) Push(Kind::MouseMove, Key::None, 0, delta);
}

void InputSystem::MousePosition(Vector2 position) {
    hostMousePosition_ = position;
    if (touchMode_) {
        if (hostMouseLeft_) TouchMove(0, position);
        return;
    }
    Push(Kind::MousePosition, Key::None, 0, position);
    Notify(PointerPhase::Move, kMousePointerId, position);
}

void InputSystem::Scroll(Vector2 ticks) {
    if (touchMode_) return;
    Push(Kind::Scroll, Key::None, 0, ticks);
    Notify(PointerPhase::Scroll, kMousePointerId, ticks);
}

void InputSystem::TouchDown(int id, Vector2 position) {
    bool known = false;
    for (int i = 0; i < hostFingerCount_; ++i)
        if (hostFingers_[static_cast<size_t>(i)].id == id) {
            hostFingers_[static_cast<size_t>(i)].position = position;
            known = true;
        }
    if (!known && hostFingerCount_ < kMaxTouches)
        hostFingers_[static_cast<size_t>(hostFingerCount_++)] = {id, position};
    Push(Kind::TouchDown, Key::None, id, position);
    Notify(PointerPhase::Down, id, position);
}

void InputSystem::TouchMove(int id, Vector2 position) {
    for (int i = 0; i < hostFingerCount_; ++i)
        if (hostFingers_[static_cast<size_t>(i)].id == id) hostFingers_[static_cast<size_t>(i)].position = position;
    Push(Kind::TouchMove, Key::None, id, position);
    Notify(PointerPhase::Move, id, position);
}

void InputSystem::TouchUp(int id, Vector2 position) {
    for (int i = 0; i < hostFingerCount_; ++i)
        if (hostFingers_[static_cast<size_t>(i)].id == id) {
            // The last entry fills the gap: lifting 5 from 5, 7, 9 leaves 9, 7. Nothing may rely
            // on the order.
            hostFingers_[static_cast<size_t>(i)] = hostFingers_[static_cast<size_t>(--hostFingerCount_)];
            break;
        }
    Push(Kind::TouchUp, Key::None, id, position);
    Notify(PointerPhase::Up, id, position);
}

void InputSystem::ReleaseAll() {
    // The device state is released when the queue is applied, after events already waiting, while
    // the sink hears the Up calls below at once.
    Push(Kind::ReleaseAll);
    if (hostMouseLeft_) {
        hostMouseLeft_ = false;
        Notify(PointerPhase::Up, touchMode_ ? 0 : kMousePointerId, hostMousePosition_);
    }
    for (int i = 0; i < hostFingerCount_; ++i) {
        const HostFinger& f = hostFingers_[static_cast<size_t>(i)];
        if (touchMode_ && f.id == 0) continue; // the mouse finger was released above
        Notify(PointerPhase::Up, f.id, f.position);
    }
    hostFingerCount_ = 0;
}

bool InputSystem::gamepadKnown(int id) const {
    for (int i = 0; i < hostPadCount_; ++i)
        if (hostPads_[static_cast<size_t>(i)] == id) return true;
    return false;
}

bool InputSystem::GamepadConnected(int id) {
    if (gamepadKnown(id)) return true;
    if (hostPadCount_ >= kMaxGamepads) return false;
    // The host list changes at once, so button and axis events that follow in the same frame pass
    // gamepadKnown before ProcessEvents has set up the pad itself.
    hostPads_[static_cast<size_t>(hostPadCount_++)] = id;
    Push(Kind::PadConnect, Key::None, id);
    return true;
}

void InputSystem::GamepadDisconnected(int id) {
    for (int i = 0; i < hostPadCount_; ++i)
        if (hostPads_[static_cast<size_t>(i)] == id) {
            hostPads_[static_cast<size_t>(i)] = hostPads_[static_cast<size_t>(--hostPadCount_)];
            Push(Kind::PadDisconnect, Key::None, id);
            return;
        }
}

void InputSystem::GamepadButtonChanged(int id, GamepadButton button, bool down) {
    if (static_cast<int>(button) >= kGamepadButtonCount || !gamepadKnown(id)) return;
    Push(Kind::PadButton, Key::None, id, {down ? 1.0f : 0.0f, 0}, nullptr, static_cast<uint8_t>(button));
}

void InputSystem::GamepadAxisChanged(int id, GamepadAxis axis, float value) {
    if (static_cast<int>(axis) >= kGamepadAxisCount || !gamepadKnown(id)) return;
    // std::clamp would let NaN through, since comparisons with it are false; infinities are
    // centred too instead of becoming full deflection.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    Push(Kind::PadAxis, Key::None, id, {value, 0}, nullptr, static_cast<uint8_t>(axis));
}

void InputSystem::SetActionValue(InputAction& action, Vector2 value) {
    // Only the action's address is queued, so the action must still exist when the next frame is
    // processed.
    Push(Kind::Action, Key::None, 0, value, &action);
}

// ---- maps ---------------------------------------------------------------------------------------

InputActionMap& InputSystem::AddMap(std::string name) {
    if (InputActionMap* existing = FindMap(name)) return *existing;
    // Each map is its own allocation, so references handed out stay valid when maps_ grows.
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name)));
    return *maps_.back();
}

InputActionMap* InputSystem::FindMap(std::string_view name) const {
    for (const auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputAction* InputSystem::FindAction(std::string_view path) const {
    const size_t slash = path.find('/');
    // A path with a slash is looked up in that one map only, without falling back to the others.
    if (slash != std::string_view::npos) {
        const InputActionMap* map = FindMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

// ---- polled state -------------------------------------------------------------------------------

bool InputSystem::GetKeyDown(Key key) const {
    // Stamps start at 0, as does frame_, so without the frame_ test every valid key would count as
    // pressed before the first frame.
    return ValidKey(key) && frame_ != 0 && downFrame_[static_cast<size_t>(key)] == frame_;
}

bool InputSystem::GetKeyUp(Key key) const {
    return ValidKey(key) && frame_ != 0 && upFrame_[static_cast<size_t>(key)] == frame_;
}

const Touch& InputSystem::GetTouch(int i) const {
    static const Touch none{};
    return i >= 0 && i < touchCount_ ? touches_[static_cast<size_t>(i)] : none;
}

Touch* InputSystem::FindTouch(int id) {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == id) return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

// ---- the frame ----------------------------------------------------------------------------------

InputSystem::Pad* InputSystem::FindPad(int id) {
    for (int i = 0; i < padCount_; ++i)
        if (pads_[static_cast<size_t>(i)].id == id) return &pads_[static_cast<size_t>(i)];
    return nullptr;
}

// Rebuilds the merged values from all pads instead of patching in one change, so a control let go
// on one pad falls back to what the others hold. A changed axis updates no action here; the last
// pass in ProcessEvents does that.
void InputSystem::MergePads(double time) {
    for (int a = 0; a < kGamepadAxisCount; ++a) {
        float value = 0;
        for (int p = 0; p < padCount_; ++p) {
            const float v = pads_[static_cast<size_t>(p)].axes[static_cast<size_t>(a)];
            // Compares the distance from centre but keeps the sign: -0.8 and 0.5 give -0.8. On a
            // tie the earlier pad wins.
            if (std::fabs(v) > std::fabs(value)) value = v;
        }
        state_.padAxes[static_cast<size_t>(a)] = value;
    }
    for (int b = 0; b < kGamepadButtonCount; ++b) {
        bool down = false;
        for (int p = 0; p < padCount_; ++p)
            down = down || pads_[static_cast<size_t>(p)].buttons[static_cast<size_t>(b)];
        // Letting go on one pad while another still holds the button changes nothing, so actions
        // see no release.
        if (state_.padButtons[static_cast<size_t>(b)] == down) continue;
        state_.padButtons[static_cast<size_t>(b)] = down;
        // As with keys: a press and release in one frame both reach the button's actions.
        const auto button = static_cast<GamepadButton>(b);
        for (size_t m = 0; m < maps_.size(); ++m) {
            const auto& actions = maps_[m]->actions();
            for (size_t i = 0; i < actions.size(); ++i)
                if (actions[i]->UsesPadButton(button)) actions[i]->Update(state_, time);
        }
    }
}

void InputSystem::ApplyKey(Key key, bool down, double time) {
    const auto i = static_cast<size_t>(key);
    if (state_.keys[i] == down) return; // key repeat, or a release we never saw pressed
    // State and frame stamp are set before any action updates, so a listener that polls this key
    // sees the new state.
    state_.keys[i] = down;
    (down ? downFrame_ : upFrame_)[i] = frame_;
    // Only the actions this key feeds, so a press and release in one frame both reach them.
    for (size_t m = 0; m < maps_.size(); ++m) {
        const auto& actions = maps_[m]->actions();
        for (size_t a = 0; a < actions.size(); ++a)
            if (actions[a]->UsesKey(key)) actions[a]->Update(state_, time);
    }
}

void InputSystem::ProcessEvents() {
    ++frame_;
    const double time = Time::unscaledTimeAsDouble();
    state_.mouseDelta = {};
    state_.scroll = {};
    state_.deltaTime = Time::deltaTime();
    // Fingers lifted last frame are gone; the others stand still until they move.
    int kept = 0;
    // Compacts in place: kept never passes i, so no touch is overwritten before it is read, and
    // the order stays.
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        touches_[static_cast<size_t>(kept++)] = t;
    }
    touchCount_ = kept;

    // Listeners may report new events; those wait for the next frame.
    processing_.swap(queue_);
    // The swap left queue_ with the buffer emptied last frame. Events pushed by listeners go
    // there, so this loop's iterators stay valid.
    for (const Queued& q : processing_) {
        switch (q.kind) {
        case Kind::KeyDown: ApplyKey(q.key, true, time); break;
        case Kind::KeyUp: ApplyKey(q.key, false, time); break;
        case Kind::MouseMove: state_.mouseDelta += q.v; break;
        case Kind::MousePosition: mousePosition_ = q.v; break;
        case Kind::Scroll: state_.scroll += q.v; break;
        case Kind::TouchDown:
            if (Touch* t = FindTouch(q.id)) {
                // The finger may have been lifted earlier in this frame and still hold its slot;
                // the slot is reused so an id appears once.
                t->position = q.v;
                t->phase = TouchPhase::Began;
            } else if (touchCount_ < kMaxTouches) {
                touches_[static_cast<size_t>(touchCount_++)] = {q.id, q.v, {}, TouchPhase::Began};
            }
            break;
        case Kind::TouchMove:
            if (Touch* t = FindTouch(q.id); t && t->phase != TouchPhase::Ended) {
                // Moves add up over the frame: going from x 10 to 14 and then 15 gives a delta of
                // 5.
                t->deltaPosition += q.v - t->position;
                t->position = q.v;
                // A finger that came down this frame stays Began even if it also moved, so its
                // start can be polled.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::TouchUp:
            if (Touch* t = FindTouch(q.id)) {
                t->deltaPosition += q.v - t->position;
                t->position = q.v;
                // The touch stays readable as Ended for this frame; the loop at the top of the
                // next one removes it.
                t->phase = TouchPhase::Ended;
            }
            break;
        case Kind::Action:
            q.action->scripted_ = IsZero(q.v) ? std::nullopt : std::optional<Vector2>(q.v);
            q.action->Update(state_, time);
            break;
        case Kind::ReleaseAll:
            // Goes through ApplyKey so releases are stamped and reach the actions; 0 is Key::None
            // and is skipped.
            for (int k = 1; k < kKeyCount; ++k)
                if (state_.keys[static_cast<size_t>(k)]) ApplyKey(static_cast<Key>(k), false, time);
            for (int i = 0; i < touchCount_; ++i) touches_[static_cast<size_t>(i)].phase = TouchPhase::Canceled;
            for (int i = 0; i < padCount_; ++i) {
                pads_[static_cast<size_t>(i)].buttons = {};
                pads_[static_cast<size_t>(i)].axes = {};
            }
            MergePads(time);
            break;
        case Kind::PadConnect:
            if (!FindPad(q.id) && padCount_ < kMaxGamepads) {
                pads_[static_cast<size_t>(padCount_++)] = Pad{q.id, {}, {}};
            }
            break;
        case Kind::PadDisconnect:
            for (int i = 0; i < padCount_; ++i)
                if (pads_[static_cast<size_t>(i)].id == q.id) {
                    pads_[static_cast<size_t>(i)] = pads_[static_cast<size_t>(--padCount_)];
                    break;
                }
            MergePads(time);
            break;
        case Kind::PadButton:
            if (Pad* pad = FindPad(q.id)) {
                pad->buttons[q.control] = q.v.x != 0;
                MergePads(time);
            }
            break;
        case Kind::PadAxis:
            if (Pad* pad = FindPad(q.id)) {
                pad->axes[q.control] = q.v.x;
                MergePads(time);
            }
            break;
        }
    }
    // Must be empty before the next swap hands this buffer to queue_, or old events would be
    // applied again; clear() keeps its capacity.
    processing_.clear();

    // Movement, scroll and anything else that changed since the last look.
    for (size_t m = 0; m < maps_.size(); ++m) {
        const auto& actions = maps_[m]->actions();
        // Needed even when no event came: scroll and mouse movement were zeroed at the top, and
        // this pass is how their actions find out and cancel.
        for (size_t a = 0; a < actions.size(); ++a) actions[a]->Update(state_, time);
    }
}

} // namespace engine
