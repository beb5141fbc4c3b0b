#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable widget: onClick runs its code listeners, then the calls wired in content, when a
// pointer pressed on it is released over it while it is interactable.
class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    AuthoredEvent<> onClick;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    STRIKE_REFLECT(Button, Selectable) { r.Field("onClick", &Button::onClick); }
};

} // namespace engine
