/*
 * Tests what the renderer gathers for a frame, read as plain data instead of pixels. Each test
 * places cameras, boxes, lights or settings, steps the world and inspects the RenderFrame or the
 * renderer's counters. The null backend draws nothing, and the screenshot test relies on that.
 * Screen size and pipeline settings outlive a test, so the fixture's destructor puts both back.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    RendererTest() : renderer(w.world(), backend) {}
    ~RendererTest() override {
        Screen::Reset();
        RenderPipelineSettings::active().SetRenderScale(1);
    }

    // An unturned camera looks along +Z, so from the default position it sees boxes around the
    // origin.
    Camera* AddCamera(const char* name, float depth, Vector3 position = {0, 1, -10}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    MeshRenderer* AddBox(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Cube;
        return go->AddComponent<MeshRenderer>();
    }
    const RenderFrame& Frame() {
        w.Step();
        return renderer.lastFrame();
    }

    // Declaration order matters: members are built from the top down, and the renderer's
    // constructor takes the world and the backend.
    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer;
};

TEST_F(RendererTest, CamerasDrawInDepthOrderWithTheirLayers) {
    // The weapon camera is made first but has the greater depth, so the order expected below can
    // come only from sorting: -1 before 5.
    Camera* weapon = AddCamera("Weapon", 5);
    weapon->clearFlags = CameraClearFlags::Depth;
    // Layer 8 is bit 8 of the mask. The two masks are complements, so the gun goes to this camera
    // alone and the crate, on layer 0, to the other.
    weapon->cullingMask = 1 << 8;
    Camera* world = AddCamera("World", -1);
    world->cullingMask = ~(1 << 8);
    AddBox("Crate", {0, 0, 0});
    AddBox("Gun", {0.3f, 0.8f, -9}, 8);

    const RenderFrame& f = Frame();
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].clearFlags, CameraClearFlags::Skybox);
    EXPECT_EQ(f.cameras[1].clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(f.cameras[0].itemCount, 1u);
    EXPECT_EQ(f.cameras[1].itemCount, 1u);
    // firstItem is an index into the frame's one item list, which the cameras share.
    EXPECT_NEAR(f.items[f.cameras[1].firstItem].model.GetPosition().z, -9, 1e-5f);

    weapon->SetEnabled(false);
    EXPECT_EQ(Frame().cameras.size(), 1u);
    Destroy(world->gameObject());
    EXPECT_EQ(Frame().cameras.size(), 0u);
}

TEST_F(RendererTest, OnlyWhatTheCameraSeesIsDrawn) {
    AddCamera("Camera", 0);
    AddBox("Ahead", {0, 1, 0});
    AddBox("Behind", {0, 1, -20});
    AddBox("Far left", {-200, 1, 0});
    // This box and the inactive one stand in plain view, so only their state can keep them out.
    MeshRenderer* off = AddBox("Switched off", {1, 1, 0});
    off->SetEnabled(false);
    GameObject* hidden = AddBox("Inactive", {-1, 1, 0})->gameObject();
    hidden->SetActive(false);
    GameObject* empty = GameObject::Create("No filter");
    // With no MeshFilter there is no mesh to draw, and the renderer has to pass over the object.
    empty->AddComponent<MeshRenderer>();

    const RenderFrame& f = Frame();
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_NEAR(f.items[0].model.GetPosition().z, 0, 1e-5f);
}

TEST_F(RendererTest, SharedMeshesBatchAndPropertyBlocksDrawAlone) {
    AddCamera("Camera", 0);
    auto red = std::make_shared<Material>();
    red->color = Color::red();
    for (int i = 0; i < 4; ++i) AddBox("Box", {static_cast<float>(i) - 2, 1, 0})->SetMaterial(red);
    MeshRenderer* tinted = AddBox("Tinted", {0, 3, 0});
    tinted->SetMaterial(red);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::green());
    tinted->SetPropertyBlock(block);
    MeshRenderer* own = AddBox("Own block", {1, 3, 0});
    own->SetPropertyBlock(MaterialPropertyBlock{}); // empty, still drawn on its own

    const RenderFrame& f = Frame();
    ASSERT_EQ(f.items.size(), 6u);
    // The four red boxes share mesh and material and make one batch; the tinted box and the one
    // with the empty block make one each. Once the tinted block is cleared, that box joins the red
    // batch and 2 remain.
    EXPECT_EQ(renderer.stats().batches, 3);
    int green = 0, unbatched = 0;
    for (const DrawItem& item : f.items) {
        if (item.color == Color::green()) ++green;
        if (!item.batched) ++unbatched;
    }
    EXPECT_EQ(green, 1);
    EXPECT_EQ(unbatched, 2);

    tinted->ClearPropertyBlock();
    w.Step();
    EXPECT_EQ(renderer.stats().batches, 2);
}

TEST_F(RendererTest, RenderScaleSizesTheSceneTargetOnly) {
    Screen::SetSize(1280, 720);
    AddCamera("Camera", 0);
    RenderPipelineSettings::active().SetRenderScale(0.5f);
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.width, 1280);
    EXPECT_EQ(f.height, 720);
    EXPECT_EQ(f.sceneWidth, 640);
    EXPECT_EQ(f.sceneHeight, 360);
    // The camera's viewport is in pixels of the scaled scene target, 1280 * 0.5 = 640, not of the
    // screen.
    EXPECT_FLOAT_EQ(f.cameras[0].viewport.width, 640);
    // A scale of 0 would leave a target with no pixels, so the setting is raised to 0.1.
    RenderPipelineSettings::active().SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(RenderPipelineSettings::active().renderScale(), 0.1f);
}

TEST_F(RendererTest, ShadowsFollowTheBrightestLight) {
    AddCamera("Camera", 0)->gameObject()->SetTag("MainCamera");
    AddBox("Crate", {0, 1, 0});
    MeshRenderer* noCast = AddBox("Glass", {2, 1, 0});
    noCast->castShadows = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<Light>();
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->intensity = 0.1f;
    // Were the dim light chosen, no shadow would be enabled, so the shadow checks below also tell
    // which light won.
    dim->shadows = LightShadows::None;

    const RenderFrame& f = Frame();
    EXPECT_TRUE(f.light.present);
    EXPECT_NEAR(Vector3::Dot(f.light.direction, sun->transform()->forward()), 1, 1e-5f);
    ASSERT_TRUE(f.shadow.enabled);
    EXPECT_EQ(f.shadow.casterCount, 1u);
    // The crate lies inside the light's view.
    const Vector3 clip = f.shadow.viewProjection.MultiplyPoint({0, 1, 0});
    EXPECT_LT(std::fabs(clip.x), 1);
    EXPECT_LT(std::fabs(clip.y), 1);
    EXPECT_LT(std::fabs(clip.z), 1);

    light->shadows = LightShadows::None;
    EXPECT_FALSE(Frame().shadow.enabled);
}

TEST_F(RendererTest, EnvironmentComesFromTheActiveSettings) {
    AddCamera("Camera", 0);
    EXPECT_FALSE(Frame().environment.fog);
    auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->ambientLight = Color::blue();
    EXPECT_TRUE(Frame().environment.fog);
    EXPECT_EQ(renderer.lastFrame().environment.ambient, Color::blue());
    settings->fogEndDistance = settings->fogStartDistance; // no range: no fog rather than a division by zero
    EXPECT_FALSE(Frame().environment.fog);
}

TEST_F(RendererTest, ScreenshotWithoutPixelsFailsWithAMessage) {
    // ok starts as true, so a false can come only from the callback. The lambda holds references
    // to these locals and so has to run before the test returns; the last check shows that no
    // request is left waiting.
    bool called = false, ok = true;
    std::string message;
    renderer.RequestScreenshot(w.dataDir() + "/shot.png", [&](bool success, const std::string& m) {
        called = true;
        ok = success;
        message = m;
    });
    LogCapture log;
    w.Step();
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("draws no pixels"), std::string::npos);
    EXPECT_FALSE(renderer.screenshotPending());
}

} // namespace
