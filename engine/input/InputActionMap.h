#pragma once
#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem;

// A named group of actions switched on and off together ("Player", "UI").
class InputActionMap {
public:
    InputActionMap(InputSystem& system, std::string name) : system_(system), name_(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputSystem& system() const { return system_; }

    // Action names are unique in a map; adding an existing name returns the existing action.
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           InputValueType valueType = InputValueType::Float);
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    // Every action of the map.
    void Enable();
    void Disable();
    // Some action of the map is enabled.
    bool enabled() const;

private:
    InputSystem& system_;
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

} // namespace engine
