/*
 * Derives a graphic's canvas, screen rectangle and final colour from its hierarchy on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // Keeps overwriting the result while climbing, so the outermost canvas wins over nested ones.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Rect Graphic::screenRect() const { return RectTransform::PoseOf(*gameObject()).screenRect(); }

float Graphic::groupAlpha() const { return CanvasGroup::AlphaAbove(*gameObject()); }

Color Graphic::drawColor() const {
    Color c = TintedColor();
    // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    c.a *= groupAlpha();
    return c;
}

} // namespace engine
