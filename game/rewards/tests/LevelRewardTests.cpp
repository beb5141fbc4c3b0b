/*
 * Drives LevelReward through the game's flow events and checks the draw, the doubling, the
 * tutorial amount, the panel's reset and the single payment. LevelStart hides the panel,
 * CallLevelPayment draws and shows an amount, and LevelClose, a finished video or a quit pays it.
 * The fixture keeps the callback of a video request, so a test can finish the video at once, late,
 * twice or not at all. Pay sets the amount back to zero, so tests read RewardAmount before paying.
 */
#include "game/rewards/LevelReward.h"

#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameFlowEvents.h"
#include "game/rewards/tests/RewardsFixture.h"

#include <string>

namespace game::test {
namespace {

// The menu's level-end payment: a panel with the amount and the doubling button, and a video
// request caught where the advertising service would take it.
class LevelRewardTest : public RewardsTest {
protected:
    LevelRewardTest() {
        engine::GameObject* root = engine::GameObject::Create("LevelReward");
        root->SetActive(false); // wakes wired
        level = root->AddComponent<LevelNumber>();
        payment = engine::GameObject::Create("Payment", root->transform());
        text = engine::GameObject::Create("Amount", payment->transform())->AddComponent<engine::Text>();
        button = engine::GameObject::Create("Double", payment->transform())->AddComponent<engine::Button>();
        reward = root->AddComponent<LevelReward>();
        // Awake looks up the level's number and subscribes to the button, so the references must
        // be in place before the root is switched on.
        reward->_changer = level;
        reward->_player = player;
        reward->_payment = payment;
        reward->_rewardText = text;
        reward->_rewardButton = button;
        root->SetActive(true);
        // The callback is only stored; Double and the LateVideo step decide whether and when it
        // runs.
        Ads::RewardShow.Add([this](Ads::Reward r) {
            ++videoRequests;
            video = std::move(r);
        });
        // Each test begins as a level in play does, with ResetPanel having hidden the panel and
        // the button.
        GameFlowEvents::LevelStart.Invoke();
    }

    bool ButtonShown() const { return button->gameObject()->activeSelf(); }
    // A click on the doubling button and, when watched, the video played to the end.
    void Double(bool watched) {
        button->onClick.Invoke();
        if (watched && video) video();
    }

    LevelNumber* level = nullptr;
    engine::GameObject* payment = nullptr;
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;
    LevelReward* reward = nullptr;
    Ads::Reward video;
    int videoRequests = 0;
};

TEST_F(LevelRewardTest, ThePaymentIsDrawnFromTheLevelsRange) {
    struct Case {
        int32_t level;
        int32_t min, maxExclusive;
    };
    // Levels outside 1 to 7 have the empty range {0, 0} and pay 0; they are written as 0 to 1
    // exclusive so that the same checks accept 0 and nothing else.
    const Case cases[] = {{1, 1000, 2000}, {2, 2000, 4000}, {6, 2000, 4000}, {7, 3000, 8000},
                          {8, 0, 1},       {0, 0, 1},       {-3, 0, 1}};
    // While the tutorial is active Compute ignores the level's range, so it has to end first.
    EndTutorial(0);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        level->number = c.level;
        // Both start just outside the range, so the first draw replaces them.
        int32_t lowest = c.maxExclusive, highest = c.min - 1;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            engine::Random::InitState(seed);
            GameFlowEvents::LevelStart.Invoke();
            GameFlowEvents::CallLevelPayment.Invoke();
            const int32_t amount = reward->RewardAmount();
            lowest = std::min(lowest, amount);
            highest = std::max(highest, amount);
            ASSERT_TRUE(payment->activeSelf());
            ASSERT_TRUE(ButtonShown());
            ASSERT_EQ(text->text, std::to_string(amount) + "$");
            // Settles this draw; otherwise the next CallLevelPayment would find it still active
            // and pay it before drawing again.
            GameFlowEvents::LevelClose.Invoke();
        }
        EXPECT_GE(lowest, c.min);
        EXPECT_LT(highest, c.maxExclusive);
        // Uniform over the whole range: both ends are reached closely.
        const int32_t slack = (c.maxExclusive - c.min) / 20;
        // For level 1 the slack is 1000 / 20 = 50, so the 400 draws must reach 1050 or lower and
        // 1949 or higher. For an empty range it is 0, which demands exactly 0.
        EXPECT_LE(lowest, c.min + slack);
        EXPECT_GE(highest, c.maxExclusive - 1 - slack);
    }
}

TEST_F(LevelRewardTest, DoublingPaysTwiceTheBaseInTotal) {
    EndTutorial(0);
    engine::Random::InitState(7);
    GameFlowEvents::CallLevelPayment.Invoke();
    const int32_t base = reward->RewardAmount();
    EXPECT_EQ(player->Money(), 0) << "nothing is paid when the payment is shown";
    Double(true);
    EXPECT_EQ(player->Money(), 2 * base);
    EXPECT_EQ(text->text, std::to_string(2 * base) + "$");
    EXPECT_FALSE(ButtonShown());
    GameFlowEvents::LevelClose.Invoke();
    EXPECT_EQ(player->Money(), 2 * base);
    EXPECT_EQ(StoredMoney(), 2 * base);
    // One money change with the doubled sum: the base is not paid first and topped up afterwards.
    EXPECT_EQ(moneyLog->totals, (std::vector<int32_t>{2 * base}));
}

