#pragma once
#include <cstdint>

namespace engine {
class Component;
}

namespace engine::ui_detail {

// What a component is to the UI walks, found once per C++ class and then looked up by its type:
// the walks run over every object of a canvas each frame and would otherwise cast every component.
enum class UiKind : uint8_t { Other, RectTransform, CanvasGroup, Graphic, RectMask, Canvas };

UiKind KindOf(const Component& component);

} // namespace engine::ui_detail
