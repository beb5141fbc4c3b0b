/*
 * Notes presses only while interactable, and fires onClick only when it is also active and
 * enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) NotePress();
}

// Unconditional, so a press also ends if interactability changed meanwhile.
void Button::OnPointerUp(const PointerEventData&) { NoteRelease(); }

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
