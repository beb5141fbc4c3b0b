#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// Announces the scene's preferred cursor state to the flow when it is created.
class SpecialCursorStateSetter : public engine::Component {
public:
    bool _state = false;

    void Awake() override;

    STRIKE_REFLECT(SpecialCursorStateSetter, engine::Component) {
        r.Field("_state", &SpecialCursorStateSetter::_state);
    }
};

} // namespace game
