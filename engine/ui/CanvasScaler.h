#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

// Chooses the scale factor of the Canvas on its object so that a layout authored for one
// resolution holds on screens of any size and aspect.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    // How ScaleWithScreenSize weighs width against height.
    enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                   // ConstantPixelSize
    Vector2 referenceResolution{1920, 1080}; // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, between blends them logarithmically.
    float matchWidthOrHeight = 0.5f;

    // Factor for a screen of this size in pixels; 1 for degenerate sizes or references.
    float ScaleFactorFor(Vector2 screenSize) const;

    STRIKE_REFLECT(CanvasScaler, Component) {
        r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        r.Field("scaleFactor", &CanvasScaler::scaleFactor);
        r.Field("referenceResolution", &CanvasScaler::referenceResolution);
        r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }
};

} // namespace engine

STRIKE_ENUM(engine::CanvasScaler::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});
STRIKE_ENUM(engine::CanvasScaler::ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2});
