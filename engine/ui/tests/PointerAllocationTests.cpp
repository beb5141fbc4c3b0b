/*
 * Plays the same frame of clicks, drags, mouse moves and text changes over a HUD again and again
 * and demands that the heap is not touched once the buffers have grown. The click and drag counts
 * prove that the events really reached their handlers.
 */
#include "engine/core/testing/AllocationCounter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiFixture.h"

using namespace engine;
using namespace engine::testing;
using namespace engine::uitest;

namespace {

TEST_F(UiTest, SteadyStatePointerEventsAndDrawListsAllocateNothing) {
    Canvas* canvas = MakeCanvas("Hud", {1920, 1080});
    int clicks = 0, drags = 0;
    for (int i = 0; i < 40; ++i) {
        Image* image =
            MakeImage("Button" + std::to_string(i), canvas, float(i % 8) * 200, float(i / 8) * 200, 180, 180);
        image->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        Text* label =
            MakeRect("Label", image, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
        label->text = "<color=yellow>" + std::to_string(i) + "</color>";
    }
    Image* pad = MakeImage("Pad", canvas, 0, 900, 600, 180);
    pad->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    pad->gameObject()->AddComponent<EventTrigger>()->drag.AddListener([&](const PointerEventData&) { ++drags; });
    Text* counter =
        MakeRect("Counter", canvas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
    // Built ahead of the frames and equal in length, so the counter's text can change without the
    // test itself needing new storage.
    const std::string seconds[2] = {"<color=red>59</color>", "<color=red>58</color>"};
    std::vector<UiDrawItem> items;
    items.reserve(256);

    auto frame = [&](int i) {
        events.PointerDown(0, {50, 50});
        events.PointerUp(0, {50, 50});
        events.PointerDown(1, {100, 950});
        for (int step = 1; step <= 5; ++step) events.PointerMove(1, {100.0f + step * 15, 950});
        events.PointerUp(1, {175, 950});
        events.PointerMove(EventSystem::kMousePointerId, {float(i % 100), 300});
        w.Step();
        counter->text = seconds[i % 2];
        (void)counter->runs();
        items.clear();
        canvas->CollectDrawItems(items);
    };
    for (int i = 0; i < 10; ++i) frame(i); // queues, pointer slots and text buffers reach their size

    // Starts after the warm-up, so growth in the first ten frames is not counted; clicks and drags
    // do include them, hence 210.
    AllocationScope scope;
    for (int i = 0; i < 200; ++i) frame(i);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(clicks, 210);
    EXPECT_EQ(drags, 210 * 5); // the first move passes the threshold and drags at once
    // An image and a label for each of the 40 buttons, plus the pad and the counter: 82, within
    // the 256 reserved above, so the vector does not grow.
    EXPECT_EQ(items.size(), 40u * 2 + 2);
}

} // namespace
