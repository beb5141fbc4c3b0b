/*
 * Times the UI and input code without a window: pointer handling, draw item collection, rich text
 * parsing, whole overlay passes and input frames. The pointer and draw item cases share the canvas
 * from BuildHud, and the text case builds its own labels with the same AddRect helper. Each case
 * does its setup before the state loop, so only the loop body is timed. The HeadlessWorld is the
 * first local wherever one is used, so it exists before any object is created and is destroyed
 * after the systems that refer to it.
 */
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/input/InputBindingLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/ui/UiRenderPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Both anchors and the pivot share one point, so rects made here differ only in the position and
// size the caller passes.
RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
}

// A HUD-like canvas: 20 panels of 10 buttons with labels (400 graphics), a drag pad on top.
Canvas* BuildHud() {
    Screen::SetSize(1920, 1080);
    GameObject* root = GameObject::Create("Hud");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    for (int p = 0; p < 20; ++p) {
        // Column is p % 5 and row is the integer quotient p / 5: panel 7 goes to column 2, row 1,
        // at {760, 250}. Panels of 370 by 240 leave gaps of 10, and the last one ends at 1890 by
        // 990, inside the 1920 by 1080 screen.
        const Vector2 at{float(p % 5) * 380, float(p / 5) * 250};
        RectTransform* panel = AddRect("Panel", root->transform(), at, {370, 240});
        panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
        for (int b = 0; b < 10; ++b) {
            // The same scheme inside a panel, two rows of five: button 7 sits at {144, 110}. The
            // last button ends at 358 by 210, within the panel's 370 by 240.
            const Vector2 slot{float(b % 5) * 72, float(b / 5) * 110};
            RectTransform* button = AddRect("Button", panel->transform(), slot, {70, 100});
            button->gameObject()->AddComponent<Image>();
            button->gameObject()->AddComponent<Button>();
            RectTransform* label = AddRect("Label", button->transform(), {0, 0}, {70, 30});
            label->gameObject()->AddComponent<Text>()->text = "<color=yellow>" + std::to_string(b) + "</color>";
        }
    }
    // Added after the panels and given zero alpha, so it has a graphic and an EventTrigger but no
    // visible colour.
    RectTransform* pad = AddRect("Pad", root->transform(), {0, 0}, {600, 400});
    pad->gameObject()->AddComponent<Image>()->color.a = 0;
    pad->gameObject()->AddComponent<EventTrigger>();
    return canvas;
}

