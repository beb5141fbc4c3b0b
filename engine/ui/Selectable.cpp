/*
 * Derives a widget's state afresh from its interactable flags, press count and the hovered object,
 * then writes the matching colour to its graphic's tint. Derived widgets feed the press count
 * through NotePress and NoteRelease; nothing stores the state itself.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAbove(*gameObject()); }

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

bool Selectable::isHighlighted() const {
    const EventSystem* events = EventSystem::current();
    const GameObject* hovered = events ? events->hoveredObject() : nullptr;
    // Hovering a child, such as a label, counts as hovering the widget.
    return hovered && (hovered == gameObject() || hovered->transform()->IsChildOf(transform()));
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (isPressed()) return State::Pressed;
    if (isHighlighted()) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::Target() {
    if (Graphic* g = targetGraphic.get()) return g;
    // The flag records that the search was made, even if it found nothing, so it is not repeated
    // every frame.
    if (!lookedUp_) {
        lookedUp_ = true;
        ownGraphic_ = GetComponent<Graphic>();
    }
    return ownGraphic_.get();
}

void Selectable::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    switch (currentState()) {
    case State::Normal: g->tint = normalColor; break;
    case State::Highlighted: g->tint = highlightedColor; break;
    case State::Pressed: g->tint = pressedColor; break;
    case State::Disabled: g->tint = disabledColor; break;
    }
}

void Selectable::OnDisable() {
    // Drops presses still held; a release arriving afterwards leaves the count at zero, because
    // NoteRelease does not go below it.
    pressCount_ = 0;
    // Shown again later in its resting look, not in the one it had when it went away.
    if (Graphic* g = Target()) g->tint = IsInteractable() ? normalColor : disabledColor;
}

} // namespace engine
