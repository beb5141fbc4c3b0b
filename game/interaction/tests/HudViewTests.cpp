/*
 * Checks the HUD's view switching and its interact button. HudViewTest wires a changer to named
 * panels, a player camera and a drone camera, then requests views and reads which panels are
 * active and which camera the overlay and marker hold. GameCanvasTest hands recorded actions to
 * InteractBtnControl, presses the button and compares the label, the visibility and the recorded
 * calls. Both fixtures reset the run first, then build the HUD inactive, assign its references and
 * only then activate it.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/interaction/GameModeUIChanger.h"
#include "game/interaction/Note.h"
#include "game/interaction/TextPanel.h"
#include "game/player/Character.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/LocalizationManager.h"
#include "kits/hud/NavigationMarker.h"
#include "kits/hud/NavigationOverlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using View = GameModeUIChanger::UIViewType;
using States = GameCanvas::InteractBtnStates;

namespace {

// Supplies the changer with a camera through DroneCameraSource, which is all these tests need from
// a drone selector.
struct DroneSelector : Component, DroneCameraSource {
    Ref<Camera> camera;
    Camera* DroneCamera() const override { return camera.get(); }
};

class HudViewTest : public ::testing::Test {
protected:
    HudViewTest() {
        game::ResetForNewRun();
        clip.length = 1;
        GameObject* hud = GameObject::Create("Hud");
        // Stays inactive until the constructor's last line, so the changer and overlay wake with
        // their panels, character and cameras already assigned.
        hud->SetActive(false);
        changer = hud->AddComponent<GameModeUIChanger>();
        overlay = hud->AddComponent<kits::hud::NavigationOverlay>();
        // The order of these calls fixes the order of names in Shown(): Indicators comes before
        // Text, Task and Health whichever view is tested.
        auto panel = [&](const char* name) {
            GameObject* go = GameObject::Create(name, hud->transform());
            panels.push_back(go);
            return go;
        };
        changer->_soldierUI = panel("Soldier");
        changer->_droneUI = panel("Drone");
        changer->_codePanelUI = panel("Code");
        changer->_lockPickUI = panel("LockPick");
        changer->_indicatorPanel = panel("Indicators");
        // Kept in a local because the changer refers to the TextPanel component added below, not
        // to the panel object.
        GameObject* text = panel("Text");
        changer->_taskPanel = panel("Task");
        changer->_healthBar = panel("Health");
        textPanel = text->AddComponent<TextPanel>();
        textPanel->_title = GameObject::Create("Title", text->transform())->AddComponent<Text>();
        textPanel->_text = GameObject::Create("Body", text->transform())->AddComponent<Text>();
        auto* appear = text->AddComponent<Animation>();
        appear->clip = &clip;
        // Off, so that isPlaying() after a note opens shows that the panel was really played, not
        // merely activated.
        appear->playAutomatically = false;
        textPanel->_appearAnimation = appear;
        changer->_textPanel = textPanel;

        GameObject* player = GameObject::Create("Player");
        character = player->AddComponent<Character>();
        // Sits on a child object of its own, so the view can be switched off without the player;
        // WorldCameraOn() reads that object's flag.
        worldCamera = GameObject::Create("DepthCamera", player->transform())->AddComponent<Camera>();
        character->cameraDepth = worldCamera;
        changer->_character = character;
        auto* drone = GameObject::Create("DroneSelector")->AddComponent<DroneSelector>();
        drone->camera = GameObject::Create("DroneCam")->AddComponent<Camera>();
        droneCamera = drone->camera.get();
        changer->_droneTargetSelector = drone;
        marker = GameObject::Create("Marker")->AddComponent<kits::hud::NavigationMarker>();
        hud->SetActive(true);
    }

    // The names of the panels shown, in the order of `panels`.
    std::string Shown() const {
        std::string out;
        // Looks at each panel's own flag, not at its parents, and joins the names with single
        // spaces; no active panel gives an empty string.
        for (GameObject* p : panels)
            if (p->activeSelf()) out += (out.empty() ? "" : " ") + p->name();
        return out;
    }
    bool WorldCameraOn() const { return worldCamera->gameObject()->activeSelf(); }

    engine::testing::HeadlessWorld w;
    AnimationClip clip;
    GameModeUIChanger* changer = nullptr;
    kits::hud::NavigationOverlay* overlay = nullptr;
    kits::hud::NavigationMarker* marker = nullptr;
    TextPanel* textPanel = nullptr;
    Character* character = nullptr;
    Camera* worldCamera = nullptr;
    Camera* droneCamera = nullptr;
    std::vector<GameObject*> panels;
};

TEST_F(HudViewTest, EachViewShowsItsPanelsAndCameraRule) {
    const struct {
        View view;
        const char* shown;
        bool worldCamera;
    } cases[] = {
        {View::vehicle, "", true},
        {View::codePanel, "Code", true},
        {View::readText, "Text", true},
        {View::lockpick, "LockPick", false},
        {View::spectator, "", false},
        {View::soldier, "Soldier Indicators Task Health", true},
        {View::drone, "Drone Indicators Task", false},
        {static_cast<View>(42), "", true}, // an unknown value hides everything and stops there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        // Each case starts from the soldier view, where four panels and the world camera are on,
        // so a view that forgets to hide something fails. For the soldier case itself the second
        // call is a repeat and must leave everything as it was.
        changer->ChangeState(View::soldier);
        changer->ChangeState(c.view);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(WorldCameraOn(), c.worldCamera);
    }
}

TEST_F(HudViewTest, TheOverlayFollowsTheViewsCameraAndIgnoresRepeats) {
    EXPECT_EQ(kits::hud::NavigationOverlay::Instance(), overlay);
    changer->ChangeState(View::soldier);
    EXPECT_EQ(overlay->PlayerCamera(), worldCamera);
    EXPECT_EQ(marker->camera.get(), worldCamera);
    // Taken after the first soldier view. The repeat that follows must not raise it, while the
    // switches to drone and back add one each, which gives the refreshes + 2 expected below.
    const int refreshes = overlay->RefreshCount();
    changer->ChangeState(View::soldier);
    EXPECT_EQ(overlay->RefreshCount(), refreshes);
    changer->ChangeState(View::drone);
    EXPECT_EQ(marker->camera.get(), droneCamera);
    changer->ChangeState(View::soldier);
    EXPECT_EQ(overlay->PlayerCamera(), worldCamera);
    EXPECT_EQ(marker->camera.get(), worldCamera);
    EXPECT_EQ(overlay->RefreshCount(), refreshes + 2);
    // A null camera is ignored and the overlay keeps the one it had.
    overlay->SetPlayerCamera(nullptr);
    EXPECT_EQ(overlay->PlayerCamera(), worldCamera);
}

TEST_F(HudViewTest, ANoteOpensTheReadingPanelAndCloseReturnsToTheSoldierHud) {
    GameObject* go = GameObject::Create("Note");
    auto* note = go->AddComponent<Note>();
    note->_title = "Note.Test.Title";
    note->_text = "Note.Test.Text";
    // Called directly, without an interactable beside the note, since Active() depends only on the
    // changer's instance and its panel.
    note->Active();
    EXPECT_EQ(changer->State(), View::readText);
    EXPECT_EQ(Shown(), "Text");
    // Compared with GetText's own answer, so the check does not depend on what the tables hold for
    // these keys.
    EXPECT_EQ(textPanel->_title->text, LocalizationManager::GetText("Note.Test.Title"));
    EXPECT_EQ(textPanel->_text->text, LocalizationManager::GetText("Note.Test.Text"));
    EXPECT_TRUE(textPanel->_appearAnimation->isPlaying());
    textPanel->Close();
    EXPECT_EQ(changer->State(), View::soldier);
    EXPECT_EQ(Shown(), "Soldier Indicators Task Health");
}

TEST_F(HudViewTest, TheFirstChangerKeepsTheInstance) {
    // Created active, so it wakes at once, while the fixture's changer already holds the instance.
    // The later one must not take it over.
    auto* second = GameObject::Create("Hud2")->AddComponent<GameModeUIChanger>();
    EXPECT_EQ(GameModeUIChanger::Instance(), changer);
    EXPECT_NE(second, changer);
}

// Builds a canvas with a button, a label inside it and a reward marker. The recorded actions write
// to calls, which a test must clear itself if it runs several cases.
class GameCanvasTest : public ::testing::Test {
protected:
    GameCanvasTest() {
        game::ResetForNewRun();
        GameObject* hud = GameObject::Create("Hud");
        hud->SetActive(false);
        canvas = hud->AddComponent<GameCanvas>();
        GameObject* button = GameObject::Create("Btn", hud->transform());
        canvas->_interactBtn = button->AddComponent<Button>();
        label = GameObject::Create("Label", button->transform())->AddComponent<Text>();
        canvas->_rewardInteract = GameObject::Create("Reward", hud->transform());
        // The tests expect these same texts on the label, so they rely on the keys coming through
        // unchanged.
        canvas->_openKey = "Key.Open";
        canvas->_useKey = "Key.Use";
        canvas->_crashKey = "Key.Crash";
        hud->SetActive(true);
    }
    // Makes an action that logs its name, then "=value" if it was passed a value, then " shown" if
    // the button was still visible while it ran. A bare "last" therefore proves both that no value
    // was given and that the button had been hidden before the call.
    GameCanvas::Action Record(const char* name) {
        return [this, name](std::optional<bool> v) {
            calls.push_back(std::string(name) + (v ? "=value" : "") + (canvas->ButtonShown() ? " shown" : ""));
        };
    }

    engine::testing::HeadlessWorld w;
    GameCanvas* canvas = nullptr;
    Text* label = nullptr;
    std::vector<std::string> calls;
};

TEST_F(GameCanvasTest, StartsHidden) {
    // Checked without any earlier call to the canvas, so waking alone must leave the button and
    // the marker hidden.
    EXPECT_FALSE(canvas->ButtonShown());
    EXPECT_FALSE(canvas->RewardMarkerShown());
    EXPECT_EQ(GameCanvas::Instance(), canvas);
}

TEST_F(GameCanvasTest, RewardMarkerStaysUntilOffOrAPress) {
    const struct {
        const char* name;
        bool pressEnds; // a press instead of off
    } cases[] = {{"off", false}, {"press", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one canvas and one list, so the entry left by an earlier press must not
        // carry over.
        calls.clear();
        canvas->InteractBtnControl(States::rewardBox, Record("a"));
        EXPECT_TRUE(canvas->ButtonShown());
        EXPECT_TRUE(canvas->RewardMarkerShown());
        EXPECT_EQ(label->text, "Key.Open");
        // Moving on to another state replaces the label and the action but leaves the reward
        // marker on, even though use is not a reward state.
        canvas->InteractBtnControl(States::use, Record("b"));
        EXPECT_EQ(label->text, "Key.Use");
        EXPECT_TRUE(canvas->RewardMarkerShown());
        // Goes through the button's own event instead of Press(), which also checks that the
        // canvas listens to it.
        if (c.pressEnds) canvas->_interactBtn->onClick.Invoke();
        else canvas->InteractBtnControl(States::off, nullptr);
        EXPECT_FALSE(canvas->ButtonShown());
        EXPECT_FALSE(canvas->RewardMarkerShown());
        // Record("b") replaced Record("a"), so a press logs only "b", while switching off runs
        // neither.
        EXPECT_EQ(calls, c.pressEnds ? std::vector<std::string>{"b"} : std::vector<std::string>{});
    }
}

TEST_F(GameCanvasTest, APressRunsTheLastActionOnceWithNoValueAfterHiding) {
    canvas->InteractBtnControl(States::open, Record("first"));
    // Replaces the stored action without running it, so "first" must not turn up in calls.
    canvas->InteractBtnControl(States::crash, Record("last"));
    EXPECT_EQ(label->text, "Key.Crash");
    canvas->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
    canvas->InteractBtnControl(States::off, nullptr);
    // The count stays at 1: after the earlier press and the switch to off, there is no action left
    // to run.
    canvas->Press(); // nothing stored
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameCanvasTest, AValueOutsideTheStatesOnlyReplacesTheAction) {
    canvas->InteractBtnControl(States::open, Record("open"));
    // 99 matches no state, so the label and State() stay at open, yet the action is stored all the
    // same and the next press runs "stray".
    canvas->InteractBtnControl(static_cast<States>(99), Record("stray"));
    EXPECT_EQ(label->text, "Key.Open");
    EXPECT_EQ(canvas->State(), States::open);
    canvas->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"stray"}));
}

TEST_F(GameCanvasTest, TheDesktopLabelNamesTheKey) {
    // Once set, the hint is appended in brackets to whichever label is chosen, so it has to follow
    // the change from open to use.
    canvas->_keyHint = "F";
    canvas->InteractBtnControl(States::open, Record("a"));
    EXPECT_EQ(label->text, "Key.Open [F]");
    canvas->InteractBtnControl(States::use, Record("a"));
    EXPECT_EQ(label->text, "Key.Use [F]");
}

} // namespace
