#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its own rectangle: what lies outside is neither drawn nor
// hit by the pointer. Nested masks clip to the overlap of their rectangles. A disabled mask clips
// nothing. Scrolling lists use one on their viewport.
class RectMask2D final : public Component {
public:
    STRIKE_REFLECT(RectMask2D, Component) {}
};

} // namespace engine
