#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of the widgets that take presses (Button, Slider).
class Selectable : public Component {
public:
    bool interactable = true;

    // Its own flag, and every enabled CanvasGroup above allows interaction.
    bool IsInteractable() const;
    // A pointer pressed on it is still down (for a pressed look).
    bool isPressed() const { return pressCount_ > 0; }
    RectTransform* rectTransform() const;

    void OnDisable() override { pressCount_ = 0; }

    STRIKE_REFLECT(Selectable, Component) { r.Field("interactable", &Selectable::interactable); }

protected:
    void NotePress() { ++pressCount_; }
    void NoteRelease() {
        if (pressCount_ > 0) --pressCount_;
    }

private:
    int pressCount_ = 0;
};

} // namespace engine
