/*
 * Tests SafeArea and PortraitLayout in a headless world on a simulated screen. Each test sets a
 * size, safe area or orientation on engine::Screen, lets the component react through Awake, a
 * focus event or a frame, and compares the anchors it wrote. The fixture keeps the panel's
 * RectTransform in rect, which the test bodies read.
 */
#include "game/ui/PortraitLayout.h"
#include "game/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <optional>

using namespace game;
using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector2;

namespace {

class DisplayAdaptationTest : public ::testing::Test {
protected:
    // Screen settings are static and would carry over into the next test.
    ~DisplayAdaptationTest() override { Screen::Reset(); }
    // A full-screen panel of a canvas, made with the given components.
    template <class T>
    T* Panel() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("Panel", canvas->transform());
        rect = go->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        // Added last and outside a batch, so Awake runs at once, on a rectangle already stretched
        // over the canvas.
        return go->AddComponent<T>();
    }
    engine::testing::HeadlessWorld w;
    engine::RectTransform* rect = nullptr;
};

TEST_F(DisplayAdaptationTest, SafeAreaAnchorsThePanelToTheSafeArea) {
    struct Case {
        const char* what;
        int width, height;
        std::optional<Rect> safe;
        Vector2 min, max;
    };
    // The expected anchors are pixels over screen size: the notch gives 120 / 2400 = 0.05, the
    // cut-out 64 / 1280 = 0.05 and (64 + 1152) / 1280 = 0.95.
    const Case cases[] = {
        {"the whole screen", 1280, 720, std::nullopt, {0, 0}, {1, 1}},
        {"a notch on the left", 2400, 1080, Rect{120, 0, 2280, 1080}, {0.05f, 0}, {1, 1}},
        {"a cut-out at the top of a portrait screen", 720, 1280, Rect{0, 64, 720, 1152}, {0, 0.05f}, {1, 0.95f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeAreaOverride(c.safe);
        Panel<SafeArea>();
        EXPECT_EQ(rect->anchorMin, c.min);
        EXPECT_EQ(rect->anchorMax, c.max);
        const Rect safe = Screen::safeArea();
        // Checks the anchors' effect as well: the rectangle resolved to pixels must match the safe
        // area.
        const Rect shown = rect->screenRect();
        EXPECT_NEAR(shown.x, safe.x, 0.01f);
        EXPECT_NEAR(shown.yMax(), safe.yMax(), 0.01f);
    }
}

TEST_F(DisplayAdaptationTest, SafeAreaFollowsFocusOnlyWhenTheDeviceTurned) {
    Screen::SetSize(1280, 720);
    SafeArea* area = Panel<SafeArea>();
    EXPECT_EQ(area->RecordedOrientation(), ScreenOrientation::LandscapeLeft);
    // The area shrinks while the orientation stays, so the first focus event must leave the old
    // anchors. Only after the turn does the second one bring in 700 / 720, about 0.972.
    Screen::SetSafeAreaOverride(Rect{0, 0, 1280, 700});
    w.world().SendApplicationFocus(false);
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1})); // still held the same way
    Screen::SetOrientationOverride(ScreenOrientation::Portrait);
    w.world().SendApplicationFocus(true);
    EXPECT_NEAR(rect->anchorMax.y, 700.0f / 720, 1e-5f);
}

TEST_F(DisplayAdaptationTest, PortraitLayoutPlacesThePanelForTheScreensShape) {
    Screen::SetSize(1280, 720);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // Holds Awake back until EndBatch, so the layout wakes with its portrait fields filled in, as
    // after a scene load.
    w.world().BeginBatch();
    engine::GameObject* go = engine::GameObject::Create("Panel", canvas->transform());
    rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.05f, 0.2f};
    rect->anchorMax = {0.45f, 0.8f};
    auto* layout = go->AddComponent<PortraitLayout>();
    layout->_anchorMin = {0.05f, 0.5f};
    layout->_anchorMax = {0.95f, 0.9f};
    layout->_sizeDelta = {0, -20};
    w.world().EndBatch();
    struct Step {
        int width, height;
        Vector2 min, max;
        float sizeY;
    };
    // The last step returns to landscape at another size and must bring back the authored
    // placement. Its height of 100 is what a new RectTransform carries, since the test never sets
    // sizeDelta on it.
    const Step steps[] = {{1280, 720, {0.05f, 0.2f}, {0.45f, 0.8f}, 100},
                          {720, 1280, {0.05f, 0.5f}, {0.95f, 0.9f}, -20},
                          {1024, 768, {0.05f, 0.2f}, {0.45f, 0.8f}, 100}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Screen::SetSize(s.width, s.height);
        w.Step();
        EXPECT_EQ(rect->anchorMin, s.min);
        EXPECT_EQ(rect->anchorMax, s.max);
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, s.sizeY);
        EXPECT_EQ(layout->IsPortrait(), s.height > s.width);
    }
}

} // namespace
