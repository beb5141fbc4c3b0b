/*
 * Turns a screen size into a canvas scale factor, either fixed or from the ratios of screen to
 * reference size, and falls back to 1 rather than return a zero, negative or non-finite factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    const Vector2 ref = referenceResolution;
    // Written as a negation so that NaN sizes are rejected too.
    if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1.0f;
    const float wRatio = screen.x / ref.x;
    const float hRatio = screen.y / ref.y;
    float factor = 1;
    switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending in log space makes a half match treat doubling the width like doubling the height.
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float logW = std::log2(wRatio), logH = std::log2(hRatio);
        // With ratios 2 and 1 and match 0.5 the logs are 1 and 0, giving 2^0.5, about 1.41.
        factor = std::exp2(logW + (logH - logW) * match);
        break;
    }
    case ScreenMatchMode::Expand: factor = std::min(wRatio, hRatio); break;
    case ScreenMatchMode::Shrink: factor = std::max(wRatio, hRatio); break;
    }
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

} // namespace engine
