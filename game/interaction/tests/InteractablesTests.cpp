/*
 * Drives the interactable components directly and checks their state, events and animations. Most
 * tests build an object inactive, set its fields, activate it and then call Interact or Change.
 * The table-driven ones rebuild their objects for each case and destroy them at the end of it.
 * ComplexInteractTest adds a group of three members behind a checkpoint, and the last test runs
 * real physics steps to let a body fall into a trigger.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/RunReset.h"
#include "game/interaction/ComplexInteract.h"
#include "game/interaction/DestTriggerZone.h"
#include "game/interaction/Door.h"
#include "game/interaction/HitActivate.h"
#include "game/interaction/IUniversalInteractable.h"
#include "game/interaction/SlideDoor.h"
#include "game/interaction/Universalinteractable.h"
#include "game/objectives/CheckPointUse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The sibling that a Universalinteractable finds when it wakes; the count shows whether a use
// reached it and a restore did not.
struct CountingAction : Component, IUniversalInteractable {
    int calls = 0;
    void Active() override { ++calls; }
};

class InteractablesTest : public ::testing::Test {
protected:
    InteractablesTest() {
        game::ResetForNewRun();
        clip.length = 1;
    }

    // An inactive object (fields are set before its components wake).
    static GameObject* Inactive(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    Animation* AnimationOn(GameObject* go) {
        auto* a = go->AddComponent<Animation>();
        a->clip = &clip;
        // Off, so that isPlaying() reports only a Play made by the component under test.
        a->playAutomatically = false;
        return a;
    }

    engine::testing::HeadlessWorld w;
    AnimationClip clip;
};

TEST_F(InteractablesTest, UniversalinteractableUseAndRestore) {
    const struct {
        const char* name;
        bool restore; // Change(state) instead of a use
        bool state;
        int actionCalls, events, checkpointUses;
        bool animationPlays, activated, active;
    } cases[] = {
        {"use", false, false, 1, 1, 1, true, true, true},
        {"restore on", true, true, 0, 1, 0, true, true, true},
        {"restore off", true, false, 0, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* checkPoint = GameObject::Create("Point")->AddComponent<CheckPointUse>();
        checkPoint->EnableCheckPoint();
        int uses = 0;
        // Counts switches to off only, which is how a completed checkpoint shows up here: on adds
        // 0, off adds 1.
        checkPoint->CheckPointStateSwitch.Add([&](bool on) { uses += on ? 0 : 1; });
        GameObject* go = Inactive("Switch");
        auto* item = go->AddComponent<Universalinteractable>();
        auto* action = go->AddComponent<CountingAction>();
        item->_checkPoint = true;
        item->_checkPointUse = checkPoint;
        item->_interactAnimation = AnimationOn(go);
        int events = 0, ends = 0;
        item->InteractObjects.AddListener([&] { ++events; });
        // A wrong sender adds 100 instead of 1, so it cannot pass for a correct single call.
        item->InteractEnd.Add([&](InteractableBehaviour* who) { ends += who == item ? 1 : 100; });
        // Waking is when the item searches its siblings and subscribes to the checkpoint, so both
        // have to be in place by now.
        go->SetActive(true);
        if (c.restore) item->Change(c.state);
        else item->Interact(false); // the value is ignored
        EXPECT_EQ(action->calls, c.actionCalls);
        EXPECT_EQ(events, c.events);
        // A restore must not raise InteractEnd, or listeners would take loading a save for a use
        // by the player.
        EXPECT_EQ(ends, c.restore ? 0 : 1);
        EXPECT_EQ(uses, c.checkpointUses);
        EXPECT_EQ(item->_interactAnimation->isPlaying(), c.animationPlays);
        EXPECT_EQ(item->IsActivated(), c.activated);
        EXPECT_EQ(item->IsActive(), c.active);
        // The listeners hold references to this pass's counters, so the objects are destroyed and
        // the world stepped before those go out of scope.
        Destroy(go);
        Destroy(checkPoint->gameObject());
        w.Step();
    }
}

TEST_F(InteractablesTest, UniversalinteractableWithoutAnythingStillCounts) {
    GameObject* go = Inactive("Bare");
    auto* item = go->AddComponent<Universalinteractable>();
    // Both switches are on with nothing behind them, so Interact has to pass over each null
    // reference and still set its two flags.
    item->_checkPoint = true;          // but no checkpoint
    item->_destinationPointOff = true; // but no marker
    go->SetActive(true);
    EXPECT_FALSE(item->IsActivated()); // available from creation without a checkpoint
    item->Interact(std::nullopt);
    EXPECT_TRUE(item->IsActivated());
    EXPECT_TRUE(item->IsActive());
}

TEST_F(InteractablesTest, DoorValuesAndAnimations) {
    // No value flips the door, while a value sets it outright. Opening plays the animations, even
    // with true on a door that is already open; ending up closed plays nothing.
    const struct {
        const char* name;
        bool startOpen;
        std::optional<bool> value;
        bool open, plays;
    } cases[] = {
        {"closed, no value", false, std::nullopt, true, true},
        {"open, no value", true, std::nullopt, false, false},
        {"closed, false", false, false, false, false},
        {"open, false", true, false, false, false},
        {"closed, true", false, true, true, true},
        {"open, true", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Inactive("Door");
        auto* door = go->AddComponent<Door>();
        Animation* own = AnimationOn(go);
        // On a child object, to check that the door plays the animations below it as well as its
        // own.
        Animation* leaf = AnimationOn(GameObject::Create("Leaf", go->transform()));
        go->SetActive(true);
        // Sets the starting state, which may itself start the animations. Both are stopped
        // afterwards so that isPlaying() reflects only the Interact below.
        door->Change(c.startOpen);
        own->Stop();
        leaf->Stop();
        door->Interact(c.value);
        EXPECT_EQ(door->IsActivated(), c.open);
        EXPECT_EQ(door->IsActive(), c.open);
        EXPECT_EQ(own->isPlaying(), c.plays);
        EXPECT_EQ(leaf->isPlaying(), c.plays);
        Destroy(go);
        w.Step();
    }
}

TEST_F(InteractablesTest, DoorRaisesNoInteractEnd) {
    GameObject* go = Inactive("Door");
    auto* door = go->AddComponent<Door>();
    go->SetActive(true);
    int ends = 0;
    door->InteractEnd.Add([&](InteractableBehaviour*) { ++ends; });
    door->Interact(std::nullopt);
    // Unlike Universalinteractable, a door does not report its use, so code waiting on InteractEnd
    // will not hear from one.
    EXPECT_EQ(ends, 0);
}

// Holds a ComplexInteract with three members, left inactive until Wake so that each test can
// decide whether it has a checkpoint.
class ComplexInteractTest : public InteractablesTest {
protected:
    ComplexInteractTest() {
        checkPoint = GameObject::Create("Point")->AddComponent<CheckPointUse>();
        // Starts disabled, so a test begins the count itself by enabling the checkpoint after
        // Wake.
        checkPoint->DisableCheckpoint();
        GameObject* go = Inactive("Complex");
        complex = go->AddComponent<ComplexInteract>();
        for (int i = 0; i < 3; ++i) {
            GameObject* m = Inactive("Member");
            auto* item = m->AddComponent<Universalinteractable>();
            // Keeps a member available after a use, which fits the tests that use the same one
            // more than once.
            item->_multiUse = true;
            m->SetActive(true);
            members.push_back(item);
            complex->_complexObjects.emplace_back(item);
        }
        // The first slot is deliberately empty: completion has to pass over it and still play the
        // animation in slot 1.
        complex->_interactAnimation = {Ref<Animation>(), Ref<Animation>(AnimationOn(go))};
        complex->InteractEndSingle.AddListener([this] { ++single; });
        complex->InteractEndAlways.AddListener([this] { ++always; });
        // Added after the DisableCheckpoint above, so that call is not counted as a completion.
        checkPoint->CheckPointStateSwitch.Add([this](bool on) { completions += on ? 0 : 1; });
    }
    void Wake(bool withCheckPoint) {
        // Has to precede the activation on the next line, because the component wakes there.
        if (withCheckPoint) complex->_checkPointUse = checkPoint;
        complex->gameObject()->SetActive(true);
    }

    CheckPointUse* checkPoint = nullptr;
    ComplexInteract* complex = nullptr;
    std::vector<Universalinteractable*> members;
    int single = 0, always = 0, completions = 0;
};

TEST_F(ComplexInteractTest, CompletesOnTheThirdDistinctMember) {
    Wake(true);
    checkPoint->EnableCheckPoint();
    EXPECT_EQ(complex->TargetCounter(), 3);
    members[0]->Interact(std::nullopt);
    members[0]->Interact(std::nullopt); // the same member again: not counted
    members[1]->Interact(std::nullopt);
    // Three uses but two distinct members, so the counter is 2 of 3 and nothing has been raised
    // yet.
    EXPECT_EQ(complex->CurrentCounter(), 2);
    EXPECT_FALSE(complex->IsActive());
    EXPECT_EQ(single, 0);
    members[2]->Interact(std::nullopt);
    EXPECT_TRUE(complex->IsActive());
    EXPECT_EQ(single, 1);
    EXPECT_EQ(always, 1);
    // Completing the group also completes its checkpoint, which switches off exactly once.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(complex->_interactAnimation[1]->isPlaying());
}

TEST_F(ComplexInteractTest, ReEnablingRestartsTheCount) {
    Wake(true);
    checkPoint->EnableCheckPoint();
    members[0]->Interact(std::nullopt);
    members[1]->Interact(std::nullopt);
    checkPoint->DisableCheckpoint();
    // Disabling drops the count from 2 to 0. Member 0 counts again after the re-enable, so the
    // record of who was used is cleared too, and all three members are needed once more.
    EXPECT_EQ(complex->CurrentCounter(), 0);
    checkPoint->EnableCheckPoint();
    members[2]->Interact(std::nullopt);
    members[0]->Interact(std::nullopt);
    EXPECT_EQ(complex->CurrentCounter(), 2);
    EXPECT_FALSE(complex->IsActive());
    members[1]->Interact(std::nullopt);
    EXPECT_TRUE(complex->IsActive());
}

TEST_F(ComplexInteractTest, WithoutACheckpointItNeverCompletes) {
    Wake(false);
    // All three members are used, which would complete the group if it had a checkpoint enabled.
    for (auto* m : members) m->Interact(std::nullopt);
    EXPECT_FALSE(complex->IsActive());
    EXPECT_EQ(single, 0);
}

TEST_F(ComplexInteractTest, RestoreRaisesOnlyTheAlwaysEvent) {
    Wake(true);
    complex->Change(true);
    EXPECT_TRUE(complex->IsActive());
    EXPECT_EQ(always, 1);
    EXPECT_EQ(single, 0);
    // The checkpoint is left alone, so loading a save does not complete it a second time.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(complex->_interactAnimation[1]->isPlaying());
    complex->Change(false);
    EXPECT_FALSE(complex->IsActive());
    // Still 1 from the restore to on: going back to off raises no event.
    EXPECT_EQ(always, 1);
}

TEST_F(InteractablesTest, HitActivateReactsToItsFirstHitOnly) {
    auto* panel = GameObject::Create("Panel")->AddComponent<HitActivate>();
    int hits = 0;
    panel->HitEvent.AddListener([&] { ++hits; });
    // Hits go in through the receiver interface, so the test does not depend on how HitActivate
    // itself exposes Hit.
    BulletHitReceiver* receiver = panel;
    EXPECT_FALSE(panel->IsAlive());
    receiver->Hit();
    receiver->Hit();
    EXPECT_EQ(hits, 1);
    // IsAlive() is false before the first hit and true after it, so here it means "has been hit".
    EXPECT_TRUE(panel->IsAlive());
}

TEST_F(InteractablesTest, SlideDoorLeafAndOpenState) {
    AnimatorController controller;
    // RL starts at 7, a number the door does not write. The case with neither flag can then be
    // told apart from the right leaf, which writes 0.
    controller.parameters = {{"RL", AnimatorControllerParameterType::Int, 0, 7, false},
                             {"Open", AnimatorControllerParameterType::Bool, 0, 0, false}};
    AnimatorState idle;
    idle.name = "Idle";
    controller.layers = {AnimatorControllerLayer{"Base", 1, "", {idle}}};
    std::string error;
    // Run before any Animator is given the controller; the test stops here with the error text if
    // it is refused.
    ASSERT_TRUE(controller.OnLoaded(error)) << error;
    const struct {
        bool right, left;
        int rl;
    } cases[] = {{false, false, 7}, {true, false, 0}, {false, true, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + std::to_string(c.left));
        GameObject* go = Inactive("Slide");
        auto* animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = &controller;
        auto* door = go->AddComponent<SlideDoor>();
        door->_rightDoor = c.right;
        door->_leftDoor = c.left;
        go->SetActive(true);
        EXPECT_EQ(animator->GetInteger("RL"), c.rl);
        door->DoorOpen();
        EXPECT_TRUE(animator->GetBool("Open"));
        door->DoorClose();
        EXPECT_FALSE(animator->GetBool("Open"));
        // The controller is shared by all cases, but each gets a new Animator, so parameter values
        // do not leak from one to the next.
        Destroy(go);
        w.Step();
    }
}

TEST_F(InteractablesTest, DestTriggerZoneSwitchesOffWhatEntersIt) {
    engine::PhysicsWorld physics{w.world()};
    GameObject* zone = GameObject::Create("Zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {4, 1, 4};
    zone->AddComponent<DestTriggerZone>();
    GameObject* debris = GameObject::Create("Debris");
    // The zone's box reaches up to y = 0.5 and the debris's lower face starts at 3 - 0.15 = 2.85,
    // leaving 2.35 to fall. At ordinary gravity of 9.81 that takes about 0.7 s, well within the 2
    // s run below.
    debris->transform()->SetPosition({0, 3, 0});
    debris->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    debris->AddComponent<Rigidbody>();
    w.RunFor(2, engine::Time::fixedDeltaTime());
    // The debris is deactivated, not destroyed, so it can still be read here.
    EXPECT_FALSE(debris->activeSelf());
    EXPECT_TRUE(zone->activeSelf());
}

} // namespace
