/*
 * Each frame handles the interact action first and then casts the view ray to update the button,
 * so a press acts on the button as it stood before this frame's look. A miss turns off the button
 * and the outline. A hit goes through the object's interactables in order and binds the first one
 * not activated to the canvas button, whose press then calls that object's Interact.
 */
#include "game/interaction/Interactor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/interaction/GameModeUIChanger.h"
#include "game/ui/GameCanvas.h"

namespace game {

void Interactor::Update() {
    PollAction();
    Look();
}

void Interactor::OnDisable() {
    Offer(nullptr);
    // Forgetting both makes the next poll with an input system look the action up afresh.
    _actionOf = nullptr;
    _action = nullptr;
}

void Interactor::Offer(InteractableBehaviour* target) {
    _offered = target;
    if (kits::hud::OutlineHighlight* outline = _outline.get())
        outline->SetTarget(target ? target->gameObject() : nullptr);
}

void Interactor::Look() {
    GameCanvas* canvas = GameCanvas::Instance();
    const engine::Camera* camera = _interactCamera.get();
    // The assigned camera comes first, then one found through the parents, and last this object's
    // own transform.
    if (!camera) camera = GetComponentInParent<engine::Camera>();
    engine::Vector3 origin = camera ? camera->transform()->position() : transform()->position();
    engine::Vector3 forward = camera ? camera->transform()->forward() : transform()->forward();
    // The ray keeps a zero direction for a degenerate view, and then sees nothing.
    _ray.origin = origin;
    _ray.direction = forward.magnitude() > 1e-5f ? forward.normalized() : engine::Vector3{};
    _hit = engine::RaycastHit{};
    if (!engine::Physics::Raycast(_ray.origin, _ray.direction, _hit, Distance, _mask)) {
        if (canvas) canvas->InteractBtnControl(GameCanvas::InteractBtnStates::off, nullptr);
        Offer(nullptr);
        return;
    }
    interactObjs.clear();
    if (_hit.collider) _hit.collider->gameObject()->GetComponents(interactObjs);
    for (InteractableBehaviour* candidate : interactObjs) {
        // The loop goes on after clearing, so a later component can still be offered: with an
        // activated one first and a fresh one second, the button ends up with the second.
        if (candidate->IsActivated()) {
            if (canvas) canvas->InteractBtnControl(GameCanvas::InteractBtnStates::off, nullptr);
            Offer(nullptr);
            continue;
        }
        // The binding is kept only while the candidate, the canvas version and the label all match
        // and the button is shown; a difference in one of them leads to a new binding.
        const bool held = canvas && _bound.get() == candidate && _boundVersion == canvas->Version() &&
                          canvas->State() == candidate->GetInteractState() && canvas->ButtonShown();
        if (canvas && !held) {
            // The action may outlive the object, so it captures a Ref and checks it at the press
            // instead of keeping the raw pointer.
            engine::Ref<InteractableBehaviour> target(candidate);
            canvas->InteractBtnControl(candidate->GetInteractState(), [target](std::optional<bool> state) {
                if (InteractableBehaviour* t = target.get()) t->Interact(state);
            });
            _bound = candidate;
            // Read after the binding, so that a version change made by that call is already
            // included.
            _boundVersion = canvas->Version();
        }
        Offer(candidate);
        break;
    }
    // Raw pointers must not stay here past the frame, since the objects may be destroyed in
    // between.
    interactObjs.clear();
}

void Interactor::PollAction() {
    if (_interactAction.empty()) return;
    engine::InputSystem* input = engine::InputSystem::current();
    if (input != _actionOf) {
        // Actions belong to their input system: look again when it changed.
        _actionOf = input;
        _action = input ? input->FindAction(_interactAction) : nullptr;
    }
    if (!_action || !_action->WasPressedThisFrame()) return;
    if (GameModeUIChanger* changer = GameModeUIChanger::Instance();
        changer && changer->State() == GameModeUIChanger::UIViewType::readText) {
        // The reading panel takes the press, and the return keeps the same press from also using
        // the object behind it.
        if (TextPanel* panel = changer->TextPanel()) panel->Close();
        return;
    }
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas && canvas->ButtonShown()) canvas->Press();
}

} // namespace game
