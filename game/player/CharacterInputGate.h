#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/core/GameFlowEvents.h"

namespace game {

// Opens the character's input gate in a scene played without the menu's flow hub (the test range
// started on its own): the hub opens it for the rest of the run when it is created, and so does this.
class CharacterInputGate : public engine::Component, public GameFlowEvents {
public:
    void Awake() override { Lock(); }

    STRIKE_REFLECT(CharacterInputGate, engine::Component) {}
};

} // namespace game
