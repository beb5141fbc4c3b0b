#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace game {

// A button that asks the hub to close the level without an advertisement (the armoury's way out).
class LevelClose : public engine::Component {
public:
    void Awake() override;
    void CloseLevel();

    STRIKE_REFLECT(LevelClose, engine::Component) { r.Method("CloseLevel", &LevelClose::CloseLevel); }
};

} // namespace game
