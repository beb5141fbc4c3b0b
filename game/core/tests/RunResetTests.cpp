/*
 * Tests that one reset call undoes what a run leaves in static state, and that an instance slot
 * follows the life of its holder. Small derived types reach the protected setters, and a counter
 * registered at file scope shows that registered resets are run.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/InstanceSlot.h"
#include "game/core/RunReset.h"
#include "game/core/SceneContextState.h"

#include <gtest/gtest.h>

namespace {

struct Service : engine::Component {};

// A hub stand-in: the real one lives above this module.
struct Hub : game::GameFlowEvents {
    static void Take() { Lock(); }
};
struct LevelState : game::SceneContextState {
    static void Set(bool loaded) { SetLoadedData(loaded); }
};

int resets = 0;
// The lambda captures nothing, so it converts to the plain function pointer that a registration
// takes.
const game::RunReset::Registration kCount{[](void*) { ++resets; }};

TEST(RunResetTest, OneCallPutsEveryGameStaticBack) {
    engine::testing::HeadlessWorld w;
    static game::InstanceSlot<Service> slot;
    Service* s = engine::GameObject::Create("Service")->AddComponent<Service>();
    EXPECT_TRUE(slot.Claim(s));
    int heard = 0;
    game::GameFlowEvents::LevelStart.Add([&] { ++heard; });
    Hub::Take();
    LevelState::Set(true);
    ASSERT_TRUE(game::GameFlowEvents::IsLocked());

    // Compared with a saved count, because the counter is shared by the whole process and other
    // tests may already have reset.
    const int before = resets;
    game::ResetForNewRun();
    EXPECT_EQ(resets, before + 1);
    EXPECT_EQ(slot.get(), nullptr); // even though its holder still lives
    EXPECT_FALSE(game::GameFlowEvents::IsLocked());
    EXPECT_FALSE(game::SceneContextState::IsLoadedData());
    game::GameFlowEvents::LevelStart.Invoke();
    EXPECT_EQ(heard, 0); // a listener of the last run hears nothing
}

TEST(RunResetTest, SlotHoldsTheFirstLiveClaimantUntilItIsDestroyed) {
    engine::testing::HeadlessWorld w;
    game::InstanceSlot<Service> slot;
    Service* first = engine::GameObject::Create("First")->AddComponent<Service>();
    Service* second = engine::GameObject::Create("Second")->AddComponent<Service>();
    EXPECT_TRUE(slot.Claim(first));
    // Claiming again by the holder succeeds, so true means "holds the slot", not "has just taken
    // it".
    EXPECT_TRUE(slot.Claim(first));
    EXPECT_FALSE(slot.Claim(second));
    engine::Destroy(first->gameObject());
    EXPECT_EQ(slot.get(), nullptr); // absent from the Destroy call on
    EXPECT_TRUE(slot.Claim(second));
    EXPECT_EQ(slot.get(), second);
}

} // namespace
