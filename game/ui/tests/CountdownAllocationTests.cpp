#include "game/services/Timer.h"
#include "game/services/TimerInvoker.h"
#include "game/ui/IntExtension.h"
#include "game/ui/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A task countdown as the HUD shows it: the timer's value written into a label every second.
struct CountdownLabel {
    LocalizationText* label;
    void OnValue(float seconds) {
        if (seconds < 0) return;
        label->Text(std::string_view(IntExtension::NonAllocString(static_cast<int>(seconds))), engine::Color::white());
    }
};

TEST(CountdownAllocationTest, CountdownTextAllocatesNothingPerTick) {
    engine::testing::HeadlessWorld w;
    engine::GameObject::Create("Services")->AddComponent<TimerInvoker>();
    engine::GameObject* go = engine::GameObject::Create("Task");
    engine::Text* widget = go->AddComponent<engine::Text>();
    CountdownLabel countdown{go->AddComponent<LocalizationText>()};
    Timer timer(300);
    timer.OnTimerValueChange.Add(&countdown, &CountdownLabel::OnValue);
    timer.Start();
    (void)IntExtension::NonAllocString(0); // the cache is built on first use, before the countdown
    w.RunFrames(10);

    engine::testing::AllocationScope scope;
    w.RunFor(60);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_NEAR(timer.RemainingSeconds(), 240, 1);
    EXPECT_EQ(widget->text, IntExtension::NonAllocString(static_cast<int>(timer.RemainingSeconds())));
}

// Counters beyond the cache (money) are made on the spot, still without the heap.
TEST(CountdownAllocationTest, LargeNumbersAllocateNothingEither) {
    engine::testing::AllocationScope scope;
    for (int value : {501, 123456, -2147483647 - 1, 2147483647}) {
        const std::string text = IntExtension::NonAllocString(value);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(scope.count(), 0u);
}

} // namespace
