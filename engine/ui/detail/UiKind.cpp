/*
 * Sorts a component into its UiKind by scanning a small table of C++ types already seen, and runs
 * a chain of dynamic casts for a type that is not in it yet.
 */
#include "engine/ui/detail/UiKind.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <typeinfo>

namespace engine::ui_detail {

namespace {
struct Entry {
    const std::type_info* type = nullptr;
    UiKind kind = UiKind::Other;
};
// Main thread only. A game has a few dozen component classes; past the capacity the slow path stays.
std::array<Entry, 256> cache;
size_t cached = 0;

UiKind Classify(const Component& c) {
    // The first match wins, so the order decides for a class that fits two tests; a subclass takes
    // the kind of its base.
    if (dynamic_cast<const RectTransform*>(&c)) return UiKind::RectTransform;
    if (dynamic_cast<const CanvasGroup*>(&c)) return UiKind::CanvasGroup;
    if (dynamic_cast<const Graphic*>(&c)) return UiKind::Graphic;
    if (dynamic_cast<const RectMask2D*>(&c)) return UiKind::RectMask;
    if (dynamic_cast<const Canvas*>(&c)) return UiKind::Canvas;
    return UiKind::Other;
}
} // namespace

UiKind KindOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    for (size_t i = 0; i < cached; ++i)
        if (cache[i].type == type) return cache[i].kind;
    const UiKind kind = Classify(c);
    if (cached < cache.size()) cache[cached++] = {type, kind};
    return kind;
}

} // namespace engine::ui_detail
