/*
 * Counts heap allocations over a run of frames and expects none. Each test builds its scene, runs
 * some frames so that buffers can grow to their working size, then opens an AllocationScope and
 * steps on while the contents keep changing. The test's own code inside the scope is counted too,
 * so it may not allocate either.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RenderAllocationTest, SteadyStateFramesAllocateNothing) {
    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer(w.world(), backend);
    UiRenderPass ui(renderer);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 2, -12});
    cam->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 20, 0});
    // The 200 boxes form a 20 by 10 grid, x from -10 to 9 and z from 0 to 9. Two meshes, and an
    // empty property block on every seventh box, make the renderer take both its batched and its
    // single path.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)});
        go->AddComponent<MeshFilter>()->primitive = i % 3 ? PrimitiveType::Cube : PrimitiveType::Sphere;
        auto* r = go->AddComponent<MeshRenderer>();
        if (i % 7 == 0) r->SetPropertyBlock(MaterialPropertyBlock{});
    }
    // A canvas with a sprite, a radial fill and a rich text that changes every frame.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.9f;
    // The images get the bare pointer from get(), so this owner has to stay alive while frames are
    // drawn.
    auto sprite = Sprite::CreateRoundedRectangle(32, 32, 8, Color::white());
    Text* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Widget", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = {static_cast<float>(i * 30 - 300), 0};
        rt->sizeDelta = {120, 40};
        auto* image = go->AddComponent<Image>();
        image->sprite = sprite.get();
        image->type = i % 2 ? Image::Type::Sliced : Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Radial360;
        image->fillAmount = 0.6f;
        GameObject* label = GameObject::Create("Label", go->transform());
        label->AddComponent<RectTransform>()->sizeDelta = {120, 40};
        counter = label->AddComponent<Text>();
        counter->text = "<color=#FFB000>Ammo</color> 30/90 патроны";
    }
    w.RunFrames(5);
    // Without these two checks, a scene that draws nothing would pass with zero allocations.
    ASSERT_GT(renderer.stats().items, 50);
    ASSERT_GT(renderer.stats().uiCommands, 0);

    engine::testing::AllocationScope scope;
    // The last '/' is the one in 30/90, as the closing colour tag comes earlier. The digit before
    // it runs from 0 to 9, giving 30/90, 31/90, 32/90 and so on, so the text differs from one step
    // to the next.
    for (int i = 0; i < 120; ++i) {
        // Same length as before: the label's string keeps its capacity.
        counter->text[counter->text.rfind('/') - 1] = static_cast<char>('0' + i % 10);
        w.Step();
    }
    EXPECT_EQ(scope.count(), 0u);
}

// The frame-time readout is laid out anew twice a second, with its figures changing every time.
TEST(RenderAllocationTest, TheFrameTimeReadoutAllocatesNothingPerFrame) {
    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer(w.world(), backend);
    FrameTimeOverlay overlay(renderer);
    overlay.SetVisible(true);
    overlay.SetLabels({"кадр/с", "кадр", "1% самых долгих", "мс"});
    for (int i = 0; i < 60; ++i) {
        overlay.AddFrame(1.0 / 60);
        w.Step();
    }
    engine::testing::AllocationScope scope;
    for (int i = 0; i < 240; ++i) {
        // Every seventh frame is slow, and slower than the one before it: 50.7 ms at i = 7, 73.8
        // ms at i = 238. That keeps the figures from settling.
        overlay.AddFrame(i % 7 ? 1.0 / 60 : 1.0 / 20 + i * 1e-4);
        w.Step();
    }
    EXPECT_EQ(scope.count(), 0u);
    // Shows that the readout was really drawn while nothing was allocated.
    EXPECT_FALSE(renderer.lastFrame().ui.vertices.empty());
}

} // namespace
