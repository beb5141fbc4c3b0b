/*
 * Exercises the checkpoint kinds, their handler and the task line in a headless world, with a
 * recorder standing in as the checkpoint service. Points are made closed, then enabled, and
 * simulated time is run past their delay before uses are expected to count. Uses arrive by direct
 * calls to Use, OnTriggerEnter or OnDeath, so no physics contact or real enemy is involved; the
 * recorder's list shows which of them got through.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/core/RunReset.h"
#include "game/objectives/CheckPointDestination.h"
#include "game/objectives/CheckPointHandler.h"
#include "game/objectives/CheckPointKill.h"
#include "game/objectives/CheckPointUse.h"
#include "game/objectives/ControlPointService.h"
#include "game/objectives/KillableObject.h"
#include "game/objectives/TaskPanel.h"
#include "game/services/Timer.h"
#include "game/services/TimerInvoker.h"
#include "game/ui/LocalizationManager.h"
#include "kits/hud/NavigationMarker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Records each checkpoint use the chain hands over.
struct UseRecorder : ControlPointService {
    struct Use {
        Transform* position;
        std::string message;
    };
    std::vector<Use> uses;
    // Claims the service slot, so ControlPointService::Instance leads the checkpoints to this
    // recorder.
    void Awake() override { ClaimService(); }
    void SetControlPoint(Transform* position, std::string_view message, const AudioClip*) override {
        // The message is copied because a string_view does not keep its text alive after the call.
        uses.push_back({position, std::string(message)});
    }
};

class CheckPointTest : public ::testing::Test {
protected:
    CheckPointTest() {
        game::ResetForNewRun();
        GameObject::Create("Services")->AddComponent<TimerInvoker>();
        service = GameObject::Create("Service")->AddComponent<UseRecorder>();
        player = GameObject::Create("Player")->transform();
        marker = GameObject::Create("Marker")->AddComponent<kits::hud::NavigationMarker>();
        panel = GameObject::Create("Tasks")->AddComponent<TaskPanel>();
        panel->_taskText = GameObject::Create("TaskText")->AddComponent<Text>();
    }

    // Builds a point with its fields filled in and closes it. Closing also puts out the shared
    // marker, so a marker found lit later was lit by an opening.
    template <class T>
    T* MakePoint(int delay, std::vector<Ref<GameObject>> enemies = {}) {
        T* p = GameObject::Create("Point")->AddComponent<T>();
        p->_taskMessage = "Task.Reach";
        p->_interactMessage = "Message.Reached";
        p->_activationDelay = delay;
        p->_navigationElement = marker;
        p->_player = player;
        p->_enemy = std::move(enemies);
        p->DisableCheckpoint();
        return p;
    }

    std::string Line() const { return panel->_taskText->text; }

    engine::testing::HeadlessWorld w;
    UseRecorder* service = nullptr;
    Transform* player = nullptr;
    kits::hud::NavigationMarker* marker = nullptr;
    TaskPanel* panel = nullptr;
};

// With a delay of 0 both events are raised inside EnableCheckPoint, the switch before the opening,
// and the task carries no timer. The three seconds run afterwards show that nothing adds a number
// to the line.
TEST_F(CheckPointTest, NoDelayOpensWithinEnablingAndShowsNoNumber) {
    auto* p = MakePoint<CheckPointUse>(0);
    std::vector<std::string> order;
    p->CheckPointStateSwitch.Add([&](bool on) { order.push_back(on ? "on" : "off"); });
    p->CheckPointActive.Add([&] { order.push_back("open"); });
    const CheckPointTask task = p->EnableCheckPoint();
    EXPECT_EQ(order, (std::vector<std::string>{"on", "open"}));
    EXPECT_EQ(task.Timer(), nullptr);
    EXPECT_EQ(task.Task(), "Task.Reach");
    EXPECT_TRUE(marker->IsEnable());
    panel->SetTask(task);
    w.RunFor(3);
    EXPECT_EQ(Line(), LocalizationManager::GetText("Task.Reach"));
}

TEST_F(CheckPointTest, DelayCountsDownOnTheTaskLineThenOpens) {
    auto* p = MakePoint<CheckPointUse>(3);
    int opened = 0;
    p->CheckPointActive.Add([&] { ++opened; });
    panel->SetTask(p->EnableCheckPoint());
    const std::string plain = LocalizationManager::GetText("Task.Reach");
    std::vector<std::string> lines{Line()};
    // The half second puts the readings at 1.5, 2.5, 3.5 and 4.5 seconds, away from the ticks. For
    // a delay of 3 they give 2, 1, 0 and then the plain text; the first entry in lines was read
    // before any tick.
    w.RunFor(0.5f); // read each second between two ticks
    for (int second = 0; second < 4; ++second) {
        w.RunFor(1.0f);
        lines.push_back(Line());
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{plain, plain + " <color=yellow>2</color>", plain + " <color=yellow>1</color>",
                                        plain + " <color=yellow>0</color>", plain}));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(p->IsActivated());
    EXPECT_TRUE(marker->IsEnable());
}

// Calls the listener directly, without a timer. Fractions are cut off, not rounded, so 2.7 gives 2
// and 0.4 gives 0; a value below zero, here -1, brings back the plain text.
TEST_F(CheckPointTest, CountdownValues) {
    const struct {
        float sec;
        const char* suffix;
    } cases[] = {{2.7f, " <color=yellow>2</color>"},
                 {0.4f, " <color=yellow>0</color>"},
                 {-1, ""},
                 {12, " <color=yellow>12</color>"}};
    panel->SetTask(CheckPointTask(nullptr, "Task.Reach"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sec);
        panel->OnTimerValueChange(c.sec);
        EXPECT_EQ(Line(), LocalizationManager::GetText("Task.Reach") + c.suffix);
    }
}

TEST_F(CheckPointTest, UsesOnlyCountWhileOpen) {
    auto* p = MakePoint<CheckPointUse>(2);
    p->Use(); // closed, not yet enabled
    p->EnableCheckPoint();
    // During the delay the marker stays dark, because lighting it is part of the opening and not
    // of the enabling.
    EXPECT_FALSE(marker->IsEnable());
    p->Use(); // still delaying
    EXPECT_TRUE(service->uses.empty());
    // Runs 1.5 seconds beyond the delay of 2, leaving room for the second in which the countdown
    // stands at 0.
    w.RunFor(3.5f);
    // The first use closes the checkpoint before reporting it, so the second returns early and one
    // record remains.
    p->Use();
    p->Use(); // used already
    ASSERT_EQ(service->uses.size(), 1u);
    EXPECT_EQ(service->uses[0].position, player);
    EXPECT_EQ(service->uses[0].message, "Message.Reached");
    EXPECT_TRUE(p->IsActivated());
    EXPECT_FALSE(marker->IsEnable());
}

// MakePoint sets _player here too, yet the recorded place must be the visitor's, since a
// destination passes on the transform of what entered. The entry during the delay is dropped and
// not remembered: a second one is needed after the opening.
TEST_F(CheckPointTest, DestinationRecordsWhatEnteredOnceOpen) {
    auto* p = MakePoint<CheckPointDestination>(1);
    auto* visitor = GameObject::Create("Visitor")->AddComponent<BoxCollider>();
    p->EnableCheckPoint();
    p->OnTriggerEnter(*visitor); // during the delay
    EXPECT_TRUE(service->uses.empty());
    w.RunFor(2.5f);
    p->OnTriggerEnter(*visitor);
    ASSERT_EQ(service->uses.size(), 1u);
    EXPECT_EQ(service->uses[0].position, visitor->transform());
}

TEST_F(CheckPointTest, EnemiesSleepFromCreationAndWakeAtEnablingUnlessExternal) {
    for (bool external : {false, true}) {
        SCOPED_TRACE(external);
        GameObject* enemy = GameObject::Create("Enemy");
        auto* p = GameObject::Create("Point")->AddComponent<CheckPointUse>();
        p->_enemy = {enemy};
        p->_enemyExternalControl = external;
        // The enemy list was still empty when the component was added, so Awake is called again by
        // hand to put the enemy to sleep.
        p->Awake(); // as at creation, with the enemy list authored
        EXPECT_FALSE(enemy->activeSelf());
        p->EnableCheckPoint();
        // With external control set, enabling leaves the enemy asleep for another component to
        // wake.
        EXPECT_EQ(enemy->activeSelf(), !external);
        p->DisableCheckpoint();
        EXPECT_EQ(enemy->activeSelf(), !external); // disabling leaves them as they are
    }
}

// A kill checkpoint with three targets, the deaths coming before and after it opens.
TEST_F(CheckPointTest, KillCountsEveryDeathButUsesOnlyWhenOpen) {
    // Deaths are added up across the opening: one while closed and two after make 3, which uses
    // the point. Three while closed reach the count too, but that attempt is dropped and opening
    // does not check again; a fourth death makes 4, still at least 3, and uses it.
    const struct {
        const char* name;
        int deathsBeforeOpen;
        int deathsAfterOpen;
        size_t uses;
    } cases[] = {
        {"all three after opening", 0, 3, 1}, {"two after opening", 0, 2, 0},
        {"all three while closed", 3, 0, 0},  {"three closed, one more open", 3, 1, 1},
        {"one closed, two open", 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all the cases, so uses left from the one before would spoil
        // the count.
        service->uses.clear();
        std::vector<KillableObject*> targets;
        auto* p = MakePoint<CheckPointKill>(1);
        for (int i = 0; i < 3; ++i) {
            targets.push_back(GameObject::Create("Target")->AddComponent<KillableObject>());
            p->_objectsForKilling.push_back(targets.back());
        }
        // Start also takes the number of targets, so the list must be complete before this step.
        w.Step(); // Start hooks the deaths
        p->EnableCheckPoint();
        // The delay of 1 keeps the point closed during these deaths. A target may die twice over a
        // case, as target 0 does in the fourth, because deaths are counted and not distinct
        // targets.
        for (int i = 0; i < c.deathsBeforeOpen; ++i) targets[static_cast<size_t>(i % 3)]->OnDeath();
        w.RunFor(2.5f);
        // Open now, which shows that the earlier deaths neither used the point nor kept it from
        // opening.
        ASSERT_FALSE(p->IsActivated());
        for (int i = 0; i < c.deathsAfterOpen; ++i) targets[static_cast<size_t>(i % 3)]->OnDeath();
        EXPECT_EQ(service->uses.size(), c.uses);
    }
}

// Both counts are 0, which would satisfy the comparison, but it is made only when a target dies,
// so opening alone uses nothing.
TEST_F(CheckPointTest, KillWithNoTargetsIsNeverUsedByKills) {
    auto* p = MakePoint<CheckPointKill>(0);
    w.Step();
    p->EnableCheckPoint();
    EXPECT_EQ(p->Counter(), 0);
    EXPECT_TRUE(service->uses.empty());
}

TEST_F(CheckPointTest, HandlerClosesEveryCheckpointAndHoldsTheOrder) {
    GameObject* go = GameObject::Create("Handler");
    // Kept inactive so that Awake, which closes the listed points, waits until the list has been
    // filled.
    go->SetActive(false);
    auto* handler = go->AddComponent<CheckPointHandler>();
    auto* a = GameObject::Create("A")->AddComponent<CheckPointUse>();
    auto* b = GameObject::Create("B")->AddComponent<CheckPointUse>();
    a->_activationDelay = 0;
    // Opened beforehand so that the handler's closing shows: a goes from open to closed, while b
    // was closed from its creation.
    a->EnableCheckPoint();
    ASSERT_FALSE(a->IsActivated());
    handler->CheckPoints = {a, b};
    go->SetActive(true);
    EXPECT_EQ(CheckPointHandler::Instance(), handler);
    EXPECT_TRUE(a->IsActivated());
    EXPECT_TRUE(b->IsActivated());
}

} // namespace
