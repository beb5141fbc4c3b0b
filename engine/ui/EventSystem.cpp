/*
 * Turns queued pointer input into handler calls on UI objects. The public input methods only
 * append to a queue; ProcessEvents drains it in order, and each entry updates a slot in a fixed
 * pointer table. A down looks up the handlers and stores them in the slot, later moves and the up
 * use those stored handlers, and the release clears them. Hover is worked out once after the whole
 * batch.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <exception>
#include <string>

namespace engine {

namespace {

// The nearest enabled component implementing I, from the object up through its parents.
template <class I>
Component* FindHandler(const GameObject* from) {
    // The hit object itself is searched first, so a handler on it wins over one on a parent.
    for (const Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

// Handlers run game code: a throw is logged and the pointer goes on.
template <class I>
void Deliver(const Ref<Component>& target, void (I::*method)(const PointerEventData&), const PointerEventData& data,
             const char* what) {
    // Handlers are stored at press time and may have been disabled or lost since, so they are
    // checked again at each delivery.
    Component* c = target.get();
    if (!c || !c->isActiveAndEnabled()) return;
    I* handler = dynamic_cast<I*>(c);
    if (!handler) return;
    try {
        (handler->*method)(data);
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->gameObject()->name() + " failed");
    }
}

GameObject* OwnerOf(const Ref<Component>& c) { return c ? c->gameObject() : nullptr; }

} // namespace

// The system created last becomes the current one.
EventSystem::EventSystem(World& world) : world_(world) {
    current_ = this;
    queue_.reserve(64);
    processing_.reserve(64);
    world_.AddSystem(this);
}

EventSystem::~EventSystem() {
    world_.RemoveSystem(this);
    // Clears the pointer only if a newer system has not replaced it meanwhile.
    if (current_ == this) current_ = nullptr;
}

void EventSystem::PointerDown(int pointerId, Vector2 p) { queue_.push_back({Kind::Down, pointerId, p}); }
void EventSystem::PointerMove(int pointerId, Vector2 p) { queue_.push_back({Kind::Move, pointerId, p}); }
void EventSystem::PointerUp(int pointerId, Vector2 p) { queue_.push_back({Kind::Up, pointerId, p}); }
// The ticks travel in the entry's position field; HandleScroll reads them back as ticks, not as a
// place on screen.
void EventSystem::Scroll(int pointerId, Vector2 ticks) { queue_.push_back({Kind::Scroll, pointerId, ticks}); }
void EventSystem::CancelPointers() { queue_.push_back({Kind::Cancel, 0, {}}); }

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.used && p.data.pointerId == pointerId) return &p;
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
    return const_cast<EventSystem*>(this)->Find(pointerId);
}

EventSystem::Pointer* EventSystem::FindOrAdd(int pointerId, Vector2 position) {
    if (Pointer* p = Find(pointerId)) return p;
    for (Pointer& p : pointers_)
        if (!p.used) {
            // A slot may hold the state of an earlier finger, so it is reset before reuse.
            p = Pointer{};
            p.used = true;
            p.data.pointerId = pointerId;
            p.data.position = position; // a new pointer has moved nowhere yet
            return &p;
        }
    // Static, so the message is logged once per process rather than for each extra touch.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Error("more than " + std::to_string(kMaxPointers) + " pointers at once; the extra ones are ignored");
    }
    return nullptr;
}

void EventSystem::ProcessEvents() {
    // Handlers may feed new pointer events; those wait for the next frame.
    processing_.swap(queue_);
    for (const Queued& q : processing_) {
        switch (q.kind) {
        case Kind::Down:
            if (Pointer* p = FindOrAdd(q.pointerId, q.position)) HandleDown(*p, q.position);
            break;
        case Kind::Move:
            // Only the mouse is tracked while it hovers; a finger exists from its down on.
            if (Pointer* p = q.pointerId == kMousePointerId ? FindOrAdd(q.pointerId, q.position) : Find(q.pointerId))
                HandleMove(*p, q.position);
            break;
        case Kind::Up:
            // An up without a matching down is dropped, for example the real release that arrives
            // after a cancel.
            if (Pointer* p = Find(q.pointerId); p && p->down) {
                HandleUp(*p, q.position, true);
                Free(*p);
            }
            break;
        case Kind::Scroll:
            // A wheel event never creates a pointer, because it carries no position; it is dropped
            // until the pointer is known.
            if (Pointer* p = Find(q.pointerId)) HandleScroll(*p, q.position);
            break;
        case Kind::Cancel:
            for (Pointer& p : pointers_)
                if (p.used && p.down) {
                    // Passing the last known position means no extra move is generated before the
                    // release.
                    HandleUp(p, p.data.position, false);
                    Free(p);
                }
            break;
        }
    }
    // Must be empty before the next swap, or these events would be queued again. Clearing keeps
    // the capacity, so the two buffers can trade places without fresh allocations.
    processing_.clear();
    UpdateHover();
}

void EventSystem::UpdateHover() {
    // Every frame, not only on moves: the UI may change under a resting mouse.
    const Pointer* mouse = Find(kMousePointerId);
    // Runs after the handlers, so the hit reflects any UI they have just opened, closed or moved.
    GameObject* now = mouse ? Raycast(mouse->data.position) : nullptr;
    if (now != hovered_.get()) hovered_ = now;
}

void EventSystem::HandleScroll(Pointer& p, Vector2 ticks) {
    if (ticks == Vector2{}) return;
    GameObject* hit = Raycast(p.data.position);
    const Ref<Component> handler = FindHandler<IScrollHandler>(hit);
    if (!handler) return;
    // Works on a copy so that the scroll delta does not linger in the pointer's data and show up
    // in later press or drag events.
    PointerEventData data = p.data;
    data.scrollDelta = ticks;
    data.pointerCurrentRaycast = hit;
    Deliver(handler, &IScrollHandler::OnScroll, data, "OnScroll");
}

void EventSystem::HandleDown(Pointer& p, Vector2 position) {
    if (p.down) HandleUp(p, p.data.position, false); // a second down without an up: the host lost one
    GameObject* hit = Raycast(position);
    p.down = true;
    // For a pointer first seen with this down the delta is zero, since FindOrAdd has already set
    // its position.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.pressPosition = position;
    p.data.dragging = false;
    p.press = hit;
    p.data.pointerPress = hit;
    p.data.pointerCurrentRaycast = hit;
    // Each kind is searched separately, so one press can involve several objects: a button may
    // take the click while a panel above it takes the drag.
    p.downHandler = FindHandler<IPointerDownHandler>(hit);
    p.upHandler = FindHandler<IPointerUpHandler>(hit);
    p.clickHandler = FindHandler<IPointerClickHandler>(hit);
    p.beginDragHandler = FindHandler<IBeginDragHandler>(hit);
    p.dragHandler = FindHandler<IDragHandler>(hit);
    p.endDragHandler = FindHandler<IEndDragHandler>(hit);
    p.eligibleForClick = true;
    Deliver(p.downHandler, &IPointerDownHandler::OnPointerDown, p.data, "OnPointerDown");
}

void EventSystem::HandleMove(Pointer& p, Vector2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    // While hovering only the position is kept, and UpdateHover uses it later. A pressed pointer
    // that has not moved sends no drag.
    if (!p.down || p.data.delta == Vector2{}) return;
    p.data.pointerPress = p.press.get();
    p.data.pointerCurrentRaycast = Raycast(position);
    const bool canDrag = p.beginDragHandler || p.dragHandler || p.endDragHandler;
    if (!p.data.dragging && canDrag) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag. The distance is taken from the press position, so slow
        // movement adds up over many events.
        if ((position - p.data.pressPosition).sqrMagnitude() >= threshold * threshold) {
            p.data.dragging = true;
            // Another object taking the drag (a scrolling panel under a button) ends the click.
            GameObject* dragOwner = p.dragHandler        ? OwnerOf(p.dragHandler)
                                    : p.beginDragHandler ? OwnerOf(p.beginDragHandler)
                                                         : OwnerOf(p.endDragHandler);
            // If the same object owns both click and drag, the click stays possible after
            // dragging.
            if (p.clickHandler && OwnerOf(p.clickHandler) != dragOwner) p.eligibleForClick = false;
            Deliver(p.beginDragHandler, &IBeginDragHandler::OnBeginDrag, p.data, "OnBeginDrag");
        }
    }
    // The move that starts the drag also delivers OnDrag, straight after OnBeginDrag.
    if (p.data.dragging) Deliver(p.dragHandler, &IDragHandler::OnDrag, p.data, "OnDrag");
}

void EventSystem::HandleUp(Pointer& p, Vector2 position, bool allowClick) {
    // A release at a new position is first handled as a move, so it can still start or advance a
    // drag, and so end the click, before the up is delivered.
    if (!(position == p.data.position)) HandleMove(p, position);
    p.data.delta = {};
    GameObject* hit = Raycast(position);
    p.data.pointerPress = p.press.get();
    p.data.pointerCurrentRaycast = hit;
    // Cleared before the handlers run, so IsPointerDown already answers false inside OnPointerUp.
    p.down = false;
    Deliver(p.upHandler, &IPointerUpHandler::OnPointerUp, p.data, "OnPointerUp");
    // The release may land on a different object than the press, such as a button's label instead
    // of its background, as long as both lead to the same click handler.
    if (allowClick && p.eligibleForClick && p.clickHandler &&
        FindHandler<IPointerClickHandler>(hit) == p.clickHandler.get())
        Deliver(p.clickHandler, &IPointerClickHandler::OnPointerClick, p.data, "OnPointerClick");
    // Comes last and also runs for cancelled pointers, so a drag that began is ended. The dragging
    // flag is still set during the up and click calls.
    if (p.data.dragging) Deliver(p.endDragHandler, &IEndDragHandler::OnEndDrag, p.data, "OnEndDrag");
    Release(p);
}

// Drops everything tied to one press but keeps the slot and its position, which the hovering mouse
// still needs.
void EventSystem::Release(Pointer& p) {
    p.press = nullptr;
    p.downHandler = p.upHandler = p.clickHandler = nullptr;
    p.beginDragHandler = p.dragHandler = p.endDragHandler = nullptr;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
    p.data.pointerCurrentRaycast = nullptr;
    p.eligibleForClick = false;
}

void EventSystem::Free(Pointer& p) {
    // The mouse stays known between presses (hover position); fingers leave.
    if (p.data.pointerId != kMousePointerId) p.used = false;
}

Graphic* EventSystem::RaycastGraphic(Vector2 screenPoint) const {
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (Canvas* c : Canvas::enabledCanvases()) {
        // A nested canvas that does not override sorting is skipped here, because it belongs to
        // its outer canvas.
        if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->drawsOnItsOwn()) continue;
        // Skips only strictly lower orders. With orders 0, 5 and 5 all hit, the second 5 replaces
        // the first.
        if (best && c->sortingOrder < bestOrder) continue;
        // Equal orders: the canvas enabled later lies on top.
        if (Graphic* g = c->Raycast(screenPoint)) {
            best = g;
            bestOrder = c->sortingOrder;
        }
    }
    return best;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    Graphic* g = RaycastGraphic(screenPoint);
    return g ? g->gameObject() : nullptr;
}

// Casts afresh at the last position instead of using the hovered object, so it works for fingers
// too while they are down.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p && Raycast(p->data.position) != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p && p->down;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p && p->down ? p->press.get() : nullptr;
}

} // namespace engine
