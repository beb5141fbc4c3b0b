#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;

// One mesh to draw with its resolved look (material and property block folded in).
struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color;
    Color emission;
    bool unlit = false;
    bool receiveShadows = true;
    bool backFacesOnly = false; // front faces culled
    // False for renderers with their own property block: they are drawn on their own.
    bool batched = true;
    uint64_t batchKey = 0; // items with equal keys are drawn in one instanced call
};

// One camera's pass over the 3D target, in drawing order.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Rect viewport; // pixels of the 3D target
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    uint32_t firstItem = 0;
    uint32_t itemCount = 0;
};

struct FrameLight {
    bool present = false;
    Vector3 direction{0, -1, 0}; // where the light travels
    Color color;                 // colour times intensity
};

struct FrameShadow {
    static constexpr int kMapSize = 2048; // texels along each side of the shadow map
    bool enabled = false;
    bool soft = true;
    float strength = 0.75f;
    float bias = 0.05f;
    Matrix4x4 viewProjection; // world to the light's clip space
    uint32_t firstCaster = 0;
    uint32_t casterCount = 0;
};

struct FrameEnvironment {
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0;
    float fogEnd = 1;
    Color sky, horizon, ground;
};

// Everything a backend needs to draw one frame; rebuilt every frame with capacities kept.
struct RenderFrame {
    int width = 0, height = 0;           // the window, pixels
    int sceneWidth = 0, sceneHeight = 0; // the 3D target: the window times the render scale
    float renderScale = 1;
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;   // per camera, batches adjacent
    std::vector<DrawItem> casters; // shadow casters of the shadow view
    FrameLight light;
    FrameShadow shadow;
    FrameEnvironment environment;
    UiDrawList ui;

    void Clear() {
        cameras.clear();
        items.clear();
        casters.clear();
        light = {};
        shadow = {};
        ui.Clear();
    }
};

} // namespace engine
