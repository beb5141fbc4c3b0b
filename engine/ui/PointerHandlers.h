#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Pointer handler interfaces. A component implements the ones it wants; the EventSystem delivers
// each event to the nearest enabled component implementing it, from the object hit at the press up
// through its parents. A pointer keeps the handlers it found at the press until it is released.

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Called on release, wherever the pointer is then.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Called on release when the pointer is still over the same click handler and no drag of another
// handler took the pointer over.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

// Called with the mouse wheel's ticks over the object (the mouse pointer's last position).
class IScrollHandler {
public:
    virtual void OnScroll(const PointerEventData& eventData) = 0;

protected:
    ~IScrollHandler() = default;
};

} // namespace engine
