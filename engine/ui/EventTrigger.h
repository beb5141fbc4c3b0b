/*
 * Forwards the press, click and drag calls that EventSystem delivers to this component into
 * events, passing the event data on unchanged.
 */
#pragma once
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Turns the pointer events of its object into events that content wires to methods (a fire
// button's press and release, for example). Code listeners receive the event data.
class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    // Since the class implements all six interfaces, the upward handler search stops here for each
    // of these kinds, even when the matching event has no listeners. Parents then do not get them:
    // a trigger on an item inside a scrolling panel takes the drag from the panel. Wheel scrolling
    // is not among them and passes on up.
    AuthoredEvent<const PointerEventData&> pointerDown;
    AuthoredEvent<const PointerEventData&> pointerUp;
    AuthoredEvent<const PointerEventData&> pointerClick;
    AuthoredEvent<const PointerEventData&> beginDrag;
    AuthoredEvent<const PointerEventData&> drag;
    AuthoredEvent<const PointerEventData&> endDrag;

    // An exception leaving a listener through Invoke is caught and logged by EventSystem.
    void OnPointerDown(const PointerEventData& e) override { pointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { pointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { pointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { drag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag.Invoke(e); }

    STRIKE_REFLECT(EventTrigger, Component) {
        r.Field("pointerDown", &EventTrigger::pointerDown);
        r.Field("pointerUp", &EventTrigger::pointerUp);
        r.Field("pointerClick", &EventTrigger::pointerClick);
        r.Field("beginDrag", &EventTrigger::beginDrag);
        r.Field("drag", &EventTrigger::drag);
        r.Field("endDrag", &EventTrigger::endDrag);
    }
};

} // namespace engine
