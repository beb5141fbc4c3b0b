/*
 * Drives events with component methods, lambdas, plain objects and objects that carry a lifetime,
 * and checks who is called, in which order and how many stay subscribed. Listeners push numbers
 * onto one list, so a single comparison shows both the callers and their order. The rule behind
 * the tests is that a raise works through the list as it stood when it began: additions and
 * removals count from the next raise, while a listener whose owner has been destroyed is skipped
 * at once.
 */
#include "engine/core/Event.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::testing;

namespace {

struct Listener : Component {
    std::vector<int>* out = nullptr;
    int id = 0;
    // The number tells listener and value apart: id 2 hearing 7 records 207. OnOther records the
    // negative, so the method shows too.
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
        std::string name = "L";
        name += std::to_string(id);
        auto* l = GameObject::Create(std::move(name))->AddComponent<Listener>();
        l->out = &calls;
        l->id = id;
        return l;
    }

public:
    HeadlessWorld w;
    std::vector<int> calls;
    Event<int> ev;
    // These are public because the actions in MutationCase reach them through an EventTest
    // reference, which protected access would refuse. The table test fills them anew for each
    // case; other tests use locals that hide them.
    Listener* a = nullptr;
    Listener* b = nullptr;
    Listener* third = nullptr;
    Listener* late = nullptr;
    GameObject* self = nullptr;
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
    // The object is marked destroyed but not yet freed, since that waits for the end of the frame.
    // The event has to skip it already in this raise.
    ev.Invoke(1);
    w.Step(); // freed now; the event still holds a stale entry that must stay harmless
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
    ev.Remove(b, &Listener::OnOther); // not subscribed: nothing happens
    calls.clear();
    ev.Invoke(6);
    EXPECT_EQ(calls, (std::vector<int>{-106, 206}));
}

TEST_F(EventTest, PlainTargetsCanSubscribeAndLeave) {
    Plain p{&calls};
    ev.Add(&p, &Plain::OnValue);
    ev.Add(&p, &Plain::OnValue); // twice: two subscriptions
    ev.Invoke(1);
    // Takes away one of the two equal subscriptions, so the raise of 2 is heard once more rather
    // than not at all.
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
        ev.Remove(b, &Listener::OnValue); // still called in this raise
        ev.Add(late, &Listener::OnValue); // first called in the next raise
        calls.push_back(v);
    });
    ev.Add(b, &Listener::OnValue);
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 1, 201}));
    calls.clear();
    // The lambda acts again here: its Remove finds nothing, and its second Add of late waits for a
    // third raise, so 902 appears once.
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{102, 2, 902}));
}

// Listeners a, an acting lambda, b and c; the lambda changes the event once, in the first raise.
struct MutationCase {
    const char* name;
    std::function<void(EventTest&)> act;
    std::vector<int> first;  // raise 1 (values 1xx from a, 1 from the actor, 2xx from b, 3xx from c, 9xx late)
    std::vector<int> second; // raise 2
    // Live subscriptions between the two raises, so a destroyed owner's entry is not counted.
    size_t countAfter;
};

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    const std::vector<MutationCase> cases = {
        {"an added listener first runs in the next raise",
         [](EventTest& t) { t.ev.Add(t.late, &Listener::OnValue); },
         {101, 1, 201, 301},
         {102, 2, 202, 302, 902},
         5},
        {"a removed later listener still runs in this raise",
         [](EventTest& t) { t.ev.Remove(t.b, &Listener::OnValue); },
         {101, 1, 201, 301},
         {102, 2, 302},
         3},
        {"a removed earlier listener",
         [](EventTest& t) { t.ev.Remove(t.a, &Listener::OnValue); },
         {101, 1, 201, 301},
         {2, 202, 302},
         3},
        {"the running listener removes itself",
         [](EventTest& t) { t.ev.RemoveAll(t.self); },
         {101, 1, 201, 301},
         {102, 202, 302},
         3},
        {"clear", [](EventTest& t) { t.ev.Clear(); }, {101, 1, 201, 301}, {}, 0},
        {"a destroyed owner is skipped at once",
         [](EventTest& t) { Destroy(t.b->gameObject()); },
         {101, 1, 301},
         {102, 2, 302},
         3},
        {"removed and added again: the new subscription waits",
         [](EventTest& t) {
             // The new subscription goes to the end of the list, which is why the second raise
             // gives 302 before 202.
             t.ev.Remove(t.b, &Listener::OnValue);
             t.ev.Add(t.b, &Listener::OnValue);
         },
         {101, 1, 201, 301},
         {102, 2, 302, 202},
         4},
        {"remove takes the last-added, even one added in this raise",
         [](EventTest& t) {
             t.ev.Add(t.b, &Listener::OnValue);
             // Taking the newer entry leaves b in its old place, so the second raise gives 202
             // before 302. Had the older one gone, the order would be reversed.
             t.ev.Remove(t.b, &Listener::OnValue);
         },
         {101, 1, 201, 301},
         {102, 2, 202, 302},
         4},
        {"a nested raise works on the list as it is when it begins",
         [](EventTest& t) {
             t.ev.Remove(t.b, &Listener::OnValue);
             t.ev.Add(t.late, &Listener::OnValue);
             // The nested raise starts from a, actor, c, late and gives 105, 5, 305, 905. The
             // outer raise then goes on with its own list, where b is still present: 201, 301.
             t.ev.Invoke(5);
         },
         {101, 1, 105, 5, 305, 905, 201, 301},
         {102, 2, 302, 902},
         4},
    };
    for (const MutationCase& mc : cases) {
        SCOPED_TRACE(mc.name);
        // Listeners of earlier cases stay alive in the shared world, so the event must be emptied
        // before the next case subscribes its own.
        ev.Clear();
        calls.clear();
        a = Make(1);
        b = Make(2);
        third = Make(3);
        late = Make(9);
        self = GameObject::Create("Actor");
        bool acted = false;
        ev.Add(a, &Listener::OnValue);
        // Owned by the actor object, which gives RemoveAll(self) something to match.
        ev.Add(self, [&](int v) {
            calls.push_back(v);
            // The flag is set before the action runs, so a nested raise that comes back to this
            // lambda does not act a second time.
            if (!std::exchange(acted, true)) mc.act(*this);
        });
        ev.Add(b, &Listener::OnValue);
        ev.Add(third, &Listener::OnValue);
        ev.Invoke(1);
        EXPECT_EQ(calls, mc.first);
        EXPECT_EQ(ev.listenerCount(), mc.countAfter);
        calls.clear();
        ev.Invoke(2);
        EXPECT_EQ(calls, mc.second);
    }
}

