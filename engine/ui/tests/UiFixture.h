#pragma once
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::uitest {

// A headless world with an event system and helpers to build canvases by code.
class UiTest : public ::testing::Test {
public:
    testing::HeadlessWorld w;
    EventSystem events{w.world()};

    UiTest() { Screen::SetSize(1920, 1080); }
    ~UiTest() override { Screen::Reset(); }

    // A canvas; with a reference resolution it scales with the screen (match 0.5).
    Canvas* MakeCanvas(const std::string& name = "Canvas", Vector2 reference = {}, float match = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        if (reference.x > 0) {
            auto* s = go->AddComponent<CanvasScaler>();
            s->referenceResolution = reference;
            s->matchWidthOrHeight = match;
        }
        return c;
    }

    static RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
        return rt;
    }

    // An image with a bottom-left pivot and anchor at (x, y) canvas units.
    static Image* MakeImage(const std::string& name, Component* parent, float x, float y, float w, float h) {
        RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
        return rt->gameObject()->AddComponent<Image>();
    }

    // Queued pointer events are handled at the start of a frame.
    void Click(int id, Vector2 p) {
        events.PointerDown(id, p);
        events.PointerUp(id, p);
        w.Step();
    }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace engine::uitest
