/*
 * Projects a place in the level onto the screen and moves the marker's rectangle there. LateUpdate
 * does the work in one pass: project, decide whether the point lies inside the margins, clamp it
 * along its direction from the centre if not, then write arrow, rectangle and distance text. The
 * result is kept in screen pixels for callers and divided by the canvas scale only for the
 * rectangle.
 */
#include "kits/hud/NavigationMarker.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits::hud {

void NavigationMarker::SetEnable(bool state) { gameObject()->SetActive(state); }

bool NavigationMarker::IsEnable() const { return gameObject()->activeSelf(); }

void NavigationMarker::LateUpdate() {
    engine::Transform* place = target.get();
    engine::Camera* cam = camera.get() ? camera.get() : engine::Camera::main();
    // Without a place or a camera the marker keeps its last position and text.
    if (!place || !cam) return;
    const float width = static_cast<float>(cam->pixelWidth());
    const float height = static_cast<float>(cam->pixelHeight());
    if (width <= 0 || height <= 0) return;

    const engine::Vector3 p = cam->WorldToScreenPoint(place->position());
    // Half the shorter side is the largest usable margin; at 1280x720 that is 360. More would turn
    // the allowed area inside out.
    const float margin = std::min(edgeMargin, std::min(width, height) * 0.5f);
    const bool inside = p.z > 0 && p.x >= margin && p.x <= width - margin && p.y >= margin && p.y <= height - margin;
    offScreen_ = !inside;
    engine::Vector2 at{p.x, p.y};
    if (offScreen_) {
        // The direction from the screen centre; behind the camera the projection is mirrored.
        const float cx = width * 0.5f, cy = height * 0.5f;
        float dx = p.x - cx, dy = p.y - cy;
        if (p.z <= 0) {
            dx = -dx;
            dy = -dy;
        }
        // Straight behind (or in the camera's plane): show it below.
        if (!std::isfinite(dx) || !std::isfinite(dy) || (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f)) {
            dx = 0;
            dy = -1;
        }
        const float hx = cx - margin, hy = cy - margin;
        // The smaller factor is where the direction first meets the border. At 1280x720 with
        // margin 40, hx is 600 and hy 320, so direction (0, -1) gives 320 and lands at (640, 40).
        // The huge value stands in for an axis with almost no movement, avoiding a division by
        // zero.
        const float s = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f,
                                 std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f);
        at = {cx + dx * s, cy + dy * s};
        // The UI draws rectangles unturned: the arrow sits beside the marker, on the side of the place.
        if (engine::RectTransform* a = arrow.get()) {
            const float length = std::sqrt(dx * dx + dy * dy);
            a->anchoredPosition = {dx / length * arrowDistance, dy / length * arrowDistance};
        }
    }
    screen_ = at;
    if (engine::RectTransform* a = arrow.get())
        if (a->gameObject()->activeSelf() != offScreen_) a->gameObject()->SetActive(offScreen_);

    if (engine::RectTransform* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        const float scale = canvas.get() ? std::max(canvas->scaleFactor(), 1e-4f) : 1.0f;
        // Both anchors sit in one corner, so the position is an offset from there in canvas units.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->anchoredPosition = {at.x / scale, at.y / scale};
    }

    if (engine::Text* text = distanceText.get()) {
        // The cast drops the fraction, so 12.9 shows as 12. The text is rebuilt only when the
        // whole number changes.
        const int metres = static_cast<int>(engine::Vector3::Distance(cam->transform()->position(), place->position()));
        if (metres != shownMetres_) {
            shownMetres_ = metres;
            text->text = std::to_string(metres);
            text->text += distanceSuffix;
        }
    }
}

} // namespace kits::hud
