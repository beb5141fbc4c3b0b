/*
 * SwapView only starts the coroutine and returns; the wait and the switch run inside Swap.
 */
#include "game/ui/ViewChange.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace game {

void ViewChange::Awake() { engine::Log::Info("ViewChange " + gameObject()->name()); }

void ViewChange::SwapView() { StartCoroutine(Swap()); }

engine::Routine ViewChange::Swap() {
    co_await engine::WaitForSeconds(_seconds);
    // The references are read after the wait, and an unset one is skipped.
    if (engine::Camera* current = _currentCamera.get()) current->gameObject()->SetActive(false);
    if (engine::Camera* next = _newCamera.get()) next->gameObject()->SetActive(true);
}

} // namespace game
