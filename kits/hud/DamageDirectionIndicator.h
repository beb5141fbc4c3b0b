#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace kits::hud {

// One cue to show: who shot and from where, for how long.
struct DirectionCue {
    engine::GameObject* sender = nullptr; // followed while it lives; position is used after
    engine::Vector3 position;             // world position of the shot's origin
    engine::Color color{1, 1, 1, 0};      // alpha 0: the arrow keeps its authored colour
    float seconds = 7;
};

// Arrows on a ring around the HUD's centre, each pointing at a sender as seen from the camera
// (ahead is the top of the ring, to the right is its right side). An arrow follows its sender while
// it lives and fades out over the end of its time. One arrow per sender; with every arrow busy the
// one closest to its end is taken.
class DamageDirectionIndicator : public engine::Component {
public:
    // The arrows, hidden until used. Each may carry an Image, whose opacity fades.
    std::vector<engine::Ref<engine::RectTransform>> _arrows;
    // The view the directions are taken from; empty: the main camera.
    engine::Ref<engine::Transform> _camera;
    float _radius = 160;       // canvas units from the centre
    float _fadeSeconds = 1.0f; // the last part of a cue's time, in which it fades

    void Show(const DirectionCue& cue);
    // Arrows showing now.
    int activeCount() const;

    void Awake() override;
    void LateUpdate() override;

    STRIKE_REFLECT(DamageDirectionIndicator, engine::Component) {
        r.Field("_arrows", &DamageDirectionIndicator::_arrows);
        r.Field("_camera", &DamageDirectionIndicator::_camera);
        r.Field("_radius", &DamageDirectionIndicator::_radius);
        r.Field("_fadeSeconds", &DamageDirectionIndicator::_fadeSeconds);
    }

private:
    struct Slot {
        engine::Ref<engine::GameObject> sender;
        engine::Vector3 position;
        engine::Color color;
        bool tinted = false;
        float left = 0;
        float baseAlpha = 1;
    };
    void Place(size_t index);

    std::vector<Slot> slots_;
};

} // namespace kits::hud
