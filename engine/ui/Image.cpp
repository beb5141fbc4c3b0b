/*
 * Turns an image's fill settings into geometry: a cut of the unit square for straight fills, a
 * start angle and signed sweep for radial ones.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

Rect Image::FillFraction() const {
    if (type != Type::Filled || fillMethod == FillMethod::Radial360) return {0, 0, 1, 1};
    const float f = fillAmount == fillAmount ? Mathf::Clamp01(fillAmount) : 0.0f; // NaN shows nothing
    // An amount of 0.25 with origin 1 gives {0.75, 0, 0.25, 1}, the right-hand quarter; with any
    // other origin it gives the left-hand one.
    if (fillMethod == FillMethod::Horizontal) return fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
    return fillOrigin == 1 ? Rect{0, 1 - f, 1, f} : Rect{0, 0, 1, f};
}

Image::RadialFill Image::radialFill() const {
    static constexpr float kStart[4] = {-90, 0, 90, 180}; // bottom, right, top, left
    RadialFill r;
    r.startDegrees = kStart[fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0];
    const float f = fillAmount == fillAmount ? Mathf::Clamp01(fillAmount) : 0.0f;
    r.sweepDegrees = 360.0f * f * (fillClockwise ? -1.0f : 1.0f);
    return r;
}

} // namespace engine
