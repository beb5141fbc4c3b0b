/*
 * Tests the cutting of UI geometry to a rectangle at two levels. The first test sets a clip
 * straight on a UiDrawList and adds shapes; the second gets its clip from a RectMask2D in a
 * stepped world. Both judge by vertex positions, since clipping here cuts the triangles
 * themselves, texture coordinates included. The area helper shows that enough is kept, the bounds
 * helper that nothing sticks out.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Adds half the cross product of two edges per triangle; the absolute value makes the winding
// irrelevant, and overlapping triangles count twice. The test i + 3 <= size suits an empty list,
// where size - 3 would wrap round.
float Area(const UiDrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 3 <= list.indices.size(); i += 3) {
        const Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                      c = list.vertices[list.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// True for an empty list, so a caller needs a second check that something was drawn.
bool AllInside(const UiDrawList& list, const Rect& clip) {
    for (const UiVertex& v : list.vertices)
        if (v.position.x < clip.xMin() - 1e-3f || v.position.x > clip.xMax() + 1e-3f ||
            v.position.y < clip.yMin() - 1e-3f || v.position.y > clip.yMax() + 1e-3f)
            return false;
    return true;
}

TEST(UiDrawListClip, QuadsFansAndLaidOutQuadsAreCutToTheClipWithTheirTextureCoordinates) {
    const Rect clip{100, 100, 100, 100};
    const Color32 white{255, 255, 255, 255};
    struct Case {
        const char* what;
        void (*add)(UiDrawList&, Color32);
        float area;
    };
    // The clip spans 100 to 200 on both axes. The first quad runs from x = 150 to 250 and keeps 50
    // of its width at its full height of 40. Of the laid-out pair, the first loses the 10 units
    // left of the clip and the second, at x = 400, goes entirely.
    const Case cases[] = {
        {"a quad half outside",
         [](UiDrawList& l, Color32 c) {
             l.AddQuad({150, 120, 100, 40}, {0, 0, 1, 1}, c);
         },
         50 * 40},
        {"a quad wholly outside",
         [](UiDrawList& l, Color32 c) {
             l.AddQuad({300, 300, 10, 10}, {0, 0, 1, 1}, c);
         },
         0},
        {"laid-out quads",
         [](UiDrawList& l, Color32 c) {
             const UiVertex q[8] = {{{90, 110}, {0, 0}, c},  {{90, 130}, {0, 1}, c},  {{110, 130}, {1, 1}, c},
                                    {{110, 110}, {1, 0}, c}, {{400, 110}, {0, 0}, c}, {{400, 130}, {0, 1}, c},
                                    {{410, 130}, {1, 1}, c}, {{410, 110}, {1, 0}, c}};
             l.AddQuads(q, 2);
         },
         10 * 20},
        {"a fan across a corner",
         [](UiDrawList& l, Color32 c) {
             const Vector2 p[4] = {{150, 150}, {250, 150}, {250, 250}, {150, 250}};
             const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
             l.AddFan(p, uv, 4, c);
         },
         50 * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        list.SetClip(clip);
        c.add(list, white);
        EXPECT_NEAR(Area(list), c.area, 0.01f);
        EXPECT_TRUE(AllInside(list, clip));
    }

    // The cut quad keeps the texture where it was on screen: its left half of the picture shows.
    UiDrawList list;
    list.SetClip(clip);
    list.AddQuad({150, 120, 100, 40}, {0, 0, 1, 1}, white);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Vertex 2 is a right-hand corner, moved from x = 250 to 200, so its u is (200 - 150) / 100 =
    // 0.5.
    EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[2].position.x, 200);
    // Cleared, it clips nothing more.
    list.ClearClip();
    list.AddQuad({300, 300, 10, 10}, {0, 0, 1, 1}, white);
    // The cut quad's 4 vertices stay and the new quad adds 4, though the same quad left nothing
    // under the clip.
    EXPECT_EQ(list.vertices.size(), 8u);
}

TEST(UiPassClip, AMaskedListDrawsNothingOutsideItsViewport) {
    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer(w.world(), backend);
    UiRenderPass pass(renderer);
    Screen::SetSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto box = [](const char* name, GameObject* parent, Rect r) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    };
    GameObject* viewport = box("Viewport", canvas, {100, 100, 300, 200});
    viewport->AddComponent<RectMask2D>();
    for (int i = 0; i < 4; ++i) {
        // On screen the entries span x 50 to 450 and start at y 250, 160, 70 and -20, each 80
        // high. Against a viewport of x 100 to 400 and y 100 to 300 they stick out on both sides;
        // the first crosses the top, the third the bottom, and the last lies wholly below.
        GameObject* entry = box("Entry", viewport, {-50, 150.0f - 90.0f * static_cast<float>(i), 400, 80});
        entry->AddComponent<Image>();
        if (Font::Default()) {
            auto* text = box("Name", entry, {0, 0, 400, 80})->AddComponent<Text>();
            text->text = "A level name long enough to reach past the edge";
            text->fontSize = 30;
        }
    }
    w.Step();
    const UiDrawList& ui = renderer.lastFrame().ui;
    ASSERT_FALSE(ui.vertices.empty());
    EXPECT_TRUE(AllInside(ui, {100, 100, 300, 200}));
    // Beside the list, nothing is clipped.
    GameObject* outside = box("Outside", canvas, {600, 400, 50, 50});
    // Its parent is the canvas, not the masked viewport: the clip must end with the mask's
    // children.
    outside->AddComponent<Image>();
    w.Step();
    EXPECT_FALSE(AllInside(renderer.lastFrame().ui, {100, 100, 300, 200}));
    Screen::Reset();
}

} // namespace
