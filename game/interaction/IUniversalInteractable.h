#pragma once

namespace game {

// The object-specific action behind a Universalinteractable, implemented by a component on the same
// scene object (a note, a weapon dispenser, a drone console). Called once per interaction.
class IUniversalInteractable {
public:
    virtual void Active() = 0;

protected:
    ~IUniversalInteractable() = default;
};

} // namespace game