void BM_PointerClickOnBusyCanvas(benchmark::State& state) {
    testing::HeadlessWorld w;
    EventSystem events(w.world());
    BuildHud();
    // One step outside the loop keeps first-frame work on the new objects out of the measurement.
    w.Step();
    for (auto _ : state) {
        // Press and release use the same pointer id and position, with no move between them, and a
        // single ProcessEvents follows the pair.
        events.PointerDown(0, {1500, 700});
        events.PointerUp(0, {1500, 700});
        events.ProcessEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerClickOnBusyCanvas);

void BM_PointerDragSequence(benchmark::State& state) {
    testing::HeadlessWorld w;
    EventSystem events(w.world());
    BuildHud();
    w.Step();
    for (auto _ : state) {
        events.PointerDown(1, {100, 100});
        // The moves run from x = 110 to x = 200 in steps of 10, so the release below happens
        // exactly where the last move ended.
        for (int i = 1; i <= 10; ++i) events.PointerMove(1, {100.0f + i * 10, 100});
        events.PointerUp(1, {200, 100});
        events.ProcessEvents();
    }
    // One press, ten moves and one release make 12, so the rate is per pointer event, not per
    // drag.
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_PointerDragSequence);

void BM_CollectDrawItems(benchmark::State& state) {
    testing::HeadlessWorld w;
    Canvas* canvas = BuildHud();
    std::vector<UiDrawItem> items;
    // The HUD holds 401 graphics (200 button images, 200 labels and the pad); room for 1024 items
    // keeps vector growth out of the timing, and clear() keeps that capacity.
    items.reserve(1024);
    for (auto _ : state) {
        items.clear();
        canvas->CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    // The size is that of the last iteration's list; the canvas does not change during the loop,
    // so it stands for every iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}
BENCHMARK(BM_CollectDrawItems);

void BM_RichTextParse(benchmark::State& state) {
    // Has one named and one hex colour, with plain text before, between and after them, so both
    // tag forms are covered.
    const std::string source = "Reach the <color=yellow>radio tower</color> in <color=#FF4040>59</color> s";
    // Both outputs live outside the loop so their storage can be reused from one parse to the
    // next.
    std::string display;
    std::vector<TextRun> runs;
    for (auto _ : state) {
        Text::ParseRichText(source, Color::white(), display, runs);
        benchmark::DoNotOptimize(runs.data());
    }
}
BENCHMARK(BM_RichTextParse);

// A text-heavy canvas (a shop list, a statistics page): 200 labels, some wrapping over two lines, with
// `changing` of them given a new string every frame, as timers and counters do. Each iteration is
// the UI pass of one frame.
void BM_TextCanvasFrame(benchmark::State& state) {
    testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer(w.world(), backend);
    UiRenderPass pass(renderer);
    Screen::SetSize(1920, 1080);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    std::vector<Text*> texts;
    for (int i = 0; i < 200; ++i) {
        // Four columns and 50 rows: label 199 lands at {1440, 1029} and ends at 1910 by 1049, so
        // the whole list fits on the screen.
        RectTransform* rt = AddRect("Label", root->transform(), {float(i % 4) * 480, float(i / 4) * 21}, {470, 20});
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->fontSize = 16;
        // Every third label, 67 of the 200, carries colour markup; the others are plain.
        t->text = i % 3 == 0 ? "Reach the <color=yellow>radio tower</color> before the patrol turns back, item " +
                                   std::to_string(i)
                             : "Armoury item " + std::to_string(i) + ": scope, grip and extended magazine";
        t->alignment = i % 2 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
        texts.push_back(t);
    }
    const auto changing = static_cast<size_t>(state.range(0));
    std::vector<std::string> counters;
    // The strings are built before the allocation scope opens, so allocs_per_frame does not
    // include the cost of formatting them.
    for (int i = 0; i < 100; ++i) counters.push_back("Time left: " + std::to_string(100 - i) + " s");
    UiDrawList list;
    for (int i = 0; i < 3; ++i) { // atlas filled, lists at capacity
        list.Clear();
        pass.BuildOverlay(list, 1920, 1080);
    }
    size_t frame = 0;
    // Opened after the warm-up passes, so only the allocations of the measured frames are counted.
    testing::AllocationScope scope;
    for (auto _ : state) {
        ++frame;
        // 37 and 200 have no common factor, so k * 37 % 200 picks a different label for each k
        // below 200: 5 changes touch labels 0, 37, 74, 111 and 148, and 200 changes touch them
        // all. The counter index moves on by one each frame, so a chosen label never gets the
        // string it had the frame before.
        for (size_t k = 0; k < changing; ++k)
            texts[k * 37 % texts.size()]->text = counters[(frame + k) % counters.size()];
        list.Clear();
        pass.BuildOverlay(list, 1920, 1080);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Four vertices are counted as one glyph quad, from the list of the last frame.
    state.counters["glyphs"] = static_cast<double>(list.vertices.size() / 4);
    // kAvgIterations divides the total by the iteration count, which makes it a per-frame figure.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    // The size was set through a static call, so it would otherwise outlast this case's world.
    Screen::Reset();
}
// The three arguments are no label changing, a few changing, and every label changing.
BENCHMARK(BM_TextCanvasFrame)->Arg(0)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_InputFrameWithDefaultBindings(benchmark::State& state) {
    testing::HeadlessWorld w;
    InputSystem input(w.world());
    std::string error;
    if (!InputBindingLoader::LoadFile(std::string(STRIKE_CONTENT_DIR) + "/input/default_bindings.json", input, error)) {
        // A case that fails to load is reported as an error and must return before entering the
        // state loop.
        state.SkipWithError(error.c_str());
        return;
    }
    int heard = 0;
    // Relies on the bindings file defining a map named "Player". The handlers hold a reference to
    // heard, so it has to live as long as events are processed.
    for (const auto& a : input.FindMap("Player")->actions())
        a->performed.Add([&](const InputAction::CallbackContext&) { ++heard; });
    int i = 0;
    for (auto _ : state) {
        input.KeyDown(Key::W);
        input.MouseMove({float(++i % 9), 2});
        // The button is down on even i and up on odd i, so its state flips every iteration.
        input.MouseButton(0, i % 2 == 0);
        input.ProcessEvents();
        // Comes after ProcessEvents, so W is still held while this iteration's events are
        // processed.
        input.KeyUp(Key::W);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_InputFrameWithDefaultBindings);

} // namespace
