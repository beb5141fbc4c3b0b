#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Graphic;

// The pointer event system: turns pointer downs, moves and ups from the host (mouse, touches, the
// automation script) into handler calls on UI objects (see PointerHandlers.h).
//
// Calls are queued and handled at the start of the next frame, in call order. A press hits the
// topmost raycast-target graphic of all canvases; its handlers are found by walking up from the hit
// object and kept until release. A drag begins once the pointer has moved pixelDragThreshold
// pixels from where it went down, if a drag handler was found. Several pointers work at once.
//
// One per World, created by whoever creates the World: `engine::EventSystem events(world);`.
class EventSystem final : public WorldSystem {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kMaxPointers = 16;

    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current() { return current_; }

    // Screen pixels, origin bottom left. Pointers beyond kMaxPointers at once are ignored.
    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // Mouse wheel ticks (+y away from the user), delivered to the scroll handler under the pointer.
    void Scroll(int pointerId, Vector2 ticks);
    // Releases every pointer that is down without clicks (focus lost, application paused).
    void CancelPointers();

    // Handles the queued pointer events now (OnFrameBegin does this every frame).
    void ProcessEvents();

    // The object of the topmost raycast-target graphic under the point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    Graphic* RaycastGraphic(Vector2 screenPoint) const;
    // The pointer's last known position is over a raycast-target graphic.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    bool IsPointerDown(int pointerId) const;
    // The object the pointer went down on, while it is down.
    GameObject* pressedObject(int pointerId) const;
    // The object under the hovering mouse as of this frame's events (null over nothing, or before
    // the mouse has been seen); widgets take their hover look from it.
    GameObject* hoveredObject() const { return hovered_.get(); }

    int32_t pixelDragThreshold = 10;

    void OnFrameBegin() override { ProcessEvents(); }

private:
    enum class Kind : uint8_t { Down, Move, Up, Scroll, Cancel };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
    };
    struct Pointer {
        bool used = false;
        bool down = false;
        bool eligibleForClick = false;
        PointerEventData data;
        Ref<GameObject> press;
        Ref<Component> downHandler, upHandler, clickHandler, beginDragHandler, dragHandler, endDragHandler;
    };

    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;
    Pointer* FindOrAdd(int pointerId, Vector2 position);
    void HandleDown(Pointer& p, Vector2 position);
    void HandleMove(Pointer& p, Vector2 position);
    void HandleUp(Pointer& p, Vector2 position, bool allowClick);
    void HandleScroll(Pointer& p, Vector2 ticks);
    void UpdateHover();
    void Release(Pointer& p);
    void Free(Pointer& p);

    static inline EventSystem* current_ = nullptr;
    World& world_;
    std::vector<Queued> queue_;
    std::vector<Queued> processing_;
    std::array<Pointer, kMaxPointers> pointers_{};
    Ref<GameObject> hovered_;
};

} // namespace engine
