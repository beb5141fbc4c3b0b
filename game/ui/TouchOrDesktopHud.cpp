/*
 * Asks the input system for touch mode on Awake; a missing input system counts as a desktop run.
 */
#include "game/ui/TouchOrDesktopHud.h"

#include "engine/input/InputSystem.h"

namespace game {

bool TouchOrDesktopHud::TouchRun() {
    engine::InputSystem* input = engine::InputSystem::current();
    return input && input->touchMode();
}

void TouchOrDesktopHud::Awake() {
    const bool touch = TouchRun();
    if (touchHud) touchHud->SetActive(touch);
    if (desktopHud) desktopHud->SetActive(!touch);
}

} // namespace game
