/*
 * Turns the live scene into a flat RenderFrame and passes it to the backend. OnRender drives the
 * work: BuildFrame settles sizes, environment and light, orders the cameras, prepares the drawable
 * meshes once, then culls that one list for each camera and for the shadow pass before the
 * overlays add their 2D geometry. Items are sorted by a batch key, so meshes that can share an
 * instanced draw lie side by side. A pending screenshot is read back straight after the draw.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {
namespace {
struct Plane {
    float a, b, c, d;
};

// The six planes of a GL view-projection (inside: a*x + b*y + c*z + d >= 0).
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
    auto row = [&](int r) { return Plane{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    const Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane p, Plane q, float s) {
        return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d};
    };
    // A point is inside when -w <= x <= w after projection, and likewise for y and z. Row 3 plus
    // or minus row 0 turns both x limits into planes: clip x 3 with w 2 gives 2 - 3 = -1 on the
    // second, which is outside.
    out[0] = add(r3, r0, 1);
    out[1] = add(r3, r0, -1);
    out[2] = add(r3, r1, 1);
    out[3] = add(r3, r1, -1);
    out[4] = add(r3, r2, 1);
    out[5] = add(r3, r2, -1);
}

// r is the box's reach along the plane's normal, so a box is dropped once even its nearest corner
// is outside. For the plane x >= 0 and extent 2, a centre at -3 is culled (-3 < -2) and one at -1
// stays. The planes need no normalising, as both sides scale alike.
bool Visible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        const float r = std::fabs(p.a) * b.extents.x + std::fabs(p.b) * b.extents.y + std::fabs(p.c) * b.extents.z;
        if (p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d < -r) return false;
    }
    return true;
}

const RenderSettings& DefaultSettings() {
    static const RenderSettings settings;
    return settings;
}

// A view matrix for a pose: GL's right-handed view space, looking down -Z.
Matrix4x4 ViewOf(Vector3 position, Quaternion rotation) {
    Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * Matrix4x4::Translate(-position);
    // The world looks along +Z, so the whole row that yields view z changes sign, its translation
    // included.
    for (int col = 0; col < 4; ++col) view(2, col) = -view(2, col);
    return view;
}
} // namespace

Renderer::Renderer(World& world, RenderBackend& backend) : world_(world), backend_(backend) {
    current_ = this;
    world_.AddSystem(this);
    cameras_.reserve(16);
    prepared_.reserve(1024);
    frame_.cameras.reserve(16);
    frame_.items.reserve(4096);
    frame_.casters.reserve(1024);
    frame_.ui.vertices.reserve(8192);
    frame_.ui.indices.reserve(12288);
    frame_.ui.commands.reserve(256);
}

Renderer::~Renderer() {
    world_.RemoveSystem(this);
    if (current_ == this) current_ = nullptr;
}

// Adding an overlay twice keeps its first place. The pointer is not owned, so an overlay has to be
// removed before it is destroyed.
void Renderer::AddOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Renderer::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Renderer::RequestScreenshot(std::string path, ScreenshotDone done) {
    if (path.empty()) {
        if (done) done(false, "screenshot: no file name");
        return;
    }
    // One request is held at a time: the earlier caller hears of the replacement before its path
    // and callback are overwritten. An empty path means nothing is pending.
    if (!screenshotPath_.empty() && screenshotDone_)
        screenshotDone_(false, "screenshot " + screenshotPath_ + " replaced");
    screenshotPath_ = std::move(path);
    screenshotDone_ = std::move(done);
}

// Runs once per frame ahead of the camera and shadow passes, so a renderer's matrix and world
// bounds are worked out one time however many views test them.
void Renderer::PrepareRenderers() {
    prepared_.clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        if (r->IsDestroyed()) continue;
        MeshFilter* filter = r->filter();
        const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh || mesh->triangles.empty()) continue;
        Prepared p;
        p.renderer = r;
        p.mesh = mesh;
        p.model = r->transform()->localToWorldMatrix();
        p.bounds = TransformBounds(mesh->bounds(), p.model);
        p.layer = r->gameObject()->layer();
        prepared_.push_back(p);
    }
}

namespace {
// Colours set in a property block override the material's. Such an item gets a key of its own with
// the top bit set, so it shares no batch and sorts behind the shared ones.
DrawItem ItemOf(MeshRenderer& r, const Mesh* mesh, const Matrix4x4& model, uint64_t& unbatchedKey) {
    const Material& m = r.sharedMaterial();
    DrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.color = m.color;
    item.emission = m.emission;
    item.unlit = m.unlit;
    item.receiveShadows = r.receiveShadows;
    item.backFacesOnly = r.backFacesOnly;
    item.batched = !r.HasPropertyBlock();
    if (r.HasPropertyBlock()) {
        const MaterialPropertyBlock& block = r.propertyBlock();
        if (block.baseColor) item.color = *block.baseColor;
        if (block.emissionColor) item.emission = *block.emissionColor;
        item.batchKey = (uint64_t(1) << 63) | ++unbatchedKey;
    } else {
        // Colour and emission travel per instance, so the key holds just what must match within
        // one draw. Mesh id 5, back faces only, lit and receiving shadows gives 40 + 4 + 0 + 1 =
        // 45.
        item.batchKey = (mesh->id() << 3) | (uint64_t(item.backFacesOnly) << 2) | (uint64_t(item.unlit) << 1) |
                        uint64_t(item.receiveShadows);
    }
    return item;
}
} // namespace

void Renderer::AddCamera(RenderFrame& frame, Camera& camera) {
    const Rect pixels = camera.pixelRect();
    if (pixels.width < 1 || pixels.height < 1) return;
    CameraView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = camera.transform()->position();
    // Camera rectangles are in window pixels while the scene target may be scaled: at scale 0.5 a
    // camera starting at x = 960 of 1920 starts at 480 in the target.
    const float sx = static_cast<float>(frame.sceneWidth) / static_cast<float>(frame.width);
    const float sy = static_cast<float>(frame.sceneHeight) / static_cast<float>(frame.height);
    view.viewport = {pixels.x * sx, pixels.y * sy, pixels.width * sx, pixels.height * sy};
    view.clearFlags = camera.clearFlags;
    view.backgroundColor = camera.backgroundColor;
    view.firstItem = static_cast<uint32_t>(frame.items.size());

    Plane planes[6];
    FrustumPlanes(view.viewProjection, planes);
    for (const Prepared& p : prepared_) {
        if (!camera.Sees(p.layer) || !Visible(planes, p.bounds)) continue;
        frame.items.push_back(ItemOf(*p.renderer, p.mesh, p.model, unbatchedKey_));
    }
    std::sort(frame.items.begin() + view.firstItem, frame.items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.batchKey < b.batchKey; });
    view.itemCount = static_cast<uint32_t>(frame.items.size()) - view.firstItem;
    frame.cameras.push_back(view);
}

void Renderer::AddShadow(RenderFrame& frame, const Camera& camera, float distance) {
    // A sphere around the part of the view the shadows cover; the light looks at it.
    const float nearD = std::max(camera.nearClipPlane, 0.01f);
    // Shadows reach the wanted distance or the far plane, whichever is nearer, but at least one
    // unit past the near plane, so the covered volume cannot collapse.
    const float farD = std::min(std::max(distance, nearD + 1), std::max(camera.farClipPlane, nearD + 1));
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({x, y, d});
    Vector3 center = Vector3::zero();
    for (const Vector3& c : corners) center += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
    // Rounding up to a whole unit hides small float differences as the camera turns; a changing
    // radius would change the texel size and undo the snapping below.
    radius = std::ceil(radius);

    // The up vector must not be parallel to the light's direction, so a nearly vertical light uses
    // forward instead.
    const Quaternion lightRot = Quaternion::LookRotation(
        frame.light.direction, std::fabs(frame.light.direction.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Snap the centre to whole shadow-map texels in light space so shadows do not crawl as the view moves.
    const float texel = 2 * radius / FrameShadow::kMapSize;
    Vector3 local = Quaternion::Inverse(lightRot) * center;
    // With texels of 0.25, a local x of 1.37 becomes floor(5.48) * 0.25 = 1.25.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = lightRot * local;

    constexpr float kBehind = 60; // casters between the light and the covered sphere
    const Matrix4x4 view = ViewOf(center, lightRot);
    // The view sits at the sphere's centre, so a negative near distance reaches back towards the
    // light: radius 20 covers depths from -80 to 20.
    const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, -(radius + kBehind), radius);
    frame.shadow.viewProjection = proj * view;

    Plane planes[6];
    FrustumPlanes(frame.shadow.viewProjection, planes);
    frame.shadow.firstCaster = static_cast<uint32_t>(frame.casters.size());
    for (const Prepared& p : prepared_) {
        if (!p.renderer->castShadows || !camera.Sees(p.layer) || !Visible(planes, p.bounds)) continue;
        DrawItem item = ItemOf(*p.renderer, p.mesh, p.model, unbatchedKey_);
        item.batched = true; // the depth pass ignores colours
        // The mesh alone decides a depth batch, so items with different materials or property
        // blocks merge here.
        item.batchKey = p.mesh->id();
        frame.casters.push_back(item);
    }
    std::sort(frame.casters.begin() + frame.shadow.firstCaster, frame.casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.batchKey < b.batchKey; });
    frame.shadow.casterCount = static_cast<uint32_t>(frame.casters.size()) - frame.shadow.firstCaster;
    frame.shadow.enabled = true;
}

// The order matters: the light must be in the frame before AddShadow reads its direction, and
// PrepareRenderers must run before the passes that cull prepared_.
void Renderer::BuildFrame(RenderFrame& frame) {
    frame.Clear();
    unbatchedKey_ = 0;
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.renderScale = RenderPipelineSettings::active().renderScale();
    frame.sceneWidth = std::max(1, static_cast<int>(std::lround(frame.width * frame.renderScale)));
    frame.sceneHeight = std::max(1, static_cast<int>(std::lround(frame.height * frame.renderScale)));

    const RenderSettings* active = RenderSettings::active();
    const RenderSettings& settings = active ? *active : DefaultSettings();
    FrameEnvironment& env = frame.environment;
    env.ambient = settings.ambientLight;
    // The mesh shader divides by end minus start, so fog with an empty or reversed range is
    // switched off here.
    env.fog = settings.fog && settings.fogEndDistance > settings.fogStartDistance;
    env.fogColor = settings.fogColor;
    env.fogStart = settings.fogStartDistance;
    env.fogEnd = settings.fogEndDistance;
    env.sky = settings.skyColor;
    env.horizon = settings.horizonColor;
    env.ground = settings.groundColor;

    // The brightest light wins.
    const Light* light = nullptr;
    // Starting at -1 lets a light of zero power be chosen, and on a tie the earlier one stays.
    // Intensity 2 with colour (0.5, 0.2, 0.1) counts as 1.
    float best = -1;
    for (const Light* l : Light::enabledLights()) {
        if (l->IsDestroyed()) continue;
        const float power = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        if (power > best) {
            best = power;
            light = l;
        }
    }
    if (light) {
        frame.light.present = true;
        frame.light.direction = light->direction().normalized();
        if (frame.light.direction.sqrMagnitude() == 0) frame.light.direction = Vector3::down();
        frame.light.color = light->color * std::max(light->intensity, 0.0f);
        frame.shadow.soft = light->shadows == LightShadows::Soft;
        frame.shadow.strength = Mathf::Clamp01(light->shadowStrength);
        frame.shadow.bias = std::max(light->shadowBias, 0.0f);
    }

    // Cameras by depth; equal depths keep their enabling order.
    cameras_.clear();
    for (Camera* c : Camera::allCameras())
        if (!c->IsDestroyed()) cameras_.push_back(c);
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    PrepareRenderers();
    for (Camera* c : cameras_) AddCamera(frame, *c);

    if (light && light->shadows != LightShadows::None && !cameras_.empty()) {
        // One shadow map serves the whole frame, fitted to the main camera or, without one, to the
        // camera of lowest depth.
        Camera* shadowCamera = Camera::main();
        if (!shadowCamera) shadowCamera = cameras_.front();
        AddShadow(frame, *shadowCamera, settings.shadowDistance);
    }

    for (RenderOverlay* overlay : overlays_) overlay->BuildOverlay(frame.ui, frame.width, frame.height);
}

// An exception ends just this frame: it is logged, and a screenshot still pending waits for a
// later frame that draws.
void Renderer::OnRender() {
    try {
        BuildFrame(frame_);
        backend_.Render(frame_);
        ++stats_.frames;
        stats_.cameras = static_cast<int>(frame_.cameras.size());
        stats_.items = static_cast<int>(frame_.items.size());
        stats_.casters = static_cast<int>(frame_.casters.size());
        stats_.uiCommands = static_cast<int>(frame_.ui.commands.size());
        int batches = 0;
        for (size_t i = 0; i < frame_.items.size(); ++i)
            if (i == 0 || frame_.items[i].batchKey != frame_.items[i - 1].batchKey) ++batches;
        stats_.batches = batches;
        if (!screenshotPath_.empty()) FinishScreenshot();
    } catch (const std::exception& e) {
        Log::Error(std::string("rendering failed: ") + e.what());
    } catch (...) {
        Log::Error("rendering failed");
    }
}

void Renderer::FinishScreenshot() {
    // Path and callback are moved out first, so the callback can request another screenshot
    // without that request being wiped or reported as a replacement.
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    ScreenshotDone done = std::move(screenshotDone_);
    screenshotDone_ = nullptr;
    int w = 0, h = 0;
    std::string message;
    bool ok = backend_.ReadPixels(screenshotPixels_, w, h);
    if (!ok) message = std::string("screenshot ") + path + ": the " + backend_.name() + " renderer draws no pixels";
    else if (!ImageFile::WritePng(path, w, h, screenshotPixels_, message)) ok = false;
    else message = "screenshot " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    if (ok) Log::Info(message);
    else Log::Error(message);
    if (done) done(ok, message);
}

} // namespace engine
