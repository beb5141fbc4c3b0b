/*
 * Turns a click on the Button of the same object into UIModChanger::CallCloseLevel; without a
 * Button, CloseLevel can still be called by name.
 */
#include "game/flow/LevelClose.h"

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/flow/UIModChanger.h"

namespace game {

void LevelClose::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &LevelClose::CloseLevel);
    else engine::Log::Error("LevelClose on " + gameObject()->name() + " has no Button beside it");
}

void LevelClose::CloseLevel() { UIModChanger::CallCloseLevel.Invoke(); }

} // namespace game
