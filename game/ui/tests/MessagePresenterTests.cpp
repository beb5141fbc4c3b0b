/*
 * Checks two presenters that show short localised messages: one through an Animator's
 * "ShowMessage" parameter, the other through a frame that fades and then hides. The fixture writes
 * a small text table and starts a headless world, and two helpers build a presenter with its
 * label. Each test steps the world by a fixed frame length, so elapsed time is a number of frames
 * and the expected opacities and hiding times can be worked out exactly. The fixture's pointers
 * refer to the presenters built last, and a test has to build one before it reads them.
 */
#include "game/core/GameFlowEvents.h"
#include "game/services/TimerInvoker.h"
#include "game/ui/FailedMessagesPresenter.h"
#include "game/ui/GameMessagePresenter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "game/ui/tests/UiTestContent.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace game;
using engine::testing::HeadlessWorld;

namespace {

// Each row is a key, its English text and its Russian text. "Message.Money" has no row, and the
// missing-key check depends on that.
constexpr const char* kTable =
    "Tutorial.PositionBuild;Place it in the zone;Поставьте в зоне\n"
    "Help.Ads;Advert in;Реклама через\n"
    "FailedMessage.TooSoon;Locked;Закрыто\n";

constexpr float kFrame = 0.025f; // two frames make one fade step exactly

// Hidden until "ShowMessage" is raised; "Shown" plays a two-second pop once per show.
engine::AnimatorController MessageController() {
    using namespace engine;
    AnimatorController c;
    c.parameters.push_back({"ShowMessage", AnimatorControllerParameterType::Bool});
    AnimatorControllerLayer layer;
    layer.name = "Base";
    AnimatorState hidden;
    hidden.name = "Hidden";
    AnimatorStateTransition show;
    show.destinationState = "Shown";
    show.conditions.push_back({AnimatorConditionMode::If, "ShowMessage"});
    hidden.transitions.push_back(show);
    AnimatorState shown;
    shown.name = "Shown";
    // The normalised times checked below are fractions of these two seconds, so a new length means
    // new limits there.
    shown.clip.length = 2;
    AnimatorStateTransition hide;
    hide.destinationState = "Hidden";
    hide.conditions.push_back({AnimatorConditionMode::IfNot, "ShowMessage"});
    shown.transitions.push_back(hide);
    // The states are copied into the layer here, so their transitions must already be in place.
    layer.states = {hidden, shown};
    c.layers.push_back(layer);
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(c.OnLoaded(error)) << error;
    return c;
}

class PresenterTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the content and the world already exist. The
    // language is set before the manager is added, and the tests expect the English column.
    PresenterTest() {
        engine::Platform::SetSystemLanguage("en");
        engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }

    // A label: a text widget in its authored colour with a LocalizationText beside it.
    LocalizationText* MakeLabel(engine::GameObject* go, engine::Text*& widget) {
        widget = go->AddComponent<engine::Text>();
        // White is what the tests later take as the authored colour, so it is set before the
        // localising component is added.
        widget->color = engine::Color::white();
        return go->AddComponent<LocalizationText>();
    }

    // Builds the HUD, frame and label in one batch and fills in the presenter's references before
    // the batch ends. It overwrites frame and failedText, so a second call makes the fixture look
    // at the new presenter.
    FailedMessagesPresenter* MakeFailed(float showSeconds, float precision = 0) {
        w.world().BeginBatch();
        engine::GameObject* hud = engine::GameObject::Create("HUD");
        frame = engine::GameObject::Create("Frame", hud->transform());
        engine::GameObject* label = engine::GameObject::Create("Label", frame->transform());
        auto* p = hud->AddComponent<FailedMessagesPresenter>();
        p->_text = MakeLabel(label, failedText);
        p->_messageFrame = frame;
        p->_messageShowSeconds = showSeconds;
        p->_addOffsetPrecision = precision;
        w.world().EndBatch();
        return p;
    }

    // Text, animator and presenter share one object here. The animator gets a pointer to the
    // fixture's controller, not a copy.
    GameMessagePresenter* MakeGame() {
        w.world().BeginBatch();
        engine::GameObject* go = engine::GameObject::Create("GameMessage");
        animator = go->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = &controller;
        auto* p = go->AddComponent<GameMessagePresenter>();
        p->_text = MakeLabel(go, gameText);
        p->_animator = animator;
        w.world().EndBatch();
        return p;
    }

