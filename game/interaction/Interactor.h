#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/interaction/InteractableBehaviour.h"
#include "kits/hud/OutlineHighlight.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The character's reach: every frame a ray of Distance from the interaction camera along its view
// picks what the interact button offers (the first interactable of the hit object that is not yet
// activated). Facing an object without interactables keeps what the button showed. On the desktop
// the interact action presses the same button, or closes the reading panel while it is shown.
class Interactor : public engine::Component {
public:
    static constexpr float Distance = 2.0f;

    engine::LayerMask _mask = engine::LayerMask(-1);
    engine::Ref<engine::Camera> _interactCamera;
    std::string _interactAction = "Interact"; // the desktop action; empty: none
    // Optional: outlines the object offered by the button.
    engine::Ref<kits::hud::OutlineHighlight> _outline;

    // The interactable offered by the last frame, or null.
    InteractableBehaviour* Offered() const { return _offered.get(); }
    const engine::RaycastHit& LastHit() const { return _hit; }

    // One frame's look (Update calls it).
    void Look();

    void Update() override;
    void OnDisable() override;

    STRIKE_REFLECT(Interactor, engine::Component) {
        r.Field("_mask", &Interactor::_mask);
        r.Field("_interactCamera", &Interactor::_interactCamera);
        r.Field("_interactAction", &Interactor::_interactAction);
        r.Field("_outline", &Interactor::_outline);
    }

private:
    void PollAction();
    void Offer(InteractableBehaviour* target);

    std::vector<InteractableBehaviour*> interactObjs; // only within a frame; capacity kept
    engine::Ray _ray;
    engine::RaycastHit _hit;
    engine::Ref<InteractableBehaviour> _offered;
    // What the button holds from this interactor: re-binding the same object each frame would
    // allocate a new action for the same press.
    engine::Ref<InteractableBehaviour> _bound;
    uint64_t _boundVersion = 0;
    engine::InputSystem* _actionOf = nullptr;
    engine::InputAction* _action = nullptr;
};

} // namespace game
