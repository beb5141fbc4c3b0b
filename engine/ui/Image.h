#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <cstdint>

namespace engine {

// A sprite (or a flat colour when there is none) tinted by color over its rectangle, optionally
// filled partially for progress bars and cooldowns.
class Image final : public Graphic {
public:
    // Simple stretches the sprite; Sliced keeps the sprite's border unstretched; Filled shows
    // fillAmount of it.
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    // 0..1; values outside are clamped where they are used.
    float fillAmount = 1;
    // Radial fills only.
    bool fillClockwise = true;

    void SetFillAmount(float amount);

    // The part of the rectangle (and of the sprite, in the same proportions) a horizontal or vertical
    // fill shows, as fractions of the whole: {0, 0, 1, 1} when nothing is cut.
    Rect FillFraction() const;
    // A radial fill shows a pie from startDegrees (counter-clockwise from +x) sweeping sweepDegrees
    // (negative clockwise) around the rectangle's centre.
    struct RadialFill {
        float startDegrees = 0;
        float sweepDegrees = 360;
    };
    RadialFill radialFill() const;
    bool isRadialFill() const { return type == Type::Filled && fillMethod == FillMethod::Radial360; }

    STRIKE_REFLECT(Image, Graphic) {
        r.Field("sprite", &Image::sprite);
        r.Field("type", &Image::type);
        r.Field("fillMethod", &Image::fillMethod);
        r.Field("fillOrigin", &Image::fillOrigin);
        r.Field("fillAmount", &Image::fillAmount);
        r.Field("fillClockwise", &Image::fillClockwise);
        r.Method("SetFillAmount", &Image::SetFillAmount);
    }
};

} // namespace engine

STRIKE_ENUM(engine::Image::Type, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
STRIKE_ENUM(engine::Image::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});