TEST_F(LevelRewardTest, TheTutorialPaysAFixedAmountWithoutTheDoublingButton) {
    ASSERT_TRUE(player->IsActiveTutorial());
    // By their own ranges these levels would pay 1000 to 1999, 3000 to 7999 and nothing, so a 3500
    // for each shows that the number is ignored.
    for (int32_t number : {1, 7, 8}) {
        SCOPED_TRACE(number);
        level->number = number;
        const int32_t before = player->Money();
        GameFlowEvents::LevelStart.Invoke();
        GameFlowEvents::CallLevelPayment.Invoke();
        EXPECT_EQ(text->text, "3500$");
        EXPECT_TRUE(payment->activeSelf());
        EXPECT_FALSE(ButtonShown());
        GameFlowEvents::LevelClose.Invoke();
        EXPECT_EQ(player->Money(), before + 3500);
    }
}

TEST_F(LevelRewardTest, ALevelStartHidesThePanelAndTheButton) {
    EndTutorial(0);
    GameFlowEvents::CallLevelPayment.Invoke();
    ASSERT_TRUE(payment->activeSelf());
    // Closing pays but leaves the panel shown; the level start after it does the hiding.
    GameFlowEvents::LevelClose.Invoke();
    GameFlowEvents::LevelStart.Invoke();
    EXPECT_FALSE(payment->activeSelf());
    EXPECT_FALSE(ButtonShown());
}

// Whatever the player does after completing a level, the payment reaches the profile file once:
// the base amount, or twice the base after a doubling video watched to the end.
TEST_F(LevelRewardTest, ThePaymentIsNeverPaidTwiceForOneCompletion) {
    enum Step { Close, Doubled, DoubleUnwatched, LateVideo, Quit, Background, Foreground, NextStart };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, int>> steps; // each with the multiple of the base paid so far
    };
    // In the late video case the request leaves 0 paid, the close pays the base and clears the
    // active flag, and the stored callback then stops at that flag, so the multiple stays 1.
    const Case cases[] = {
        {"close", {{Close, 1}}},
        {"close, then the armoury's close", {{Close, 1}, {Close, 1}}},
        {"close, next level starts, closed again", {{Close, 1}, {NextStart, 1}, {Close, 1}}},
        {"double, close", {{Doubled, 2}, {Close, 2}}},
        {"double, double again", {{Doubled, 2}, {Doubled, 2}, {Close, 2}}},
        {"video closed early, close", {{DoubleUnwatched, 0}, {Close, 1}}},
        {"video closed early, double", {{DoubleUnwatched, 0}, {Doubled, 2}, {Close, 2}}},
        {"asked for a video, close, the video finishes late", {{DoubleUnwatched, 0}, {Close, 1}, {LateVideo, 1}}},
        {"double, the video reports again", {{Doubled, 2}, {LateVideo, 2}, {Close, 2}}},
        {"quit", {{Quit, 1}}},
        {"quit, quit", {{Quit, 1}, {Quit, 1}}},
        {"quit, close on the way out", {{Quit, 1}, {Close, 1}}},
        {"double, quit", {{Doubled, 2}, {Quit, 2}}},
        {"close, quit", {{Close, 1}, {Quit, 1}}},
        {"background, foreground, close", {{Background, 0}, {Foreground, 0}, {Close, 1}}},
        {"background, quit", {{Background, 0}, {Quit, 1}}},
        {"background, double, close", {{Background, 0}, {Foreground, 0}, {Doubled, 2}, {Close, 2}}},
        {"double, background, quit", {{Doubled, 2}, {Background, 2}, {Quit, 2}}},
    };
    EndTutorial(100);
    uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed is raised before use, so the first case runs on 12 and each case repeats its
        // own draw.
        engine::Random::InitState(++seed);
        // Money carries over from case to case, so every case measures from its own start.
        const int32_t start = player->Money();
        GameFlowEvents::LevelStart.Invoke();
        GameFlowEvents::CallLevelPayment.Invoke();
        const int32_t base = reward->RewardAmount();
        // With a base of 0 every multiple would be equal and a double payment would go unnoticed.
        ASSERT_GE(base, 1000);
        ASSERT_EQ(StoredMoney(), start);
        Ads::Reward watched; // the first video watched to the end, for a late report
        for (const auto& [step, paid] : c.steps) {
            switch (step) {
            case Close: GameFlowEvents::LevelClose.Invoke(); break;
            case Doubled:
                Double(true);
                // On a second doubling the click makes no new request, as nothing is active any
                // more, and Double runs the callback left from the first.
                if (!watched) watched = video;
                break;
            case DoubleUnwatched: Double(false); break;
            case LateVideo:
                // Without a finished video this completes the request that DoubleUnwatched left
                // waiting.
                if (watched) watched();
                else if (video) video();
                break;
            case Quit: w.world().SendApplicationQuit(); break;
            // LevelReward overrides no pause handler, so going to the background must neither pay
            // nor drop the payment.
            case Background: w.world().SendApplicationPause(true); break;
            case Foreground: w.world().SendApplicationPause(false); break;
            case NextStart: GameFlowEvents::LevelStart.Invoke(); break;
            }
            EXPECT_EQ(player->Money(), start + paid * base) << "after step " << step;
            // The stored value is compared after each step as well, so a payment that changed only
            // the profile in memory would fail.
            EXPECT_EQ(StoredMoney(), start + paid * base) << "file after step " << step;
        }
        // Settles a payment that a failed case left open, so that the next case's draw does not
        // pay it.
        GameFlowEvents::LevelClose.Invoke();
        // Drops the old callback, so the next case can only finish a video it asked for itself.
        video = nullptr;
    }
}

} // namespace
} // namespace game::test
