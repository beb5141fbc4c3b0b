#pragma once
#include "engine/core/Event.h"
#include "engine/input/InputBinding.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class InputActionMap;
class InputSystem;

// Button: pressed at half actuation or more. Value: a float or a Vector2 that follows its bindings.
enum class InputActionType : uint8_t { Button, Value };

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// A named game action (fire, move, look) fed by bindings, reporting through three events:
//   Button: started and then performed when pressed, canceled when released.
//   Value:  started when it leaves zero, performed on that and every later change, canceled when it
//           returns to zero.
// With several bindings the most actuated one (largest magnitude) gives the value.
// A press and release inside one frame still reports started, performed and canceled.
class InputAction {
public:
    // What a listener is told.
    class CallbackContext {
    public:
        InputActionPhase phase() const { return phase_; }
        bool started() const { return phase_ == InputActionPhase::Started; }
        bool performed() const { return phase_ == InputActionPhase::Performed; }
        bool canceled() const { return phase_ == InputActionPhase::Canceled; }
        // Float or Vector2: whether the action carries a 2-component value.
        InputValueType valueType() const { return valueType_; }
        // float or Vector2. Reading a Vector2 action as float gives its length; a float action as
        // Vector2 gives (value, 0).
        template <class T>
        T ReadValue() const {
            static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>, "actions carry float or Vector2");
            if constexpr (std::is_same_v<T, Vector2>) {
                return valueType_ == InputValueType::Vector2 ? value_ : Vector2{value_.x, 0};
            } else {
                return valueType_ == InputValueType::Vector2 ? value_.magnitude() : value_.x;
            }
        }
        // Actuated at least half way.
        bool ReadValueAsButton() const;
        const InputAction* action() const { return action_; }
        // Real time of the frame that reported it, seconds.
        double time() const { return time_; }

    private:
        friend class InputAction;
        const InputAction* action_ = nullptr;
        InputActionPhase phase_ = InputActionPhase::Waiting;
        InputValueType valueType_ = InputValueType::Float;
        Vector2 value_;
        double time_ = 0;
    };

    InputAction(InputActionMap& map, std::string name, InputActionType type, InputValueType valueType);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    const std::string& name() const { return name_; }
    // "Map/Action".
    std::string fullName() const;
    InputActionMap& actionMap() const { return map_; }
    InputActionType type() const { return type_; }
    InputValueType valueType() const { return valueType_; }

    void AddBinding(const InputBinding& binding) { bindings_.push_back(binding); }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    void ClearBindings() { bindings_.clear(); }

    bool enabled() const { return enabled_; }
    void Enable();
    // An action in progress reports canceled first.
    void Disable();

    InputActionPhase phase() const { return phase_; }
    template <class T>
    T ReadValue() const {
        return Context(phase_).ReadValue<T>();
    }
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

private:
    friend class InputSystem;
    friend class InputActionMap;

    CallbackContext Context(InputActionPhase phase) const;
    // Reads the bindings and reports the phases the change calls for.
    void Update(const InputDeviceState& state, double time);
    Vector2 Evaluate(const InputDeviceState& state) const;
    bool UsesKey(Key k) const;
    bool UsesPadButton(GamepadButton b) const;
    void Raise(const Event<const CallbackContext&>& event, InputActionPhase phase, double time);

    InputActionMap& map_;
    std::string name_;
    InputActionType type_;
    InputValueType valueType_;
    std::vector<InputBinding> bindings_;
    // Set by the automation script: counts as one more binding.
    std::optional<Vector2> scripted_;
    bool enabled_ = true;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    Vector2 value_;
    bool pressed_ = false;
    // Frames of the system's counter (which starts at 1), 0 for never.
    uint64_t pressFrame_ = 0, releaseFrame_ = 0, performFrame_ = 0;
};

} // namespace engine
