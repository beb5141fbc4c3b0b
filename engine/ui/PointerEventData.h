#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom left. The object
// pointers are valid only during the call.
struct PointerEventData {
    // Touch ids from the host (0, 1, ...); the mouse is -1. In touch mode the mouse is finger 0.
    int pointerId = 0;
    Vector2 position;
    // Movement since this pointer's previous event.
    Vector2 delta;
    // Where the pointer went down.
    Vector2 pressPosition;
    // A drag began (the pointer moved past the drag threshold while down).
    bool dragging = false;
    // The object hit when the pointer went down (null if it went down over nothing).
    GameObject* pointerPress = nullptr;
    // The object under the pointer at this event.
    GameObject* pointerCurrentRaycast = nullptr;
    // Wheel ticks of a scroll event, +y away from the user.
    Vector2 scrollDelta;
};

} // namespace engine
