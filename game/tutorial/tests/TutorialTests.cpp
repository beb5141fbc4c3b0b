/*
 * Tests the tutorial's step sequence, its control hints, the reward box and the grenade step in
 * headless worlds. Tutorial steps, the checkpoint, payments and the save request write into one
 * shared journal, so a single comparison proves both what happened and in which order; the
 * tutorial fixture clears it before each test. That fixture also starts from a profile with the
 * tutorial still to be done. Several objects stay inactive until their fields are set, so that
 * their components wake fully wired.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/objectives/CheckPointUse.h"
#include "game/objectives/ControlPointService.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/GrenadeScript.h"
#include "game/player/Player.h"
#include "game/rewards/Rewarded.h"
#include "game/services/TimerInvoker.h"
#include "game/shop/ShopElement.h"
#include "game/tutorial/EndAnimation.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialGoal.h"
#include "game/tutorial/TutorialHint.h"
#include "game/ui/LocalizationText.h"
#include "kits/analytics/Analytics.h"
#include "kits/rig/Target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using kits::analytics::Analytics;

namespace {

// What happened, in order, across the box, its checkpoint, the payment and the save request.
std::vector<std::string> journal;

// Takes the control point service slot, so that a used checkpoint ends up in the journal.
struct UseRecorder : ControlPointService {
    void Awake() override { ClaimService(); }
    void SetControlPoint(Transform*, std::string_view, const AudioClip*) override { journal.push_back("checkpoint"); }
};

// A catalogue element that notes what it was given.
struct CountedElement : ShopElement {
    std::string label;
    void Add(int count) const override { journal.push_back(label + "+" + std::to_string(count)); }
};

std::vector<std::string> TutorialEvents() {
    std::vector<std::string> names;
    // rfind with position 0 matches only at the start, so this is a prefix test; other events
    // recorded in the run are left out.
    for (const auto& e : Analytics::Recorded())
        if (e.name.rfind("TutorialPartArmory", 0) == 0) names.push_back(e.name);
    return names;
}

class TutorialTest : public ::testing::Test {
protected:
    // The run state, the journal and the recorded events outlive a single test, so they are
    // cleared before this test creates its own game objects.
    TutorialTest() {
        game::ResetForNewRun();
        journal.clear();
        Analytics::ClearRecorded();
        GameObject::Create("Services")->AddComponent<TimerInvoker>();
        player = GameObject::Create("Profile")->AddComponent<Player>();
        player->Init(); // no profile file: a first start, the tutorial to be done
    }
    ~TutorialTest() override { game::ResetForNewRun(); }

    // A tutorial of `controls.size()` steps; a true entry gives that step a control button.
    Tutorial* MakeTutorial(const std::vector<bool>& controls) {
        // Buttons are appended to the fixture's list, so a test that calls this twice must clear
        // buttons first to keep index i for step i.
        GameObject* go = GameObject::Create("Tutorial");
        // Inactive until each step has its control and listener; the first step begins by itself
        // once the tutorial runs, and would otherwise find nothing wired.
        go->SetActive(false);
        auto* tutorial = go->AddComponent<Tutorial>();
        tutorial->TutorailStepsList.resize(controls.size());
        for (size_t i = 0; i < controls.size(); ++i) {
            Tutorial::Step& step = tutorial->TutorailStepsList[i];
            if (controls[i]) {
                buttons.push_back(GameObject::Create("Next" + std::to_string(i))->AddComponent<Button>());
                step.NextStepControl = buttons.back();
            } else {
                buttons.push_back(nullptr);
            }
            // i is captured by value, since the listener runs after the loop has ended.
            step.StepActions.AddListener([i] { journal.push_back("step" + std::to_string(i)); });
        }
        go->SetActive(true);
        return tutorial;
    }

    engine::testing::HeadlessWorld w;
    Player* player = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(TutorialTest, BeginsTheFirstStepOnlyWhileTheTutorialIsToBeDone) {
    const struct {
        const char* name;
        bool active;
        size_t steps;
        int32_t expectedStep;
        std::vector<std::string> events;
    } cases[] = {
        {"active, three steps", true, 3, 0, {"TutorialPartArmory0"}},
        {"active, no steps", true, 0, -1, {}},
        {"finished tutorial", false, 3, -1, {}}, // last: the profile stays finished
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        buttons.clear();
        Analytics::ClearRecorded();
        if (!c.active) player->TutorialEnded();
        ASSERT_EQ(player->IsActiveTutorial(), c.active);
        Tutorial* tutorial = MakeTutorial(std::vector<bool>(c.steps, true));
        w.Step();
        EXPECT_EQ(tutorial->CurrentStep(), c.expectedStep);
        EXPECT_EQ(TutorialEvents(), c.events);
        EXPECT_EQ(journal.empty(), c.expectedStep < 0) << "no step shows when none begins";
        // A tutorial without steps has no buttons, so only the finished case gets to press one.
        if (c.expectedStep < 0 && !buttons.empty()) {
            buttons[0]->onClick.Invoke(); // no handler was ever added
            EXPECT_EQ(tutorial->CurrentStep(), -1);
        }
        Destroy(tutorial->gameObject());
        w.Step();
    }
}

TEST_F(TutorialTest, StepsAdvanceOnlyThroughTheCurrentStepsControl) {
    Tutorial* tutorial = MakeTutorial({true, true, true});
    w.Step();
    const struct {
        int press;
        int32_t stepAfter;
        std::vector<std::string> events;
    } presses[] = {
        {1, 0, {"TutorialPartArmory0"}},                                               // not yet its turn
        {0, 1, {"TutorialPartArmory0", "TutorialPartArmory1"}},                        // step 0's control
        {0, 1, {"TutorialPartArmory0", "TutorialPartArmory1"}},                        // its handler was removed
        {1, 2, {"TutorialPartArmory0", "TutorialPartArmory1", "TutorialPartArmory2"}}, // step 1's control
        {2, 2, {"TutorialPartArmory0", "TutorialPartArmory1", "TutorialPartArmory2"}}, // the last: no next step
        {0, 2, {"TutorialPartArmory0", "TutorialPartArmory1", "TutorialPartArmory2"}},
    };
    // The presses share one tutorial, so each row starts from the step the last one left: of six
    // presses only the second and fourth advance, 0 to 1 and 1 to 2.
    for (const auto& p : presses) {
        SCOPED_TRACE("press " + std::to_string(p.press) + " at step " + std::to_string(tutorial->CurrentStep()));
        buttons[static_cast<size_t>(p.press)]->onClick.Invoke();
        EXPECT_EQ(tutorial->CurrentStep(), p.stepAfter);
        EXPECT_EQ(TutorialEvents(), p.events);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"step0", "step1", "step2"}));
}

TEST_F(TutorialTest, AStepWithoutControlWaitsForItsWiring) {
    Tutorial* tutorial = MakeTutorial({false, true});
    w.RunFrames(30);
    EXPECT_EQ(tutorial->CurrentStep(), 0) << "the tutorial does nothing by itself";
    tutorial->NextStep(); // what the step's wired actions call
    EXPECT_EQ(tutorial->CurrentStep(), 1);
    // Already at the last step, index 1 of two: the call neither moves on nor records another
    // event.
    tutorial->NextStep();
    EXPECT_EQ(tutorial->CurrentStep(), 1);
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"TutorialPartArmory0", "TutorialPartArmory1"}));
}

TEST_F(TutorialTest, SharedControlAdvancesOneStepAPress) {
    Tutorial* tutorial = MakeTutorial({true, false, false});
    tutorial->TutorailStepsList[1].NextStepControl = buttons[0];
    tutorial->TutorailStepsList[2].NextStepControl = buttons[0];
    w.Step();
    // All three steps use one button. Were the next step's handler to run within the same Invoke,
    // the first press would reach 2 instead of 1; the third press finds no step after 2.
    for (int32_t expected : {1, 2, 2}) {
        buttons[0]->onClick.Invoke();
        EXPECT_EQ(tutorial->CurrentStep(), expected);
    }
}

TEST_F(TutorialTest, EndingClearsTheProfilesFlagAndSavesIt) {
    Tutorial* tutorial = MakeTutorial({true});
    w.Step();
    EXPECT_FALSE(SaveSystem<PlayerInventory>::Load(player->_name).has_value()) << "nothing saved during the tutorial";
    tutorial->TutorialEnded();
    EXPECT_FALSE(player->IsActiveTutorial());
    // Without this wait the load below could run before the profile is written.
    player->OnApplicationQuit(); // waits for the writer
    const auto stored = SaveSystem<PlayerInventory>::Load(player->_name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->TutorialState);
}

TEST_F(TutorialTest, EndAnimationLowersTheMessageFlag) {
    auto* animator = GameObject::Create("Message")->AddComponent<Animator>();
    auto* end = animator->gameObject()->AddComponent<EndAnimation>();
    end->_animator = animator;
    animator->SetBool("ShowMessage", true);
    end->AnimationEnd();
    EXPECT_FALSE(animator->GetBool("ShowMessage"));
    end->_animator = nullptr;
    end->AnimationEnd(); // no animator: nothing to lower
}

// The hint follows the controls of the run, also when a pad comes or goes mid-step.
TEST(TutorialHintTest, NamesTheRunsOwnControls) {
    game::ResetForNewRun();
    engine::testing::HeadlessWorld w;
    InputSystem input(w.world());
    LogCapture log; // the keys are not in a table here: each shows as itself
    GameObject* go = GameObject::Create("Hint");
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    go->AddComponent<LocalizationText>()->_text = text;
    auto* hint = go->AddComponent<TutorialHint>();
    // Set once before the loop: the first four cases change only touch and pad, so the shown key
    // must follow the controls without another SetKey.
    hint->SetKey("Tutorial.Jump");
    const struct {
        const char* name;
        bool touch;
        bool pad;
        bool perControls;
        const char* shown;
    } cases[] = {
        {"keys and mouse", false, false, true, "Tutorial.Jump.Keys"},
        {"a pad plugged in", false, true, true, "Tutorial.Jump.Pad"},
        {"touch, even with a pad", true, true, true, "Tutorial.Jump.Touch"},
        {"the pad gone again", false, false, true, "Tutorial.Jump.Keys"},
        {"one text for all", false, true, false, "Tutorial.Jump"},
    };
    bool padIn = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input.SetTouchMode(c.touch);
        // Connect and disconnect are sent only on a change: the pad of the second case stays in
        // for the touch case, leaves in the fourth and returns in the fifth. Both calls use the
        // same id, 7.
        if (c.pad != padIn) {
            if (c.pad) input.GamepadConnected(7);
            else input.GamepadDisconnected(7);
            padIn = c.pad;
        }
        hint->_perControls = c.perControls;
        if (!c.perControls) hint->SetKey("Tutorial.Jump"); // the wiring shows it anew
        w.RunFrames(2);
        EXPECT_EQ(text->text, c.shown);
    }
    hint->SetKey("");
    EXPECT_FALSE(go->activeSelf()) << "an empty key hides the hint";
    game::ResetForNewRun();
}

class TutorialBoxTest : public TutorialTest {
protected:
    // Builds a closed box wired to a usable checkpoint, a recorded reward and a save listener;
    // each of the three writes to the journal.
    TutorialBoxTest() {
        GameObject::Create("Saves")->AddComponent<UseRecorder>();
        checkPoint = GameObject::Create("BoxPoint")->AddComponent<CheckPointUse>();
        checkPoint->DisableCheckpoint();
        checkPoint->EnableCheckPoint(); // open at once: no delay
        money.label = "money";
        grenades.label = "grenades";
        // The entry without an element sits between two real ones, so payment must pass over it
        // and still reach the grenades.
        reward._rewardContainer = {{150, &money}, {3, nullptr}, {2, &grenades}};
        GameObject* go = GameObject::Create("TutorialBox");
        outline = GameObject::Create("Outline", go->transform());
        lid = GameObject::Create("Lid", go->transform())->AddComponent<Animation>();
        box = go->AddComponent<TutorialBox>();
        box->_outline = {outline};
        box->_boxOpenAnimation = {lid};
        box->_rewardContainer = &reward;
        box->_checkPoint = checkPoint;
        ChanagableEnvironmentScene::Change.Add(box, [] { journal.push_back("save"); }); // gone with this world
        // Drops whatever the setup itself wrote, so the tests see only what the box causes.
        journal.clear();
    }

    CheckPointUse* checkPoint = nullptr;
    CountedElement money, grenades;
    Rewarded reward;
    GameObject* outline = nullptr;
    Animation* lid = nullptr;
    TutorialBox* box = nullptr;
};

TEST_F(TutorialBoxTest, OpeningUsesTheCheckpointFirstThenPaysThenSaves) {
    ASSERT_FALSE(box->IsActivated());
    // The save request has to come last: sent before the payment, it could store the box as opened
    // without its reward.
    box->Interact(std::nullopt);
    EXPECT_EQ(journal, (std::vector<std::string>{"checkpoint", "money+150", "grenades+2", "save"}));
    EXPECT_TRUE(box->IsActivated()) << "not offered again";
    EXPECT_TRUE(box->IsActive());
    EXPECT_FALSE(outline->activeSelf());
}

TEST_F(TutorialBoxTest, RestoreSetsTheStateWithoutPaying) {
    const struct {
        const char* name;
        bool state;
        bool outlineShown;
    } cases[] = {{"restored opened", true, false}, {"restored closed", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Shown before each case, so the opened one has to hide it and the closed one has to keep
        // it.
        outline->SetActive(true);
        box->Change(c.state);
        EXPECT_TRUE(journal.empty()) << "a restore neither pays, nor completes, nor saves";
        EXPECT_EQ(box->IsActive(), c.state);
        EXPECT_EQ(box->IsActivated(), c.state);
        EXPECT_EQ(outline->activeSelf(), c.outlineShown);
    }
}

TEST_F(TutorialBoxTest, WithoutACheckpointItStillPays) {
    box->_checkPoint = nullptr;
    box->Interact(true); // the value is ignored
    EXPECT_EQ(journal, (std::vector<std::string>{"money+150", "grenades+2", "save"}));
}

} // namespace

namespace {

// Each case on a lane of its own (z): three targets side by side on x (-0.8, 0, 0.8) and the grenade
// step watching them with a blast reach of 1 m.
class GrenadeGoalTest : public ::testing::Test {
protected:
    // Resets the shared counter and target list, then builds a fresh goal; targets of earlier
    // lanes stay in the world, out of reach.
    void MakeLane(float z) {
        lane = z;
        targets.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("GrenadeTarget");
            go->transform()->SetPosition({0.8f * static_cast<float>(i - 1), 0, z});
            targets.push_back(go->AddComponent<kits::rig::Target>());
        }
        GameObject* go = GameObject::Create("Grenade step");
        // The goal starts only after its targets and listener are set, so no completion can be
        // missed.
        go->SetActive(false);
        goal = go->AddComponent<TutorialGoal>();
        goal->_goal = TutorialGoal::Goal::grenade;
        goal->_amount = 1;
        for (kits::rig::Target* target : targets) goal->_targets.push_back(target->gameObject());
        done = 0;
        goal->_onDone.AddListener([this] { ++done; });
        go->SetActive(true);
    }

    // A grenade lying still at x on the lane; its fuse burns half a second.
    void Burst(float x) {
        GameObject* go = GameObject::Create("Grenade");
        go->SetActive(false);
        go->transform()->SetPosition({x, 0, lane});
        // Kinematic, so gravity does not carry it away from x before it bursts.
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = 0.05f;
        go->AddComponent<GrenadeScript>()->grenadeTimer = 0.5f;
        go->SetActive(true);
        // 0.7 s outlasts the 0.5 s fuse and leaves 0.2 s for the blast to take effect before the
        // caller checks.
        w.RunFor(0.7f);
    }

    // Reads isHit, which the shot case sets by hand without a blast, so all true here does not
    // mean the step is met.
    std::vector<bool> Tipped() const {
        std::vector<bool> tipped;
        for (const kits::rig::Target* target : targets) tipped.push_back(target->isHit);
        return tipped;
    }

    engine::testing::HeadlessWorld w;
    PhysicsWorld physics{w.world()};
    std::vector<kits::rig::Target*> targets;
    TutorialGoal* goal = nullptr;
    float lane = 0;
    int done = 0;
};

TEST_F(GrenadeGoalTest, OnlyBlastsThatTipTheWholeGroupMeetTheStep) {
    struct Case {
        const char* name;
        bool shotFirst;             // the first target shot down before any grenade
        std::vector<float> bursts;  // where each grenade bursts (x)
        std::vector<bool> metAfter; // the step met after each burst
        std::vector<bool> tipped;   // the targets down by the end
    };
    // Reach is 1 m and targets stand 0.8 m apart. A burst at 0 is 0.8 from both outer targets and
    // tips all three; at 5 the nearest is 4.2 away. A burst at -0.8 reaches the first and middle
    // targets but not the last, 1.6 off, so a second at 0.8 is needed. In the last case the burst
    // at 0.8 leaves all three down, yet the step waits, because the first fell to a shot; the
    // burst at -0.8 then reaches it.
    const Case cases[] = {
        {"in the middle of the group", false, {0}, {true}, {true, true, true}},
        {"too far off", false, {5}, {false}, {false, false, false}},
        {"two blasts, each reaching part of the group", false, {-0.8f, 0.8f}, {false, true}, {true, true, true}},
        {"a target shot first still needs a blast", true, {0.8f, -0.8f}, {false, true}, {true, true, true}},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lanes 50 m apart keep a blast from touching targets of another case.
        MakeLane(z += 50);
        if (c.shotFirst) targets[0]->isHit = true;
        w.RunFrames(2);
        EXPECT_EQ(done, 0) << "no blast yet";
        for (size_t i = 0; i < c.bursts.size(); ++i) {
            Burst(c.bursts[i]);
            // Compared with exactly 1, not just above 0, so a step that reports twice fails.
            EXPECT_EQ(done, c.metAfter[i] ? 1 : 0) << "after burst " << i;
        }
        EXPECT_EQ(Tipped(), c.tipped);
        // The old goal still adds to the shared done counter, so it is switched off before the
        // next lane's bursts.
        goal->gameObject()->SetActive(false);
    }
}

} // namespace