TEST_F(EventTest, ListenersAddedDuringARaiseLeaveTheRunningOneIntact) {
    // The running listener's captures sit inside the event's list; growing the list must not move them.
    int added = 0;
    const int tag = 7;
    ev.Add([this, tag](int) {
        for (int i = 0; i < 64; ++i) ev.Add([this](int v) { calls.push_back(v); });
        calls.push_back(tag);
    });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{7}));
    calls.clear();
    ev.Invoke(2);
    // The first listener adds 64 more in this raise, but those wait. The 2s come from the 64 added
    // during the first raise, after the single 7.
    added = static_cast<int>(std::count(calls.begin(), calls.end(), 2));
    EXPECT_EQ(added, 64);
    EXPECT_EQ(calls.front(), 7);
}

TEST_F(EventTest, ListenerMayDestroyTheEvent) {
    auto owned = std::make_unique<Event<int>>();
    const int tag = 4;
    owned->Add([&owned, this, tag](int) {
        owned.reset();
        calls.push_back(tag); // still safe: the raise keeps the listeners until it ends
    });
    owned->Add([this](int v) { calls.push_back(v); });
    owned->Invoke(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{4})) << "listeners after the destroying one do not run";
}

TEST_F(EventTest, NestedRaisesRunToTheirEndsInOrder) {
    Listener* x = Make(1);
    int depth = 0;
    ev.Add(x, &Listener::OnValue);
    ev.Add([&](int v) {
        if (++depth < 3) ev.Invoke(v + 1);
        calls.push_back(-v);
    });
    ev.Add(x, &Listener::OnOther);
    ev.Invoke(1);
    // Each raise stops inside the lambda until the deeper one is done: 101, 102 and 103 on the way
    // in, then the lambda and OnOther finish for 3, for 2 and last for 1.
    EXPECT_EQ(calls, (std::vector<int>{101, 102, 103, -3, -103, -2, -102, -1, -101}));
    EXPECT_EQ(ev.listenerCount(), 3u);
}

struct PlainOwner {
    // Ends together with its object. Passing it to Add lets the event see that a target which is
    // no component is gone.
    Lifetime lifetime;
    std::vector<int>* out = nullptr;
    void OnValue(int v) { out->push_back(v); }
};

TEST_F(EventTest, PlainTargetWithALifetimeIsSkippedOnceGone) {
    auto first = std::make_unique<PlainOwner>();
    auto second = std::make_unique<PlainOwner>();
    first->out = second->out = &calls;
    ev.Add([&](int) { second.reset(); }); // gone while the raise still has it to call
    ev.Add(first->lifetime, first.get(), &PlainOwner::OnValue);
    ev.Add(second->lifetime, second.get(), &PlainOwner::OnValue);
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // The lambda and the first owner remain; the entry of the destroyed second owner no longer
    // counts.
    EXPECT_EQ(ev.listenerCount(), 2u);
    ev.Remove(first.get(), &PlainOwner::OnValue);
    EXPECT_EQ(ev.listenerCount(), 1u);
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
// An event dying before its listener's owner must not disturb the tracking of that owner: the
// handle still resolves after the inner scope and turns empty only once the owner itself is
// destroyed.
TEST(EventOwnerTest, OwnedListenerLeavesHandlesToItsOwnerSound) {
    engine::testing::HeadlessWorld w;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<Listener>();
    engine::Ref<Listener> handle = owner;
    {
        engine::Event<int> local;
        local.Add(owner, [](int) {});
    } // the listener goes with its event
    EXPECT_EQ(handle.get(), owner);
    engine::Destroy(owner->gameObject());
    w.Step();
    EXPECT_FALSE(handle);
}
} // namespace
