#pragma once
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Draws frames with OpenGL 3.3 core into the context current on this thread (the desktop host
// makes it). The 3D passes go into an off-screen target of the render-scaled size, which is then
// stretched over the window; the UI is drawn over that at full resolution.
class GLRenderBackend final : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    // False (with the reason) when the context is too old or a shader did not build.
    bool ok() const;
    const std::string& error() const;
    // "OpenGL <version> (<renderer>)" of the context.
    const std::string& description() const;

    const char* name() const override { return "opengl"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace engine
