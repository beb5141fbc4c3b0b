#include "engine/core/Event.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

struct Listener : Component {
    std::vector<int>* out = nullptr;
    int id = 0;
    void OnValue(int v) { out->push_back(id * 100 + v); }
    void OnOther(int v) { out->push_back(-(id * 100 + v)); }
};

struct Plain {
    std::vector<int>* out;
    void OnValue(int v) { out->push_back(v); }
};

class EventTest : public ::testing::Test {
protected:
    Listener* Make(int id) {
        auto* l = GameObject::Create("L" + std::to_string(id))->AddComponent<Listener>();
        l->out = &calls;
        l->id = id;
        return l;
    }
    HeadlessWorld w;
    std::vector<int> calls;
    Event<int> ev;
};

TEST_F(EventTest, ListenersRunInOrderAdded) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    ev.Add(b, &Listener::OnValue);
    ev.Add(a, &Listener::OnValue);
    ev.Add([&](int v) { calls.push_back(v); });
    ev.Invoke(7);
    EXPECT_EQ(calls, (std::vector<int>{207, 107, 7}));
}

TEST_F(EventTest, DestroyedListenerIsSkippedAndOthersStillRun) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    Listener* c = Make(3);
    ev.Add(a, &Listener::OnValue);
    ev.Add(b, &Listener::OnValue);
    ev.Add(c, &Listener::OnValue);
    Destroy(b->gameObject());
    ev.Invoke(1);
    w.Step();  // freed now; the event still holds a stale entry that must stay harmless
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{101, 301, 102, 302}));
    EXPECT_EQ(ev.listenerCount(), 2u);
}

TEST_F(EventTest, RemoveMatchesTargetAndMethod) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    ev.Add(a, &Listener::OnValue);
    ev.Add(a, &Listener::OnOther);
    ev.Add(b, &Listener::OnValue);
    ev.Remove(a, &Listener::OnValue);
    ev.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{-105, 205}));
    ev.Remove(b, &Listener::OnOther);  // not subscribed: nothing happens
    calls.clear();
    ev.Invoke(6);
    EXPECT_EQ(calls, (std::vector<int>{-106, 206}));
}

TEST_F(EventTest, PlainTargetsCanSubscribeAndLeave) {
    Plain p{&calls};
    ev.Add(&p, &Plain::OnValue);
    ev.Add(&p, &Plain::OnValue);  // twice: two subscriptions
    ev.Invoke(1);
    ev.Remove(&p, &Plain::OnValue);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST_F(EventTest, RaiseUsesTheListAsItWasWhenItBegan) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    Listener* late = Make(9);
    ev.Add(a, &Listener::OnValue);
    ev.Add(a, [&](int v) {
        ev.Remove(b, &Listener::OnValue);  // still called in this raise
        ev.Add(late, &Listener::OnValue);  // first called in the next raise
        calls.push_back(v);
    });
    ev.Add(b, &Listener::OnValue);
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 1, 201}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{102, 2, 902}));
}

TEST_F(EventTest, OwnedLambdaLeavesWithItsOwner) {
    Listener* a = Make(1);
    ev.Add(a, [&](int v) { calls.push_back(v); });
    ev.RemoveAll(a);
    ev.Invoke(3);
    EXPECT_TRUE(calls.empty());
}

} // namespace

namespace {
TEST(EventOwnerTest, OwnedListenerLeavesHandlesToItsOwnerSound) {
    engine::testing::HeadlessWorld w;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<Listener>();
    engine::Ref<Listener> handle = owner;
    {
        engine::Event<int> local;
        local.Add(owner, [](int) {});
    }  // the listener goes with its event
    EXPECT_EQ(handle.get(), owner);
    engine::Destroy(owner->gameObject());
    w.Step();
    EXPECT_FALSE(handle);
}
} // namespace
