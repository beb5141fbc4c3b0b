/*
 * Builds a touch HUD beside a character and checks that the two connect without being wired by
 * hand. The HUD must exist before Begin, because the character looks for the fire button and pads
 * itself while the link hands over the reload button. Input then goes in at the widgets and is
 * read back from the character. A second test checks which of two HUDs is shown for the run's
 * input mode.
 */
#include "engine/ui/Button.h"
#include "game/player/TouchHudLink.h"
#include "game/player/testing/CharacterFixture.h"
#include "game/ui/FireButton.h"
#include "game/ui/TouchLookPad.h"
#include "game/ui/TouchOrDesktopHud.h"
#include "game/ui/TouchScreenHandling.h"

namespace game::test {
namespace {

// The touch HUD as a template copy makes it: nothing points at the character, which finds the
// widgets itself while the HUD's link hands it the buttons.
class TouchHudTest : public CharacterTest {
protected:
    TouchHudTest() {
        engine::GameObject* hud = engine::GameObject::Create("TouchHud");
        fire = engine::GameObject::Create("Fire", hud->transform())->AddComponent<FireButton>();
        pad = engine::GameObject::Create("Pad", hud->transform())->AddComponent<TouchScreenHandling>();
        look = engine::GameObject::Create("Look", hud->transform())->AddComponent<TouchLookPad>();
        link = hud->AddComponent<TouchHudLink>();
        // The button goes straight into the link's slot, since the link, not the character, knows
        // about it.
        reload = MakeButton(hud, "Reload", link->reloadButton);
    }
    static engine::Button* MakeButton(engine::GameObject* hud, const char* name, engine::Ref<engine::Button>& slot) {
        auto* b = engine::GameObject::Create(name, hud->transform())->AddComponent<engine::Button>();
        slot = b;
        return b;
    }

    FireButton* fire = nullptr;
    TouchScreenHandling* pad = nullptr;
    TouchLookPad* look = nullptr;
    TouchHudLink* link = nullptr;
    engine::Button* reload = nullptr;
};

TEST_F(TouchHudTest, CharacterFindsTheWidgetsAndTheLinkHandsItTheButtons) {
    Begin({WeaponSetup{.magazine = 30, .rate = 600, .automatic = true}, WeaponSetup{}});
    EXPECT_EQ(character->touchFireButton.get(), fire);
    EXPECT_EQ(character->touchMovePad.get(), pad);
    EXPECT_EQ(character->touchLookPad.get(), look);
    EXPECT_EQ(link->character.get(), character);

    // Sent through the pad's own event, so the character must have subscribed to it.
    pad->OnMove.Invoke({0, 1});
    EXPECT_EQ(character->GetInputMovement().y, 1) << "the pad's stick reaches the character";

    fire->OnPointerDown();
    Frames(16);
    fire->OnPointerUp();
    Frames(2);
    EXPECT_LT(Ammo(), 30) << "holding the fire button fires";
    const int fired = Ammo();

    // Comes after the burst, so the magazine is no longer full when the reload is asked for.
    reload->onClick.Invoke();
    EXPECT_TRUE(character->IsReloading()) << "with " << fired << " cartridges left";
}

TEST_F(TouchHudTest, OnlyTheHudMadeForTheRunIsShownAndTouchRunsFreeTheCursor) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch run" : "desktop run");
        // Has to precede the activation below: the choice is made there, and it is checked without
        // a step.
        input.SetTouchMode(touch);
        engine::GameObject* touchHud = engine::GameObject::Create("TouchHudCopy");
        engine::GameObject* desktopHud = engine::GameObject::Create("DesktopHudCopy");
        engine::GameObject* root = engine::GameObject::Create("Hud");
        root->SetActive(false);
        auto* chooser = root->AddComponent<TouchOrDesktopHud>();
        chooser->touchHud = touchHud;
        chooser->desktopHud = desktopHud;
        root->SetActive(true);
        EXPECT_EQ(touchHud->activeSelf(), touch);
        EXPECT_EQ(desktopHud->activeSelf(), !touch);
    }
    // The loop ends with the desktop run, so touch mode is switched on again before the character
    // starts.
    input.SetTouchMode(true);
    Begin();
    EXPECT_FALSE(character->lockCursorWhilePlaying);
}

} // namespace
} // namespace game::test
