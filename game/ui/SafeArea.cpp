/*
 * Converts the safe area from pixels to anchor fractions, on Awake and on focus changes that find
 * another orientation than the recorded one.
 */
#include "game/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SafeArea::Awake() {
    _orientation = engine::Screen::orientation();
    Apply();
}

void SafeArea::OnApplicationFocus(bool) {
    // The recorded orientation stays the one of creation.
    if (engine::Screen::orientation() != _orientation) Apply();
}

void SafeArea::Apply() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::LogError("SafeArea on " + gameObject()->name() + " has no RectTransform");
        return;
    }
    const engine::Rect area = engine::Screen::safeArea();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // A 2400x1080 screen with the area at x 120 and width 2280 gives 120 / 2400 = 0.05 and 2400 /
    // 2400 = 1.
    rect->anchorMin = {area.x / w, area.y / h};
    rect->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

} // namespace game
