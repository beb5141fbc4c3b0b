/*
 * Holds the one settings object shared by the process and checks the render scale before storing
 * it.
 */
#include "engine/render/RenderPipelineSettings.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderPipelineSettings& RenderPipelineSettings::active() {
    static RenderPipelineSettings settings;
    return settings;
}

void RenderPipelineSettings::SetRenderScale(float scale) {
    // Comes before the clamp, which would let NaN through; infinities are refused too and the old
    // scale stays.
    if (!std::isfinite(scale)) {
        Log::Error("render scale refused: not a number");
        return;
    }
    renderScale_ = std::clamp(scale, 0.1f, 2.0f);
}

} // namespace engine
