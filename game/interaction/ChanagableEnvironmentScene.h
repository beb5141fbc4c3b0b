#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/interaction/Changable.h"
#include "game/persistence/SaveRecords.h"

#include <optional>
#include <vector>

namespace game {

// The level's registry of changeable objects: Save takes one entry per listed object in list order;
// Load hands each listed object every entry with its identity, in order, so the last match decides.
class ChanagableEnvironmentScene : public engine::Component {
public:
    std::vector<engine::Ref<Changable>> _changableObjects;

    // Something changed that must be saved now (a reward box paid out); the scene context saves.
    static inline engine::Event<> Change;

    std::vector<ChangableObjectData> Save() const;
    // Nothing (a first start) changes nothing.
    void Load(const std::optional<std::vector<ChangableObjectData>>& data);

    // Raises Change; for content wiring.
    void RaiseChange() { Change.Invoke(); }

    STRIKE_REFLECT(ChanagableEnvironmentScene, engine::Component) {
        r.Field("_changableObjects", &ChanagableEnvironmentScene::_changableObjects);
        r.Method("RaiseChange", &ChanagableEnvironmentScene::RaiseChange);
    }
};

} // namespace game
