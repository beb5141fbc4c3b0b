#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

// A scene's lighting environment: ambient light, linear distance fog, the sky gradient that
// cameras clearing to Skybox show, and how far shadows reach. The one in the active scene wins;
// without any the defaults below apply.
class RenderSettings : public Component {
public:
    RenderSettings();
    ~RenderSettings() override;

    Color ambientLight{0.36f, 0.38f, 0.44f, 1};
    bool fog = false;
    Color fogColor{0.55f, 0.6f, 0.68f, 1};
    float fogStartDistance = 15;
    float fogEndDistance = 80;
    Color skyColor{0.32f, 0.5f, 0.78f, 1};
    Color horizonColor{0.72f, 0.78f, 0.85f, 1};
    Color groundColor{0.28f, 0.27f, 0.25f, 1};
    float shadowDistance = 40;

    // The settings of the active scene, else the first enabled; null without any.
    static const RenderSettings* active();

    void OnEnable() override;
    void OnDisable() override;

    STRIKE_REFLECT(RenderSettings, Component) {
        r.Field("ambientLight", &RenderSettings::ambientLight);
        r.Field("fog", &RenderSettings::fog);
        r.Field("fogColor", &RenderSettings::fogColor);
        r.Field("fogStartDistance", &RenderSettings::fogStartDistance);
        r.Field("fogEndDistance", &RenderSettings::fogEndDistance);
        r.Field("skyColor", &RenderSettings::skyColor);
        r.Field("horizonColor", &RenderSettings::horizonColor);
        r.Field("groundColor", &RenderSettings::groundColor);
        r.Field("shadowDistance", &RenderSettings::shadowDistance);
    }

private:
    void Unlist();
    bool listed_ = false;
};

} // namespace engine
