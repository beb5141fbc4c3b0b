#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace game {

// A second placement of its UI rectangle for screens taller than wide (phones held upright): there
// the rectangle takes these anchors and offsets, elsewhere the ones authored on its RectTransform.
// Follows the screen as it turns or the window is resized.
class PortraitLayout : public engine::Component {
public:
    engine::Vector2 _anchorMin{0, 0};
    engine::Vector2 _anchorMax{1, 1};
    engine::Vector2 _anchoredPosition{0, 0};
    engine::Vector2 _sizeDelta{0, 0};

    void Awake() override;
    void Update() override { Apply(); }
    // Places the rectangle for the current screen.
    void Apply();
    bool IsPortrait() const { return _portrait; }

    STRIKE_REFLECT(PortraitLayout, engine::Component) {
        r.Field("_anchorMin", &PortraitLayout::_anchorMin);
        r.Field("_anchorMax", &PortraitLayout::_anchorMax);
        r.Field("_anchoredPosition", &PortraitLayout::_anchoredPosition);
        r.Field("_sizeDelta", &PortraitLayout::_sizeDelta);
    }

private:
    struct Placement {
        engine::Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    };
    Placement _landscape;
    bool _portrait = false;
    bool _applied = false;
};

} // namespace game
