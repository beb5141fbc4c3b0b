/*
 * Tracks enabled settings components and picks the one that applies: the first listed in the
 * active scene, else the first listed in any scene, else null.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

namespace engine {

using List = detail::EnabledList<RenderSettings>;

RenderSettings::RenderSettings() = default;
RenderSettings::~RenderSettings() { Unlist(); }

const RenderSettings* RenderSettings::active() {
    const auto& all = List::items();
    const Scene* activeScene = World::current() ? World::current()->scenes().GetActiveScene() : nullptr;
    for (const RenderSettings* s : all)
        if (!s->IsDestroyed() && s->gameObject()->scene() == activeScene) return s;
    // Reached when the active scene has no settings of its own, so those of another scene still
    // apply.
    for (const RenderSettings* s : all)
        if (!s->IsDestroyed()) return s;
    return nullptr;
}

void RenderSettings::OnEnable() { List::Add(this, listed_); }
void RenderSettings::OnDisable() { Unlist(); }
void RenderSettings::Unlist() { List::Remove(this, listed_); }

} // namespace engine