    // Steps frames until done() holds or `limit` seconds have passed; the seconds it took.
    float StepUntil(const std::function<bool()>& done, float limit) {
        float elapsed = 0;
        // The condition is tested before the first step, so one that already holds gives 0. A
        // timeout gives about the limit, which callers notice because they compare the result with
        // an expected time.
        while (!done() && elapsed < limit) {
            w.Step(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }

    // Members are built in this order and destroyed in reverse. The controller and the content
    // therefore exist before the world and outlast it, which the animator's pointer to the
    // controller needs.
    const engine::AnimatorController controller = MessageController();
    game::testing::TempContent content{kTable};
    HeadlessWorld w;
    engine::GameObject* frame = nullptr;
    engine::Text* failedText = nullptr;
    engine::Text* gameText = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PresenterTest, RefusalsByIdShowTheirTextAndUnknownIdsShowNothing) {
    GameMessagePresenter* game = MakeGame();
    FailedMessagesPresenter* failed = MakeFailed(2);
    w.Step(kFrame);
    EXPECT_FALSE(frame->activeSelf()) << "hidden when it starts";

    game->SearchText(FailedID::InvalidTutorialZone);
    // The number 5 has to lead to the same text as InvalidTutorialZone, so this also pins the
    // numeric value of that id.
    failed->SearchText(static_cast<FailedID>(5));
    EXPECT_EQ(gameText->text, "Place it in the zone");
    EXPECT_EQ(failedText->text, "Place it in the zone");
    EXPECT_TRUE(animator->GetBool("ShowMessage"));
    EXPECT_TRUE(frame->activeSelf());

    // Both are hidden first, so that an unknown id that wrongly showed something would be seen.
    // The old text must stay in the labels as well.
    game->Hide();
    failed->Hide();
    game->SearchText(static_cast<FailedID>(10));
    failed->SearchText(static_cast<FailedID>(10));
    EXPECT_EQ(gameText->text, "Place it in the zone");
    EXPECT_EQ(failedText->text, "Place it in the zone");
    EXPECT_FALSE(animator->GetBool("ShowMessage"));
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(GameMessagePresenter::Instance(), game);
    EXPECT_EQ(FailedMessagesPresenter::Instance(), failed);
}

TEST_F(PresenterTest, ComposedMessageIsTextSpaceCountSignInTheGivenColour) {
    GameMessagePresenter* game = MakeGame();
    FailedMessagesPresenter* failed = MakeFailed(2);
    w.Step(kFrame);
    const engine::Color orange{1, 0.5f, 0, 1};
    game->SearchText("Help.Ads", 5, ' ', orange);
    failed->SearchText("Help.Ads", 5, ' ', orange);
    for (const engine::Text* text : {gameText, failedText}) {
        // The text, a space, the count 5 and then the sign, which is itself a space, hence the one
        // at the end.
        EXPECT_EQ(text->text, "Advert in 5 ");
        // Green tells the colours apart: the authored white has 1 there and the given orange 0.5.
        EXPECT_EQ(text->color.g, 0.5f);
    }
    failed->SearchText("Message.Money", 1200, '$', engine::Color::green());
    EXPECT_EQ(failedText->text, "Message.Money 1200$") << "a missing key shows itself";

    failed->SearchText(FailedID::TooSoon);
    EXPECT_EQ(failedText->text, "Locked");
    // The message before was green, with no blue in it, so a blue of 1 proves that the authored
    // white came back.
    EXPECT_EQ(failedText->color.b, 1) << "a key shows in the label's authored colour";
}

TEST_F(PresenterTest, EveryGameMessageRestartsTheShowAnimation) {
    GameMessagePresenter* game = MakeGame();
    w.Step(kFrame);
    game->SearchText("FailedMessage.TooSoon");
    w.RunFrames(20, kFrame);
    ASSERT_TRUE(animator->IsInState(0, "Shown"));
    // Twenty frames are 0.5 s, a quarter of the two-second clip. The limit of 0.2 leaves room for
    // the frames the transition takes.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);

    game->SearchText("Help.Ads");
    w.Step(kFrame);
    EXPECT_TRUE(animator->IsInState(0, "Shown"));
    // One frame is 0.025 / 2 = 0.0125 of the clip. Without a restart the value would still be
    // above 0.2, so 0.05 separates the two cases clearly.
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
    EXPECT_EQ(gameText->text, "Advert in");

    game->Hide();
    w.Step(kFrame);
    EXPECT_TRUE(animator->IsInState(0, "Hidden"));
}

TEST_F(PresenterTest, LevelStartEndAndCloseHideBothPresenters) {
    GameMessagePresenter* game = MakeGame();
    FailedMessagesPresenter* failed = MakeFailed(2);
    w.Step(kFrame);
    const std::function<void()> raises[] = {
        [] { GameFlowEvents::LevelStart.Invoke(); },
        [] { GameFlowEvents::LevelEnd.Invoke(0, 0); },
        [] { GameFlowEvents::LevelClose.Invoke(); },
    };
    for (const auto& raise : raises) {
        // Both are shown again before each event, so that every event has to do the hiding itself.
        game->SearchText(FailedID::TooSoon);
        failed->SearchText(FailedID::TooSoon);
        raise();
        EXPECT_FALSE(animator->GetBool("ShowMessage"));
        EXPECT_FALSE(frame->activeSelf());
        EXPECT_EQ(failed->alpha(), 0);
    }
}

// The opacity drops by showSeconds / 200 + precision every 0.05 s. For 2 seconds that is 0.01, so
// 100 steps or 5 s to reach 0; for 10 seconds it is 0.05, so 20 steps or 1 s. A longer message
// therefore fades faster. The frame hides one tick after its seconds, at showSeconds + 1.
struct FadeCase {
    float showSeconds;
    float precision;
    float fadedAt;  // seconds after the show when the opacity reaches 0 (if still shown)
    float hiddenAt; // seconds after the show when the frame is hidden
};

TEST_F(PresenterTest, FrameFadesInStepsAndHidesOnTheTickAfterItsSeconds) {
    const FadeCase cases[] = {
        {2, 0, 5.0f, 3.0f},     // hidden before the fade is through, at about 40% opacity
        {10, 0, 1.0f, 11.0f},   // faded after 10 / 10 seconds, hidden on the eleventh tick
        {4, 0.03f, 1.0f, 5.0f}, // 4 / 200 + 0.03 = 0.05 per step
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.showSeconds);
        FailedMessagesPresenter* p = MakeFailed(c.showSeconds, c.precision);
        w.Step(kFrame);
        // A fresh tick: the first second of the message starts with the show.
        auto* invoker = engine::GameObject::Create("Ticks")->AddComponent<TimerInvoker>();
        EXPECT_FLOAT_EQ(p->alphaOffset(), c.showSeconds / 200 + c.precision);

        p->SearchText(FailedID::TooSoon);
        EXPECT_EQ(p->alpha(), 1);
        EXPECT_TRUE(frame->activeSelf());

        const float hidden = StepUntil([&] { return !frame->activeSelf(); }, c.hiddenAt + 1);
        EXPECT_NEAR(hidden, c.hiddenAt, 1.5f * kFrame);
        // In the first case the fade has only come down to about 0.4 by now, so hiding itself must
        // set the opacity to 0.
        EXPECT_EQ(p->alpha(), 0);

        // The fade itself, on a frame that stays up: shown again and watched until transparent.
        if (c.fadedAt < c.hiddenAt) {
            p->SearchText(FailedID::TooSoon);
            const float faded = StepUntil([&] { return p->alpha() <= 0; }, c.fadedAt + 1);
            EXPECT_NEAR(faded, c.fadedAt, 2 * FailedMessagesPresenter::FadeStepSeconds);
            EXPECT_TRUE(frame->activeSelf()) << "transparent, but shown until its time is up";
        }
        // The presenter and its tick source go away before the next case builds its own, so that
        // old ticks cannot count towards the new message.
        engine::Destroy(p->gameObject());
        engine::Destroy(invoker->gameObject());
        w.Step(kFrame);
    }
}

TEST_F(PresenterTest, OpacityHalfWayThroughATwoSecondMessage) {
    FailedMessagesPresenter* p = MakeFailed(2);
    w.Step(kFrame);
    engine::GameObject::Create("Ticks")->AddComponent<TimerInvoker>();
    p->SearchText(FailedID::TooSoon);
    w.RunFrames(40, kFrame); // one second: twenty fade steps of 0.01
    // The tolerance is a little over one fade step, as the last step may fall on either side of
    // the frame that is checked.
    EXPECT_NEAR(p->alpha(), 0.8f, 0.011f);
    w.RunFrames(76, kFrame); // 2.9 seconds
    EXPECT_TRUE(frame->activeSelf());
    // 40 + 76 frames are 2.9 s, or 58 steps: 1 - 0.58 = 0.42. The frame is still up because it
    // hides at 3 s.
    EXPECT_NEAR(p->alpha(), 0.42f, 0.011f);
}

TEST_F(PresenterTest, NewMessageRestartsTheTimeAndTheOpacity) {
    FailedMessagesPresenter* p = MakeFailed(2);
    w.Step(kFrame);
    engine::GameObject::Create("Ticks")->AddComponent<TimerInvoker>();
    p->SearchText(FailedID::TooSoon);
    w.RunFrames(60, kFrame); // 1.5 s
    p->SearchText("Help.Ads", 3, ' ', engine::Color::white());
    EXPECT_EQ(p->alpha(), 1);
    w.RunFrames(20, kFrame); // 2.0 s: the first fade still runs beside the new one
    // Half a second is ten steps of 0.01. One fade would give 0.9, but two fades take off 0.2
    // together and leave 0.8.
    EXPECT_NEAR(p->alpha(), 0.8f, 0.011f);

    // Ticks at 2 and 3 count the new message's two seconds; the tick at 4 hides it.
    const float hidden = StepUntil([&] { return !frame->activeSelf(); }, 5);
    // Two seconds had passed before the wait began. Had the second message not restarted the
    // count, the frame would have gone at 3 s.
    EXPECT_NEAR(2.0f + hidden, 4.0f, 1.5f * kFrame);
}

} // namespace
