/*
 * Checks what the HUD button offers while the player looks at an object, and what a press does to
 * that object. The tests fill an inactive box with interactables, activate it and run frames, so
 * the interactor's next look can update the canvas whose state, label and visibility are then
 * read. They cover the reach, the choice between two interactables on one object, hits on plain
 * objects and a checkpoint's say over what is offered.
 */
#include "engine/core/GameObject.h"
#include "game/interaction/Door.h"
#include "game/interaction/IUniversalInteractable.h"
#include "game/interaction/Universalinteractable.h"
#include "game/interaction/tests/InteractionTestScene.h"
#include "game/objectives/CheckPointUse.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;
using namespace game;
using States = GameCanvas::InteractBtnStates;

namespace {

// The object-specific action of a generic interactable, counting its calls.
struct CountingAction : Component, IUniversalInteractable {
    int calls = 0;
    void Active() override { ++calls; }
};

// Records each value Interact receives.
struct RecordingInteractable : InteractableBehaviour {
    // Optional, so that the empty value a button press sends can be told from an explicit false.
    std::vector<std::optional<bool>> values;
    void Interact(std::optional<bool> state) override { values.push_back(state); }
    // Marks it as used without going through Interact, so values still shows whether a press
    // reached it.
    void Use() { _isActivated = true; }
};

class InteractorTest : public ::testing::Test, protected game::testing::InteractionScene {};

TEST_F(InteractorTest, TheRayReachesTwoMetres) {
    const struct {
        float distance;
        bool shown;
    } cases[] = {{2.5f, false}, {1.9f, true}, {0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        GameObject* go = Box(c.distance);
        go->AddComponent<Door>()->_interactType = States::open;
        go->SetActive(true);
        Frames();
        EXPECT_EQ(canvas->ButtonShown(), c.shown);
        EXPECT_EQ(canvas->State(), c.shown ? States::open : States::off);
        if (c.shown) {
            EXPECT_EQ(label->text, "Interact.Open");
        }
        // With nothing left to hit the button must hide, which also gives the next distance a
        // hidden button to start from.
        Destroy(go);
        Frames();
        EXPECT_FALSE(canvas->ButtonShown());
    }
}

TEST_F(InteractorTest, FirstInteractableNotActivatedWinsAndGetsTheButtonsPress) {
    GameObject* go = Box(1.5f);
    auto* first = go->AddComponent<RecordingInteractable>();
    first->_interactType = States::use;
    auto* second = go->AddComponent<RecordingInteractable>();
    second->_interactType = States::take;
    go->SetActive(true);
    Frames();
    EXPECT_EQ(canvas->State(), States::use);
    // Once activated, the first is passed over at the next look and the second takes its place.
    first->Use();
    Frames();
    EXPECT_EQ(canvas->State(), States::take);
    EXPECT_EQ(label->text, "Interact.Take");
    canvas->_interactBtn->onClick.Invoke();
    EXPECT_FALSE(canvas->ButtonShown()); // hidden before the action runs, until the next look
    // The press went to the interactable offered at that moment: the first received nothing, the
    // second one call without a state.
    EXPECT_TRUE(first->values.empty());
    EXPECT_EQ(second->values, (std::vector<std::optional<bool>>{std::nullopt}));
    EXPECT_EQ(interactor->Offered(), second);
}

TEST_F(InteractorTest, AnObjectWithoutInteractablesKeepsTheButtonAsItWas) {
    GameObject* door = Box(1.5f, "Door");
    door->AddComponent<Door>()->_interactType = States::open;
    door->SetActive(true);
    Frames();
    ASSERT_EQ(canvas->State(), States::open);
    // The wall's face at 1.0 is in front of the door's at 1.5, so the ray ends on an object
    // without interactables. Such a hit leaves the door's offer standing, while the empty view
    // after both are destroyed clears the button and its action.
    GameObject* wall = Box(1.0f, "Wall");
    wall->SetActive(true);
    Frames();
    EXPECT_TRUE(canvas->ButtonShown());
    EXPECT_EQ(canvas->State(), States::open);
    Destroy(wall);
    Destroy(door);
    Frames();
    EXPECT_FALSE(canvas->ButtonShown());
    EXPECT_FALSE(canvas->HasAction());
}

TEST_F(InteractorTest, ADoorOpenedFromTheButtonIsNoLongerOffered) {
    GameObject* go = Box(1.9f);
    auto* door = go->AddComponent<Door>();
    door->_interactType = States::open;
    go->SetActive(true);
    Frames();
    // Opening sets the door's activated flag, so the next look offers nothing although the box is
    // still within reach.
    canvas->Press();
    EXPECT_TRUE(door->IsActivated());
    Frames();
    EXPECT_FALSE(canvas->ButtonShown());
    EXPECT_EQ(canvas->State(), States::off);
}

TEST_F(InteractorTest, SingleAndMultiUseAgainstTheirCheckpoint) {
    const struct {
        const char* name;
        bool multiUse;
        bool completesCheckpoint;
        bool offeredAfterFirstUse;
    } cases[] = {
        {"single use", false, false, false},
        {"single use completing", false, true, false},
        {"multi use", true, false, true},
        {"multi use completing", true, true, false}, // the completion makes it unavailable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* checkPoint = GameObject::Create("Point")->AddComponent<CheckPointUse>();
        GameObject* go = Box(1.5f);
        auto* item = go->AddComponent<Universalinteractable>();
        auto* action = go->AddComponent<CountingAction>();
        item->_checkPointUse = checkPoint;
        item->_checkPoint = c.completesCheckpoint;
        item->_multiUse = c.multiUse;
        go->SetActive(true);
        checkPoint->DisableCheckpoint(); // the level start closes every checkpoint
        Frames();
        EXPECT_FALSE(canvas->ButtonShown()) << "offered before its checkpoint is enabled";
        // _activationDelay is left at 0, so the checkpoint opens inside this call and no timer is
        // needed.
        checkPoint->EnableCheckPoint();
        Frames();
        ASSERT_TRUE(canvas->ButtonShown());
        EXPECT_EQ(label->text, "Interact.Use");
        canvas->Press();
        EXPECT_EQ(action->calls, 1);
        Frames();
        EXPECT_EQ(canvas->ButtonShown(), c.offeredAfterFirstUse);
        // Opening made IsActivated false, so it is true here only if the press used the
        // checkpoint.
        EXPECT_EQ(checkPoint->IsActivated(), c.completesCheckpoint);
        if (c.offeredAfterFirstUse) {
            canvas->Press();
            EXPECT_EQ(action->calls, 2);
            // This use closes the checkpoint again, which withdraws even a multi-use item.
            checkPoint->Use(); // completed by something else
            Frames();
            EXPECT_FALSE(canvas->ButtonShown());
        }
        Destroy(go);
        // The checkpoint sits on an object of its own, so destroying the box does not remove it.
        Destroy(checkPoint->gameObject());
        Frames();
    }
}

} // namespace
