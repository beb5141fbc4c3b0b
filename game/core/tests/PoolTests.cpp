#include "game/core/tests/PoolFixture.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using game::testing::Pooled;
using game::testing::PoolFixture;

namespace {

TEST(PoolTest, PreloadedItemsStartIdleAndAreHandedOutOldestFirst) {
    PoolFixture f(3);
    EXPECT_EQ(f.created, 3);
    EXPECT_EQ(f.pool->idleCount(), 3u);
    EXPECT_EQ(f.pool->activeCount(), 0u);

    Pooled* a = f.pool->Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Item1");
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->deactivations, 1); // the preload returned it once
    EXPECT_EQ(a->activations, 1);

    // Returned items queue behind the ones still idle.
    f.pool->Return(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(f.pool->Get()->gameObject()->name(), "Item2");
    EXPECT_EQ(f.pool->Get()->gameObject()->name(), "Item3");
    EXPECT_EQ(f.pool->Get(), a);
    // Empty queue: the pool grows.
    EXPECT_EQ(f.pool->Get()->gameObject()->name(), "Item4");
    EXPECT_EQ(f.created, 4);
    EXPECT_EQ(f.pool->activeCount(), 4u);
}

TEST(PoolTest, AllDisableSwitchesActiveItemsOffWithoutReturningThem) {
    PoolFixture f(2);
    Pooled* a = f.pool->Get();
    Pooled* b = f.pool->Get();
    f.pool->AllDisable();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(f.pool->activeCount(), 2u);
    EXPECT_EQ(f.pool->idleCount(), 0u);
    EXPECT_EQ(a->deactivations, 1); // only the preload's return
}

TEST(PoolTest, SetActivateReplacesTheActivateCallback) {
    PoolFixture f(1);
    int calls = 0;
    f.pool->SetActivate([&](Pooled*) { ++calls; });
    Pooled* a = f.pool->Get();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->activations, 0);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

// Items whose scene went away are never handed out again, and returning one (destroyed this frame)
// neither calls it nor queues it.
TEST(PoolTest, DestroyedItemsAreDroppedNotHandedOut) {
    PoolFixture f(2);
    Pooled* a = f.pool->Get();
    Pooled* idle = f.pool->Get();
    f.pool->Return(idle);
    engine::Destroy(idle->gameObject());
    engine::Destroy(a->gameObject());
    f.pool->Return(a);
    EXPECT_EQ(a->deactivations, 1); // only the preload's return
    EXPECT_EQ(f.pool->activeCount(), 0u);
    EXPECT_EQ(f.pool->idleCount(), 1u);
    f.world.Step();

    Pooled* fresh = f.pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "Item3");
    EXPECT_EQ(f.pool->idleCount(), 0u);
}

} // namespace
