#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;

// One visible graphic in draw order, with everything the renderer needs besides the graphic's own
// look (Image sprite and fill, Text runs and font).
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    Rect screenRect;      // pixels, origin bottom left
    Vector2 scale{1, 1};  // screen pixels per canvas unit here (font sizes, borders)
    Color color;          // the graphic's colour times its tint, with its alpha times groupAlpha
    float groupAlpha = 1; // product of the CanvasGroup alphas above (text runs multiply it too)
    bool clipped = false; // a RectMask2D above: draw only what lies inside clipRect
    Rect clipRect;        // pixels, origin bottom left
};

// A screen-space overlay canvas: the root of a UI hierarchy, covering the whole screen
// (engine::Screen), drawn over the 3D view. Its rectangle is the screen in canvas units
// (screen pixels / scaleFactor); a CanvasScaler on the same object chooses the factor.
// Draw order: canvases by sortingOrder (equal orders: the one enabled later on top), inside a canvas
// the hierarchy depth first, parents before children, later siblings on top.
// A Canvas below another Canvas is laid out and drawn as part of the outer one, unless it overrides
// the sorting: then it is laid out in place but drawn and hit on its own, at its own sortingOrder
// (a modal panel over the canvases of later scenes).
class Canvas final : public Component {
public:
    int32_t sortingOrder = 0;
    // Below another canvas only: draw and hit at its own sortingOrder rather than inside the outer one.
    bool overrideSorting = false;

    // Screen pixels per canvas unit: the CanvasScaler's when one is enabled here, else the authored one.
    float scaleFactor() const;
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 screenSize() const;
    bool isRootCanvas() const;
    // Drawn and hit on its own: a root canvas, or a nested one that overrides the sorting.
    bool drawsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    Canvas* rootCanvas() const;
    // The whole screen in canvas units, pivot at the centre.
    RectPose rootPose() const;

    // Appends the visible graphics (active, enabled) of this canvas in draw order.
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;
    // The topmost raycast target under the point (screen pixels), honouring inactive objects,
    // disabled graphics and canvas groups that do not block raycasts; null if none.
    Graphic* Raycast(Vector2 screenPoint) const;

    // Canvases drawn on their own that are active and enabled, lowest first (caller-owned buffer,
    // cleared first).
    static void GetCanvasesInDrawOrder(std::vector<Canvas*>& out);
    // Every enabled canvas in the order it was enabled.
    static const std::vector<Canvas*>& enabledCanvases();

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(Canvas, Component) {
        r.Field("sortingOrder", &Canvas::sortingOrder);
        r.Field("overrideSorting", &Canvas::overrideSorting);
        r.Field("scaleFactor", &Canvas::scaleFactor_);
    }

private:
    float scaleFactor_ = 1;
};

} // namespace engine
