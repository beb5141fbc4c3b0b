/*
 * Tests the pass that turns canvases into a list of vertices, indices and draw commands. Some
 * tests go the whole way: build objects, step the world, read the UI list of the last frame.
 * Others call AddText straight into a list of their own, handing it the box, pixel size and alpha,
 * which needs no step. The pass keeps text layouts between frames; the last two tests compare a
 * kept layout with a fresh one and check that unused ones are dropped.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;

namespace {

class UiPassTest : public ::testing::Test {
protected:
    UiPassTest() : renderer(w.world(), backend), pass(renderer) {
        Screen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiPassTest() override { Screen::Reset(); }

    // A rectangle at (x, y) pixels from the bottom left of its parent.
    GameObject* Box(const char* name, GameObject* parent, float x, float y, float width, float height) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the full size; with the pivot at (0, 0),
        // anchoredPosition places the bottom left corner.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {width, height};
        return go;
    }
    Image* AddImage(const char* name, GameObject* parent, Rect r, Color c) {
        auto* image = Box(name, parent, r.x, r.y, r.width, r.height)->AddComponent<Image>();
        image->color = c;
        return image;
    }
    const UiDrawList& Draw() {
        w.Step();
        return renderer.lastFrame().ui;
    }
    // Bounding box of vertices [first, end).
    static Rect Extent(const UiDrawList& list, size_t first, size_t end) {
        // The box starts inside out, so the first vertex sets both corners. An empty range gives a
        // meaningless rectangle.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t i = first; i < end; ++i) {
            lo = Vector2::Min(lo, list.vertices[i].position);
            hi = Vector2::Max(hi, list.vertices[i].position);
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    // Works on a run of indices, not vertices, so one shape can be measured within a list that
    // holds several.
    static float Area(const UiDrawList& list, size_t firstIndex, size_t count) {
        float area = 0;
        for (size_t i = firstIndex; i + 3 <= firstIndex + count; i += 3) {
            const Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                          c = list.vertices[list.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer;
    UiRenderPass pass;
    GameObject* canvas = nullptr;
};

TEST_F(UiPassTest, ImagesAndFillsDrawInHierarchyOrder) {
    Image* panel = AddImage("Panel", canvas, {100, 100, 200, 100}, Color::red());
    // Placed from the panel's corner, the bar starts at (100, 100) on screen, and a fill of 0.25
    // leaves 200 * 0.25 = 50 of its width.
    Image* bar = AddImage("Bar", panel->gameObject(), {0, 0, 200, 20}, Color::green());
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    Image* pie = AddImage("Pie", canvas, {400, 100, 100, 100}, Color::blue());
    pie->type = Image::Type::Filled;
    pie->fillMethod = Image::FillMethod::Radial360;
    pie->fillAmount = 0.5f; // clockwise from the bottom: the left half
    // If it were drawn, it would come last and pull the pie's extent out to x = 0.
    Image* hidden = AddImage("Off", canvas, {0, 0, 50, 50}, Color::white());
    hidden->SetEnabled(false);

    const UiDrawList& ui = Draw();
    ASSERT_GE(ui.vertices.size(), 8u + 3u);
    EXPECT_EQ(Extent(ui, 0, 4), (Rect{100, 100, 200, 100}));
    EXPECT_EQ(ui.vertices[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Extent(ui, 4, 8), (Rect{100, 100, 50, 20}));
    const Rect pieBox = Extent(ui, 8, ui.vertices.size());
    EXPECT_NEAR(pieBox.xMax(), 450, 0.01f);
    EXPECT_NEAR(pieBox.xMin(), 400, 0.01f);
    const UiDrawCommand& last = ui.commands.back();
    // Two quads take 2 * 6 = 12 indices, so the pie begins there. Its end is read from the last
    // command, which works whether or not the shapes share a command. Half of 100 * 100 is 5000.
    uint32_t pieFirst = 12; // two quads before it
    EXPECT_NEAR(Area(ui, pieFirst, last.firstIndex + last.indexCount - pieFirst), 5000, 1);
}

TEST_F(UiPassTest, CanvasGroupsFadeWhatTheyHold) {
    GameObject* group = Box("Group", canvas, 0, 0, 300, 300);
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    AddImage("Inside", group, {10, 10, 20, 20}, Color{1, 1, 1, 0.8f});
    const UiDrawList& ui = Draw();
    ASSERT_EQ(ui.vertices.size(), 4u);
    // Image and group alpha multiply: 0.4 * 255 = 102.
    EXPECT_EQ(ui.vertices[0].color.a, 102); // 0.8 * 0.5
    group->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Draw().vertices.empty()) << "fully transparent quads are skipped";
}

class TextLayoutTest : public UiPassTest {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can use *font without a
    // check of their own.
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Text* MakeText(const std::string& s, TextAnchor alignment) {
        auto* t = Box("Text", canvas, 0, 0, 10, 10)->AddComponent<Text>();
        t->text = s;
        t->alignment = alignment;
        return t;
    }
    Font* font = nullptr;
    UiDrawList list;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
    Text* t = MakeText("alpha beta gamma", TextAnchor::MiddleCenter);
    const Rect box{100, 100, 120, 200};
    // The result is the number of lines laid out. Quads go on the end of the list, which is why it
    // is cleared before the next layout is measured.
    EXPECT_EQ(pass.AddText(list, *font, *t, box, 20, 1), 2) << "\"alpha beta\" fits, \"gamma\" goes below";
    const Rect ink = Extent(list, 0, list.vertices.size());
    EXPECT_LE(ink.width, box.width);
    // The ink of a line doesn't fill its line box evenly, hence the margins of a few pixels here
    // and below.
    EXPECT_NEAR(ink.center().x, box.center().x, 3);
    EXPECT_NEAR(ink.center().y, box.center().y, 8);
    EXPECT_EQ(list.vertices.size(), 14u * 4) << "one quad per letter, none for spaces";

    list.Clear();
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->alignment = TextAnchor::UpperRight;
    EXPECT_EQ(pass.AddText(list, *font, *t, box, 20, 1), 1);
    const Rect line = Extent(list, 0, list.vertices.size());
    EXPECT_NEAR(line.xMax(), box.xMax(), 3);
    EXPECT_LE(line.yMax(), box.yMax());
    EXPECT_GT(line.yMax(), box.yMax() - 8);

    list.Clear();
    t->text = "one\ntwo\nthree";
    // Line breaks in the string still count with Overflow set, which only turns off wrapping at
    // the edge of the box.
    EXPECT_EQ(pass.AddText(list, *font, *t, box, 20, 1), 3);
}

TEST_F(TextLayoutTest, RichTextColoursCyrillicAndFading) {
    Text* t = MakeText("<color=#FF0000>Да</color> ok", TextAnchor::LowerLeft);
    t->color = Color::white();
    pass.AddText(list, *font, *t, {0, 0, 400, 100}, 24, 0.5f);
    // The tags make no quads, which leaves Д, а, o and k in this order: vertices 0 and 4 begin the
    // red letters and 8 the first white one. An alpha of 0.5 is 127.5 out of 255 and rounds up to
    // 128.
    ASSERT_EQ(list.vertices.size(), 4u * 4);
    EXPECT_EQ(list.vertices[0].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(list.vertices[4].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(list.vertices[8].color, (Color32{255, 255, 255, 128}));
    for (const UiDrawCommand& c : list.commands) EXPECT_EQ(c.shading, UiShading::Text);
    // Cyrillic letters come from the atlas, not the '?' fallback.
    EXPECT_NE(font->GetGlyph(U'Д').uv, font->GetGlyph(U'?').uv);
}

// A text keeps its layout between frames: every change to what it is laid out from must show at once,
// exactly as a fresh layout of the same text would draw it.
TEST_F(TextLayoutTest, KeptLayoutFollowsEveryChange) {
    GameObject* group = Box("Group", canvas, 0, 0, 1280, 720);
    auto* fade = group->AddComponent<CanvasGroup>();
    GameObject* label = Box("Label", group, 100, 100, 200, 60);
    auto* t = label->AddComponent<Text>();
    t->text = "Reach the <color=yellow>radio tower</color> now";
    auto* rt = label->GetComponent<RectTransform>();
    // Changes pile up from case to case and are not undone: those after "rich text off", for
    // example, run without rich text. Moving a case therefore changes what the later ones are
    // tested on.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"string", [&] { t->text = "Hold the <color=red>gate</color>"; }},
        {"colour", [&] { t->color = Color::green(); }},
        {"rich text off", [&] { t->richText = false; }},
        {"font size", [&] { t->fontSize = 22; }},
        {"rect width (wraps anew)",
         [&] {
             rt->sizeDelta = {90, 60};
         }},
        {"rect position",
         [&] {
             rt->anchoredPosition = {300, 40};
         }},
        {"alignment", [&] { t->alignment = TextAnchor::LowerRight; }},
        {"overflow", [&] { t->horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"line spacing", [&] { t->lineSpacing = 2; }},
        {"group alpha", [&] { fade->alpha = 0.5f; }},
        {"same string again", [&] { t->text = std::string(t->text); }},
    };
    std::vector<UiDrawItem> items;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const UiDrawList& drawn = Draw();
        items.clear();
        // The canvas reports the rectangle, scale and group alpha that the text is drawn with.
        // Feeding these to the fresh layout leaves the kept layout as the only difference.
        canvas->GetComponent<Canvas>()->CollectDrawItems(items);
        ASSERT_EQ(items.size(), 1u);
        UiDrawList fresh;
        // A new pass has no layout to reuse. It is made after the step and gone before the next
        // one, so it takes no part in the drawing.
        UiRenderPass other(renderer);
        other.AddText(fresh, *font, *t, items[0].screenRect, static_cast<float>(t->fontSize) * items[0].scale.y,
                      items[0].groupAlpha);
        // Two empty lists would match as well. The size check that follows is fatal because the
        // loop indexes both lists by the size of one.
        ASSERT_FALSE(fresh.vertices.empty());
        ASSERT_EQ(drawn.vertices.size(), fresh.vertices.size());
        for (size_t i = 0; i < fresh.vertices.size(); ++i) {
            EXPECT_EQ(drawn.vertices[i].position, fresh.vertices[i].position) << "vertex " << i;
            EXPECT_EQ(drawn.vertices[i].uv, fresh.vertices[i].uv) << "vertex " << i;
            EXPECT_EQ(drawn.vertices[i].color, fresh.vertices[i].color) << "vertex " << i;
        }
        EXPECT_EQ(drawn.indices, fresh.indices);
    }
}

// Layouts of texts no longer drawn are let go, as destroyed and hidden texts would otherwise pile up.
TEST_F(TextLayoutTest, LayoutsOfTextsNoLongerDrawnAreFreed) {
    Text* kept = MakeText("kept", TextAnchor::UpperLeft);
    Text* gone = MakeText("gone", TextAnchor::UpperLeft);
    Draw();
    EXPECT_EQ(pass.cachedTextCount(), 2u);
    w.world().Destroy(gone->gameObject());
    // A layout may outlive its text for a while, so many steps run before the count is read. The
    // kept text is drawn throughout, and that must be enough to hold its layout.
    for (int i = 0; i < 1300; ++i) w.Step();
    EXPECT_EQ(pass.cachedTextCount(), 1u);
    EXPECT_FALSE(Draw().vertices.empty()) << kept->text << " still draws";
}

} // namespace
