/*
 * Answers what the groups around an object add up to by walking from that object to the root of
 * its hierarchy. Nothing is cached, so a changed or reparented group counts from the next query
 * on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/detail/UiKind.h"

#include <algorithm>

namespace engine {

namespace {
template <class F>
void ForEachGroupAbove(const GameObject& object, F&& f) {
    // The walk starts at the object itself. The kind check must come before the static_cast, which
    // is only valid for a CanvasGroup.
    for (const Transform* t = object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (!c->IsDestroyed() && ui_detail::KindOf(*c) == ui_detail::UiKind::CanvasGroup)
                if (const auto& g = static_cast<const CanvasGroup&>(*c); g.enabled()) f(g);
}
} // namespace

float CanvasGroup::AlphaAbove(const GameObject& object) {
    float alpha = 1;
    // Each alpha is clamped before multiplying, so 2 over 0.5 gives 0.5, not 1.
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::InteractableAbove(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAbove(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine
