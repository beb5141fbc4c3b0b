#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

// Shows only the scene objects that belong to the current run context, when it is created.
class GameContextElement : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> _pcRunObjects;
    std::vector<engine::Ref<engine::GameObject>> _touchscreenRunObjects;

    void Awake() override;

    STRIKE_REFLECT(GameContextElement, engine::Component) {
        r.Field("_pcRunObjects", &GameContextElement::_pcRunObjects);
        r.Field("_touchscreenRunObjects", &GameContextElement::_touchscreenRunObjects);
    }
};

} // namespace game
