/*
 * Adds, finds and switches the actions of one map: AddAction relies on FindAction's linear search
 * to keep names unique, and new actions go to the end.
 */
#include "engine/input/InputActionMap.h"

namespace engine {

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputValueType valueType) {
    if (InputAction* existing = FindAction(name)) return *existing;
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), type, valueType));
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (size_t i = 0; i < actions_.size(); ++i) actions_[i]->Enable();
}

void InputActionMap::Disable() {
    // By index, since an action in progress reports canceled from here, and a listener adding an
    // action may reallocate the vector.
    for (size_t i = 0; i < actions_.size(); ++i) actions_[i]->Disable();
}

bool InputActionMap::enabled() const {
    for (const auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

} // namespace engine
