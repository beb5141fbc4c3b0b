#pragma once
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class MeshRenderer;

// Fills the 2D layer of each frame (the UI pass is one).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    // Appends to list in painter's order; the window is width x height pixels.
    virtual void BuildOverlay(UiDrawList& list, int width, int height) = 0;
};

struct RenderStats {
    uint64_t frames = 0;
    int cameras = 0; // camera passes of the last frame
    int items = 0;   // meshes drawn over all passes
    int batches = 0; // instanced draw calls those make
    int casters = 0; // meshes drawn into the shadow map
    int uiCommands = 0;
};

// The rendering service: after LateUpdate it gathers the enabled cameras (by depth), the mesh
// renderers each camera sees (by layer and view frustum), the light, the environment and the
// overlays into a RenderFrame and hands it to the backend. Created by the host beside the World.
class Renderer final : public WorldSystem {
public:
    Renderer(World& world, RenderBackend& backend);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current() { return current_; }
    RenderBackend& backend() { return backend_; }

    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    // Writes the window as drawn by the next frame to a PNG file, then calls done (ok, message).
    // Fails with a message when the backend draws nothing or the file cannot be written.
    using ScreenshotDone = std::function<void(bool ok, const std::string& message)>;
    void RequestScreenshot(std::string path, ScreenshotDone done = {});
    bool screenshotPending() const { return !screenshotPath_.empty(); }

    // Builds the frame of the current state without drawing it (tests, benchmarks).
    void BuildFrame(RenderFrame& frame);
    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    void OnRender() override;

private:
    struct Prepared {
        MeshRenderer* renderer;
        const Mesh* mesh;
        Matrix4x4 model;
        Bounds bounds;
        int layer;
    };
    void PrepareRenderers();
    void AddCamera(RenderFrame& frame, Camera& camera);
    void AddShadow(RenderFrame& frame, const Camera& camera, float distance);
    void FinishScreenshot();

    static inline Renderer* current_ = nullptr;
    World& world_;
    RenderBackend& backend_;
    std::vector<RenderOverlay*> overlays_;
    std::vector<Camera*> cameras_;
    std::vector<Prepared> prepared_;
    RenderFrame frame_;
    RenderStats stats_;
    uint64_t unbatchedKey_ = 0;
    std::string screenshotPath_;
    ScreenshotDone screenshotDone_;
    std::vector<uint8_t> screenshotPixels_;
};

} // namespace engine
