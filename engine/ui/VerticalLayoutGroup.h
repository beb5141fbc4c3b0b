#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

// Stacks the active children of its object from the top down: each child keeps its own height and
// anchors, and is placed `spacing` below the previous one after `paddingTop`. Lists built at run
// time (the level list) keep their order without placing each entry by hand.
class VerticalLayoutGroup : public Component {
public:
    float paddingTop = 0;
    float spacing = 0;
    // Grows or shrinks its own rectangle to the height of what it stacks (the content of a
    // ScrollRect); give it a pivot at the top so it grows downwards.
    bool fitHeight = false;

    // Places the children now; also done after every frame's updates.
    void Arrange();
    void LateUpdate() override { Arrange(); }

    STRIKE_REFLECT(VerticalLayoutGroup, Component) {
        r.Field("paddingTop", &VerticalLayoutGroup::paddingTop);
        r.Field("spacing", &VerticalLayoutGroup::spacing);
        r.Field("fitHeight", &VerticalLayoutGroup::fitHeight);
    }
};

} // namespace engine
