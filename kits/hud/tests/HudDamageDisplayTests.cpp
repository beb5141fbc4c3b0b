/*
 * Checks the damage display against real widgets in a headless world. The fixture authors a
 * complete display, and the tests drive it through Setup, the two bound events or the button's
 * click event, then read the widgets back. Overlay fade and shake need the world to advance; the
 * bar, number and death screen are checked straight after the call that changes them. Expected
 * values come from the display's own settings where possible, so most checks follow a change of
 * defaults.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/hud/HudDamageDisplay.h"

#include <gtest/gtest.h>

namespace kits::hud {
namespace {

using engine::GameObject;

// A display with every part authored: bar, number, overlay, death screen with its button, shake target.
class HudDamageDisplayTest : public ::testing::Test {
protected:
    HudDamageDisplayTest() {
        // Built switched off, so the display wakes with its parts in place.
        GameObject* root = GameObject::Create("Hud");
        root->SetActive(false);
        shakeTarget = root->AddComponent<engine::RectTransform>();
        // A rest position away from the origin, so a target reset to zero would not pass for one
        // that came back.
        shakeTarget->anchoredPosition = {5, 7};
        bar = GameObject::Create("HealthBar", root->transform())->AddComponent<engine::Slider>();
        number = GameObject::Create("HealthText", root->transform())->AddComponent<engine::Text>();
        overlay = GameObject::Create("RedOverlay", root->transform())->AddComponent<engine::Image>();
        // Starts the overlay visible, as a scene might leave it.
        overlay->color = engine::Color{1, 0, 0, 0.5f};
        deathScreen = GameObject::Create("DeathScreen", root->transform());
        deathScreen->SetActive(false);
        button = GameObject::Create("Respawn", deathScreen->transform())->AddComponent<engine::Button>();
        display = root->AddComponent<HudDamageDisplay>();
        display->_healthBar = bar;
        display->_healthText = number;
        display->_redOverlay = overlay;
        display->_deathScreen = deathScreen;
        display->_respawnButton = button;
        display->_shakeTarget = shakeTarget;
        // Waking happens here, when the button to listen to and the shake target to measure are
        // already assigned.
        root->SetActive(true);
        w.Step();
    }

    engine::testing::HeadlessWorld w;
    engine::RectTransform* shakeTarget = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* number = nullptr;
    engine::Image* overlay = nullptr;
    GameObject* deathScreen = nullptr;
    engine::Button* button = nullptr;
    HudDamageDisplay* display = nullptr;
    engine::Event<float> damage;
    engine::Event<> death;
};

TEST_F(HudDamageDisplayTest, SetupTakesTheCopyFillsTheBarAndClearsTheOverlay) {
    struct Case {
        float current, maximum;
        const char* text;
    };
    // The last case separates the copy from what is shown: health() keeps -10 while the bar and
    // the number stop at 0.
    for (const Case& c : {Case{100, 100, "100"}, Case{42, 100, "42"}, Case{30, 50, "30"}, Case{-10, 100, "0"}}) {
        SCOPED_TRACE(c.current);
        // Made visible again for each case, otherwise only the first would show that Setup clears
        // it.
        overlay->color.a = 0.5f;
        display->Setup(c.current, c.maximum);
        EXPECT_FLOAT_EQ(display->health(), c.current);
        EXPECT_FLOAT_EQ(display->maxHealth(), c.maximum);
        EXPECT_FLOAT_EQ(bar->maxValue, c.maximum);
        EXPECT_FLOAT_EQ(bar->value(), std::max(0.0f, c.current));
        EXPECT_EQ(overlay->color.a, 0.0f);
        EXPECT_EQ(number->text, c.text);
    }
}

TEST_F(HudDamageDisplayTest, HitsLowerTheCopyAndFlashAnOverlayThatFadesInGameTime) {
    display->Setup(100, 100);
    display->Bind(damage, death);
    display->Bind(damage, death); // a second bind adds nothing
    // Had the second bind subscribed again, this hit would count twice and leave 60 instead of 80.
    damage.Invoke(20);
    EXPECT_FLOAT_EQ(display->health(), 80);
    EXPECT_FLOAT_EQ(bar->value(), 80);
    EXPECT_EQ(number->text, "80");
    const float flash = display->overlayAlpha();
    // With the default of 0.02 per point, 20 points give 0.4.
    EXPECT_FLOAT_EQ(flash, 20 * display->_overlayPerDamage);
    // Uncapped, this hit would add 20 to the opacity; it has to stop at 0.7.
    damage.Invoke(1000); // capped
    EXPECT_FLOAT_EQ(display->overlayAlpha(), display->_maxOverlayAlpha);

    // Half a second at 0.6 per second takes off about 0.3, leaving the overlay partly visible.
    w.RunFor(0.5f);
    EXPECT_GT(display->overlayAlpha(), 0.0f);
    EXPECT_LT(display->overlayAlpha(), display->_maxOverlayAlpha);
    // This wait alone is the time for a full fade, about 1.17 seconds, and half a second has
    // already passed.
    w.RunFor(display->_maxOverlayAlpha / display->_fadePerSecond);
    EXPECT_EQ(display->overlayAlpha(), 0.0f);
}

TEST_F(HudDamageDisplayTest, AHitShakesTheTargetWhichComesBackToRest) {
    struct Case {
        bool shake;
        bool expectMoved;
    };
    // The order matters little because each round ends with the target at rest, which the next
    // round needs as its starting point.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.shake);
        display->_shake = c.shake;
        display->OnDamage(10);
        // A few frames in, the shake is still running and the target should be off its rest
        // position.
        w.RunFrames(3);
        const engine::Vector2 p = shakeTarget->anchoredPosition;
        EXPECT_EQ(p.x != 5 || p.y != 7, c.expectMoved);
        // The extra 0.1 second makes sure that the frame ending the shake has run.
        w.RunFor(display->_shakeSeconds + 0.1f);
        EXPECT_FALSE(display->shaking());
        EXPECT_FLOAT_EQ(shakeTarget->anchoredPosition.x, 5);
        EXPECT_FLOAT_EQ(shakeTarget->anchoredPosition.y, 7);
    }
}

TEST_F(HudDamageDisplayTest, DeathShowsTheDeathScreenAndItsRespawnButtonHidesIt) {
    display->Bind(damage, death);
    // The second round shows that the screen can come back after the button has hidden it, and
    // that the button still works.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        death.Invoke();
        EXPECT_TRUE(display->deathScreenShown());
        EXPECT_TRUE(deathScreen->activeSelf());
        button->onClick.Invoke();
        EXPECT_FALSE(deathScreen->activeSelf());
    }
}

TEST_F(HudDamageDisplayTest, ADestroyedDisplayNoLongerHearsTheHealth) {
    display->Bind(damage, death);
    // The events belong to the fixture and outlive the display. The step lets the destruction
    // finish before they are raised.
    engine::Destroy(display->gameObject());
    w.Step();
    damage.Invoke(10);
    death.Invoke();
    SUCCEED(); // reaching here without touching freed memory is the point (asan checks it)
}

} // namespace
} // namespace kits::hud
