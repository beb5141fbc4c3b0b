#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of everything drawn on a canvas (Image, Text). Its RectTransform on the same object gives its
// rectangle; switching the component off (SetEnabled(false)) hides it and stops it catching the
// pointer.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Catches the pointer (and so blocks what lies underneath).
    bool raycastTarget = true;
    // Multiplies color when drawn: widgets show their hover, pressed and disabled looks through it,
    // so the authored colour stays as written. Not authored.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    Rect screenRect() const;
    // Product of the CanvasGroup alphas above; the renderer gets it in UiDrawItem as well.
    float groupAlpha() const;
    // color times tint.
    Color TintedColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    // TintedColor with its alpha multiplied by groupAlpha.
    Color drawColor() const;

    STRIKE_REFLECT(Graphic, Component) {
        r.Field("color", &Graphic::color);
        r.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

} // namespace engine
