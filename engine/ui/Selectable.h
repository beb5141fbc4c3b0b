#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

// Base of the widgets that take presses (Button, Slider). It shows its state as players expect of a
// button: after every frame's updates its target graphic (the graphic on its own object unless one
// is set) is tinted with the colour of the state it is in, disabled before pressed before
// highlighted (the mouse over it) before normal.
class Selectable : public Component {
public:
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{1.25f, 1.25f, 1.25f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    // Its own flag, and every enabled CanvasGroup above allows interaction.
    bool IsInteractable() const;
    // A pointer pressed on it is still down (for a pressed look).
    bool isPressed() const { return pressCount_ > 0; }
    // The hovering mouse is over it or over something of its own.
    bool isHighlighted() const;
    State currentState() const;
    RectTransform* rectTransform() const;

    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;

    STRIKE_REFLECT(Selectable, Component) {
        r.Field("interactable", &Selectable::interactable);
        r.Field("targetGraphic", &Selectable::targetGraphic);
        r.Field("normalColor", &Selectable::normalColor);
        r.Field("highlightedColor", &Selectable::highlightedColor);
        r.Field("pressedColor", &Selectable::pressedColor);
        r.Field("disabledColor", &Selectable::disabledColor);
    }

protected:
    void NotePress() { ++pressCount_; }
    void NoteRelease() {
        if (pressCount_ > 0) --pressCount_;
    }

private:
    Graphic* Target();
    void ApplyTint();

    int pressCount_ = 0;
    Ref<Graphic> ownGraphic_;
    bool lookedUp_ = false;
};

} // namespace engine
