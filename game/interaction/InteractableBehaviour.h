#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/GameCanvas.h"

#include <optional>

namespace game {

// The base of everything the interact button can use. The interactor offers an object while its
// IsActivated is false, with the label of its _interactType, and a press calls its Interact with no
// value. Derived classes override Interact (and Start when they need the start hook).
class InteractableBehaviour : public engine::Component {
public:
    using InteractBtnStates = GameCanvas::InteractBtnStates;

    // Raised by the base Interact with the object that finished.
    engine::Event<InteractableBehaviour*> InteractEnd;

    InteractBtnStates _interactType = InteractBtnStates::use;

    InteractBtnStates GetInteractState() const { return _interactType; }
    InteractBtnStates InteractType() const { return _interactType; }
    // True while the object must not be offered (used up, not yet enabled, or an open door).
    bool IsActivated() const { return _isActivated; }

    // The button's action; the base form raises InteractEnd(this).
    virtual void Interact(std::optional<bool> state);

    // Content's calls: with no value, and with an explicit one (a switch opening a door).
    void InteractNoValue() { Interact(std::nullopt); }
    void InteractWith(bool state) { Interact(state); }

    STRIKE_REFLECT(InteractableBehaviour, engine::Component) {
        r.Field("_interactType", &InteractableBehaviour::_interactType);
        r.Method("Interact", &InteractableBehaviour::InteractNoValue);
        r.Method("InteractWith", &InteractableBehaviour::InteractWith);
    }

protected:
    InteractableBehaviour() = default;

    bool _isActivated = false;
};

} // namespace game
