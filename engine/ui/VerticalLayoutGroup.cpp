/*
 * Stacks active children that have a RectTransform from the top down, then optionally fits its own
 * height to them.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    float y = -paddingTop;
    bool any = false;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (go->IsDestroyed() || !go->activeSelf()) continue;
        auto* rect = go->GetComponent<RectTransform>();
        if (!rect) continue;
        // Top edge of the child at y, whatever its pivot.
        const float height = rect->rect().height;
        // With y = -10, height 40 and pivot 0.5, the pivot lands at -30.
        rect->anchoredPosition.y = y - height * (1 - rect->pivot.y);
        y -= height + spacing;
        any = true;
    }
    if (!fitHeight) return;
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    // Removes the spacing added after the last child: padding 10, heights 20 and 30 and spacing 5
    // leave y at -70, so the total is 65.
    const float total = any ? -y - spacing : paddingTop;
    own->sizeDelta.y += total - own->rect().height;
}

} // namespace engine
