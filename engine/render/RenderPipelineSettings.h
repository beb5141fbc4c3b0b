#pragma once

namespace engine {

// Settings of the active render pipeline. The render scale is the fraction of the window's
// resolution the 3D view is drawn at (then scaled up); the UI is always drawn at full resolution.
class RenderPipelineSettings {
public:
    static RenderPipelineSettings& active();

    float renderScale() const { return renderScale_; }
    // Clamped to [0.1, 2]; anything that is not a number is refused.
    void SetRenderScale(float scale);

private:
    float renderScale_ = 1;
};

} // namespace engine
