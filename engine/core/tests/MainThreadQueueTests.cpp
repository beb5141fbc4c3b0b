#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// An SDK answers on a thread of its own while the game steps frames: every answer is handled on the
// main thread, in the order given.
TEST(MainThreadQueueTest, WorkFromAnotherThreadRunsOnTheMainThreadInOrder) {
    constexpr int kPosts = 500;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::testing::HeadlessWorld w;
        const std::thread::id main = std::this_thread::get_id();
        std::vector<int> handled; // touched on the main thread only
        bool allOnMain = true;
        std::thread sdk([&] {
            for (int i = 0; i < kPosts; ++i)
                ASSERT_TRUE(engine::World::PostToMainThread([&, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == main;
                    handled.push_back(i);
                }));
        });
        for (int frame = 0; frame < 100000 && handled.size() < kPosts; ++frame) {
            w.Step();
            if (frame % 64 == 0) std::this_thread::yield();
        }
        sdk.join();
        w.Step();
        ASSERT_EQ(handled.size(), static_cast<size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(handled[i], i);
        EXPECT_TRUE(allOnMain);
    }
}

// Runs end and start while the SDK keeps answering: a post finds the running world or none, and
// work left in an ended run's queue is dropped with it.
TEST(MainThreadQueueTest, PostsAcrossRunsFindTheRunningWorldOrNone) {
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0}, refused{0}, ran{0};
    std::thread sdk([&] {
        while (!stop.load()) {
            if (engine::World::PostToMainThread([&] { ran.fetch_add(1); })) accepted.fetch_add(1);
            else refused.fetch_add(1);
        }
    });
    for (int run = 0; run < 20; ++run) {
        engine::testing::HeadlessWorld w;
        w.RunFrames(3);
    }
    stop.store(true);
    sdk.join();
    EXPECT_LE(ran.load(), accepted.load());
    EXPECT_GT(accepted.load() + refused.load(), 0);
    EXPECT_FALSE(engine::World::PostToMainThread([] {})); // no world runs now
}

} // namespace
