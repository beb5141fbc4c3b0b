#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

enum class LightShadows : uint8_t { None = 0, Hard = 1, Soft = 2 };

// A directional light shining along its object's forward. The renderer uses the brightest enabled
// one; shadows come from that light only.
class Light : public Component {
public:
    Light();
    ~Light() override;

    Color color = Color::white();
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f; // 0: no darkening, 1: shadowed surfaces get ambient light only
    float shadowBias = 0.05f;     // world units the shadow test is pushed off surfaces

    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& enabledLights();

    STRIKE_REFLECT(Light, Component) {
        r.Field("color", &Light::color);
        r.Field("intensity", &Light::intensity);
        r.Field("shadows", &Light::shadows);
        r.Field("shadowStrength", &Light::shadowStrength);
        r.Field("shadowBias", &Light::shadowBias);
    }

private:
    void Unlist();
    bool listed_ = false;
};

} // namespace engine

STRIKE_ENUM(engine::LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2});
