#include "game/core/tests/PoolFixture.h"

#include "engine/core/testing/AllocationCounter.h"

#include <gtest/gtest.h>

using game::testing::Pooled;
using game::testing::PoolFixture;

namespace {

// Bullets and enemies go round the pool every frame of a fight.
TEST(PoolAllocationTest, GetAndReturnAllocateNothingAfterWarmUp) {
    PoolFixture f(8);
    Pooled* items[8] = {};
    auto cycle = [&] {
        for (Pooled*& item : items) item = f.pool->Get();
        for (Pooled* item : items) f.pool->Return(item);
    };
    cycle();
    engine::testing::AllocationScope scope;
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(f.created, 8);
}

} // namespace
