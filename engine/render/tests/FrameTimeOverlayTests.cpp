/*
 * Checks a readout of frame times, first as numbers and then as drawn quads. Frame lengths go in
 * through AddFrame and come back from Measure() as figures, with no world step needed. For the
 * drawing, a headless world is stepped and the UI vertices of the last frame are counted, as the
 * null backend makes no picture to compare. The screen size is shared state, so the fixture sets
 * it before each test and resets it afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/FrameTimeOverlay.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class FrameTimeOverlayTest : public ::testing::Test {
protected:
    FrameTimeOverlayTest() : renderer(w.world(), backend) { Screen::SetSize(1280, 720); }
    ~FrameTimeOverlayTest() override { Screen::Reset(); }

    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer;
};

// Characters of UTF-8 text that leave ink: all but spaces.
size_t Inked(std::string_view text) {
    size_t n = 0;
    // NextCodePoint moves i past the character it reads, so the loop has no step of its own.
    // Counting bytes would be wrong: a Cyrillic letter takes two in UTF-8.
    for (size_t i = 0; i < text.size();) n += Font::NextCodePoint(text, i) != U' ';
    return n;
}

TEST_F(FrameTimeOverlayTest, FiguresCoverTheLastFramesAndTheSlowestPercent) {
    // Runs of (frames, seconds each), fed in order.
    using Runs = std::vector<std::pair<int, double>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rate is frames over total time: 594 * 0.010 + 6 * 0.050 = 6.24 s for 600 frames, a mean
    // of 10.4 ms. The slowest figure is one frame's length, not a mean: 1% of 600 is 6, so the
    // sixth longest counts, which is 50 ms with six slow frames and 10 ms with five.
    const struct {
        const char* what;
        Runs runs;
        int frames;
        float fps, frameMs, slowestMs;
    } cases[] = {
        {"an even 60", {{600, 1.0 / 60}}, 600, 60, 16.667f, 16.667f},
        {"six slow frames of 600 are the 1%", {{594, 0.010}, {6, 0.050}}, 600, 600 / 6.24f, 10.4f, 50},
        {"five slow frames of 600 are fewer than the 1%", {{595, 0.010}, {5, 0.050}}, 600, 600 / 6.2f, 10.333f, 10},
        {"fewer than 100 frames: the slowest one", {{40, 0.010}, {1, 0.030}}, 41, 41 / 0.43f, 10.488f, 30},
        {"only the last 600 frames count", {{600, 0.050}, {600, 0.010}}, 600, 100, 10, 10},
        {"lengths that are not lengths are left out",
         {{300, 0.020}, {1, 0.0}, {1, -1.0}, {1, nan}, {300, 0.020}},
         600,
         50,
         20,
         20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeOverlay overlay(renderer);
        for (const auto& [count, seconds] : c.runs)
            for (int i = 0; i < count; ++i) overlay.AddFrame(seconds);
        const FrameTimeOverlay::Figures f = overlay.Measure();
        EXPECT_EQ(f.frames, c.frames);
        EXPECT_NEAR(f.fps, c.fps, c.fps * 1e-3f);
        EXPECT_NEAR(f.frameMs, c.frameMs, 1e-2f);
        EXPECT_NEAR(f.slowestMs, c.slowestMs, 1e-3f);
        EXPECT_GT(overlay.figures().frames, 0) << "shown from the first frame on";
    }
}

TEST_F(FrameTimeOverlayTest, HiddenUntilShownThenDrawnOverTheUiInTheTopLeftCorner) {
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiRenderPass ui(renderer);
    FrameTimeOverlay overlay(renderer);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    panel->AddComponent<Image>()->color = Color::blue();

    // Frames are fed while the overlay is still hidden, so the figures are ready when it is shown:
    // 60 FPS and 16.67 ms.
    for (int i = 0; i < 30; ++i) overlay.AddFrame(1.0 / 60);
    w.Step();
    const size_t uiOnly = renderer.lastFrame().ui.vertices.size();
    EXPECT_EQ(uiOnly, 4u) << "hidden by default";

    overlay.SetVisible(true);
    w.Step();
    const UiDrawList& list = renderer.lastFrame().ui;
    // Fatal, because the code below indexes from uiOnly and subtracts from the size, which would
    // wrap round if the list were shorter.
    ASSERT_GT(list.vertices.size(), uiOnly + 4);
    // After the panel: the backing, then the glyphs, all in the top left quarter of the screen.
    EXPECT_EQ(list.vertices[uiOnly].color, FrameTimeOverlay::kBacking);
    EXPECT_EQ(list.commands.back().shading, UiShading::Text);
    EXPECT_EQ(list.commands.back().texture, &Font::Default()->atlas());
    for (size_t i = uiOnly; i < list.vertices.size(); ++i) {
        EXPECT_LT(list.vertices[i].position.x, 640);
        EXPECT_GT(list.vertices[i].position.y, 360);
        EXPECT_LE(list.vertices[i].position.y, 720);
    }
    // The backing takes the first 4 vertices after the panel and each glyph 4 more. The literals
    // join with no line break, which Inked would count: 5 + 12 + 16 = 33 glyphs.
    EXPECT_EQ((list.vertices.size() - uiOnly - 4) / 4, Inked("60 FPS"
                                                             "frame 16.67 ms"
                                                             "1% slowest 16.67 ms"));

    overlay.SetLabels({"кадр/с", "кадр", "1% самых долгих", "мс"});
    // No frame is fed in between, so the new labels have to show without new figures.
    w.Step();
    EXPECT_EQ((renderer.lastFrame().ui.vertices.size() - uiOnly - 4) / 4, Inked("60 кадр/с"
                                                                                "кадр 16.67 мс"
                                                                                "1% самых долгих 16.67 мс"));

    overlay.SetVisible(false);
    w.Step();
    EXPECT_EQ(renderer.lastFrame().ui.vertices.size(), uiOnly);
}

} // namespace
