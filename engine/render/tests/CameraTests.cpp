/*
 * Checks that a camera's rays, screen conversions and matrices agree with one another, how the
 * main camera is picked, and that bad settings still give finite numbers. The parameterised tests
 * run once per entry in a table of poses, with a fixture that sizes the screen and builds the
 * camera before the body runs. Screen size is global state, so whatever sets it also resets it at
 * the end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
    int width, height;
    Rect rect;
};

// The third entry is taller than wide, which exposes a swapped aspect ratio. The last moves the
// viewport off the left edge, so a conversion that dropped the px.x offset would fail there.
const Pose kPoses[] = {
    {"origin", {0, 0, 0}, {0, 0, 0}, 60, 1280, 720, {0, 0, 1, 1}},
    {"turned and raised", {3, 1.7f, -8}, {15, 40, 0}, 75, 1280, 720, {0, 0, 1, 1}},
    {"rolled, narrow", {-2, 5, 4}, {-30, -120, 20}, 30, 800, 1200, {0, 0, 1, 1}},
    {"right half viewport", {1, 2, 3}, {10, 200, 0}, 90, 1920, 1080, {0.5f, 0, 0.5f, 1}},
};

// The world is a member, so it exists before SetUp creates the camera and is destroyed only after
// TearDown.
class CameraMath : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        const Pose& p = GetParam();
        Screen::SetSize(p.width, p.height);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition(p.position);
        camera->transform()->SetEulerAngles(p.euler);
        camera->fieldOfView = p.fov;
        camera->rect = p.rect;
    }
    void TearDown() override { Screen::Reset(); }
    engine::testing::HeadlessWorld w;
    Camera* camera = nullptr;
};

TEST_P(CameraMath, ScreenRayAndProjectionRoundTrip) {
    const Rect px = camera->pixelRect();
    for (float fx : {0.0f, 0.13f, 0.5f, 0.9f, 1.0f})
        for (float fy : {0.0f, 0.37f, 0.5f, 1.0f})
            for (float distance : {0.5f, 7.0f, 250.0f}) {
                SCOPED_TRACE(::testing::Message() << fx << "," << fy << " at " << distance);
                // fx and fy are fractions of the viewport, edges included: in a 1280 by 720
                // viewport at 0,0, 0.13 and 0.37 give pixel (166.4, 266.4).
                const Vector3 screen{px.x + fx * px.width, px.y + fy * px.height, 0};
                const Ray ray = camera->ScreenPointToRay(screen);
                EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
                const Vector3 world = ray.GetPoint(distance);
                const Vector3 back = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, screen.x, 0.05f);
                EXPECT_NEAR(back.y, screen.y, 0.05f);
                // z is the depth in front of the camera, not the length along the ray
                const float depth =
                    Vector3::Dot(world - camera->transform()->position(), camera->transform()->forward());
                // The ray starts on the near plane, so even at the centre the depth is distance
                // plus nearClipPlane. The tolerance grows with distance because float error does:
                // 0.0005 at 0.5, 0.25 at 250.
                EXPECT_NEAR(back.z, depth, 1e-3f * distance);
                const Vector3 again = camera->ScreenToWorldPoint(back);
                EXPECT_NEAR(Vector3::Distance(again, world), 0, 1e-3f * distance);
            }
}

// What the GPU draws (the matrices) agrees with the screen conversions the game uses.
TEST_P(CameraMath, MatricesAgreeWithWorldToScreen) {
    const Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Rect px = camera->pixelRect();
    const Transform* t = camera->transform();
    for (Vector3 local : {Vector3{0, 0, 5}, Vector3{1, 2, 10}, Vector3{-3, 0.5f, 4}, Vector3{0.2f, -1, 40}}) {
        const Vector3 world = t->position() + t->rotation() * local;
        const Vector3 ndc = vp.MultiplyPoint(world);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(px.x + (ndc.x + 1) * 0.5f * px.width, screen.x, 0.05f);
        EXPECT_NEAR(px.y + (ndc.y + 1) * 0.5f * px.height, screen.y, 0.05f);
        // Only z is range-checked, since x and y may lie off screen: with the 30 degree pose the
        // view reaches at most 4 * tan(15°) = 1.07 to each side at depth 4, and one point sits at
        // x = -3.
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
}

// Test names may hold only letters, digits and underscores, so "rolled, narrow" becomes
// "rolled__narrow". Names must also stay unique after this.
INSTANTIATE_TEST_SUITE_P(Poses, CameraMath, ::testing::ValuesIn(kPoses), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(CameraTest, LeftHandedScreenDirections) {
    engine::testing::HeadlessWorld w;
    Screen::SetSize(1000, 500);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Looking along +Z from the origin: +X is right on screen, +Y up, behind is negative depth.
    const Vector3 right = camera->WorldToScreenPoint({1, 0, 5});
    const Vector3 up = camera->WorldToScreenPoint({0, 1, 5});
    const Vector3 behind = camera->WorldToScreenPoint({0, 0, -5});
    EXPECT_GT(right.x, 500);
    EXPECT_NEAR(right.y, 250, 1e-3f);
    EXPECT_GT(up.y, 250);
    EXPECT_LT(behind.z, 0);
    const Ray centre = camera->ScreenPointToRay(Vector2{500, 250});
    EXPECT_NEAR(centre.direction.z, 1, 1e-6f);
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane, 1e-6f);
    // A failed EXPECT does not leave the test, so this reset is still reached; a failed ASSERT
    // above would skip it.
    Screen::Reset();
}

TEST(CameraTest, MainIsTheFirstEnabledMainCameraAndFollowsLifecycle) {
    engine::testing::HeadlessWorld w;
    // Created first but left untagged, so being the oldest enabled camera is not enough to become
    // main.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    GameObject* a = GameObject::Create("A");
    a->SetTag("MainCamera");
    auto* first = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("B");
    b->SetTag("MainCamera");
    auto* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Destroy(other);
    w.Step();
    // Nothing is left to count: first is disabled, b is inactive and other is destroyed.
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST(CameraTest, DegenerateAuthoredValuesStayFinite) {
    engine::testing::HeadlessWorld w;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 0;
    camera->nearClipPlane = -1;
    camera->farClipPlane = -5;
    camera->rect = {0.5f, 0.5f, 0, 0};
    const Matrix4x4 p = camera->projectionMatrix();
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
    // The point is the camera's own position, so its depth is 0 and an unguarded perspective
    // divide would give infinity or NaN.
    const Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

} // namespace
