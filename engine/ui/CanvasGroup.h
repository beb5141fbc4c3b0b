#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

// Opacity and input switches for everything on its object and below. Alphas of nested groups
// multiply; interactable and blocksRaycasts hold only when every group above allows them.
// A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    // Selectables (buttons, sliders) below ignore presses when false.
    bool interactable = true;
    // Graphics below are not hit by the pointer when false: presses reach what lies underneath.
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups on and above this object.
    static float AlphaAbove(const GameObject& object);
    // Interactable (blocksRaycasts) of every enabled group on and above this object.
    static bool InteractableAbove(const GameObject& object);
    static bool BlocksRaycastsAbove(const GameObject& object);

    STRIKE_REFLECT(CanvasGroup, Component) {
        r.Field("alpha", &CanvasGroup::alpha);
        r.Field("interactable", &CanvasGroup::interactable);
        r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

} // namespace engine
