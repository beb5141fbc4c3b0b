/*
 * Switches two lists of scene objects on or off by the run context read once in Awake.
 */
#include "game/flow/GameContextElement.h"

#include "game/flow/GameContext.h"

namespace game {
namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}
} // namespace

void GameContextElement::Awake() {
    switch (GameContext::Context()) {
    case RunContext::touchScreen:
        // The other list is switched off last, so an object in both ends up inactive.
        SetAll(_touchscreenRunObjects, true);
        SetAll(_pcRunObjects, false);
        break;
    case RunContext::PC:
        SetAll(_pcRunObjects, true);
        SetAll(_touchscreenRunObjects, false);
        break;
    }
}

} // namespace game
