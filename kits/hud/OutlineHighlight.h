#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace kits::hud {

// Outlines one object at a time: every mesh of it (and its children) gets a slightly inflated,
// unlit shell drawn with its front faces culled, so only a rim of the colour shows around the
// silhouette. Shells are made when the target changes and removed with it.
class OutlineHighlight : public engine::Component {
public:
    engine::Color color{1.0f, 0.78f, 0.15f, 1.0f};
    float width = 0.03f; // metres the rim stands out

    // Null clears the outline; the current target again changes nothing.
    void SetTarget(engine::GameObject* target);
    engine::GameObject* Target() const { return target_.get(); }
    // The shells standing now (for the HUD's tests and benchmarks).
    size_t ShellCount() const;

    void OnDisable() override { SetTarget(nullptr); }

    STRIKE_REFLECT(OutlineHighlight, engine::Component) {
        r.Field("color", &OutlineHighlight::color);
        r.Field("width", &OutlineHighlight::width);
    }

private:
    void Clear();

    engine::Ref<engine::GameObject> target_;
    std::vector<engine::Ref<engine::GameObject>> shells_;
    std::shared_ptr<engine::Material> material_;
};

} // namespace kits::hud
