/*
 * Changes the object tree from inside lifecycle hooks, application notifications and tree walks,
 * and checks that hooks stay paired and in order. One part builds the same small tree again and
 * again, arms a change on one object, pulls a trigger, and compares what the probes received with
 * general rules or with an exact sequence. The other part grows, moves or destroys objects while
 * they are being walked, adds things in farewell hooks, and instantiates a template during a scene
 * load. What probes receive is kept outside them, because a probe may be gone before it is
 * checked.
 */
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/core/tests/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::testing;
using Lines = std::vector<std::string>;

namespace {

enum class Hook { Awake, OnEnable, OnDisable, OnDestroy };
enum class Change {
    CreateSibling,
    CreateSiblings,
    DestroySibling,
    DestroySelf,
    ReparentSelf,
    ReparentSelfUnderInactive,
    ReparentSibling,
    DeactivateParent,
};
enum class Trigger { ActivateParent, DeactivateParent, DestroyParent };

const char* NameOf(Hook h) {
    switch (h) {
    case Hook::Awake: return "Awake";
    case Hook::OnEnable: return "OnEnable";
    case Hook::OnDisable: return "OnDisable";
    case Hook::OnDestroy: return "OnDestroy";
    }
    return "?";
}
const char* NameOf(Change c) {
    switch (c) {
    case Change::CreateSibling: return "create a sibling";
    case Change::CreateSiblings: return "create enough siblings to regrow the child list";
    case Change::DestroySibling: return "destroy a sibling";
    case Change::DestroySelf: return "destroy self";
    case Change::ReparentSelf: return "re-parent self";
    case Change::ReparentSelfUnderInactive: return "re-parent self under an inactive object";
    case Change::ReparentSibling: return "re-parent a sibling";
    case Change::DeactivateParent: return "deactivate the parent";
    }
    return "?";
}
const char* NameOf(Trigger t) {
    switch (t) {
    case Trigger::ActivateParent: return "activating the parent";
    case Trigger::DeactivateParent: return "deactivating the parent";
    case Trigger::DestroyParent: return "destroying the parent";
    }
    return "?";
}

// What one probe received; the test keeps it, so it outlives the probe.
struct Record {
    std::string label;
    int awakes = 0;
    int enables = 0;
    int disables = 0;
    int destroys = 0;
    // Set by OnEnable and cleared by OnDisable, so a repeated hook shows as a fault and the final
    // value can be compared with the component's real state.
    bool enabledNow = false;
    Lines faults; // breaches of the lifecycle contract, noted as the hooks arrive
};

// A change to the hierarchy, made once from the chosen hook while armed; kept by the test.
struct Action {
    Hook on = Hook::Awake;
    std::function<void()> change;
    bool armed = false;
    bool fired = false;
};

// Checks the lifecycle contract hook by hook; the actor also carries the action.
class Probe : public Component {
public:
    // Both pointers are borrowed. The scenario owns their targets and must keep them at the same
    // address until the world has delivered its last hook.
    Probe(Record* r, Lines* j) : record(r), journal(j) {}

    Record* record;
    Lines* journal;
    Action* action = nullptr;

    void Awake() override {
        Enter("Awake");
        if (record->awakes++ > 0) Fault("a second Awake");
        // In these hooks the action comes last, after the record is up to date. The change can
        // bring this same probe further hooks before it returns: deactivating the parent from
        // OnEnable calls OnDisable right here, which would report a false fault if enabledNow were
        // not yet set.
        Act(Hook::Awake);
    }
    void OnEnable() override {
        Enter("OnEnable");
        if (record->awakes == 0) Fault("OnEnable before Awake");
        if (record->enabledNow) Fault("OnEnable twice in a row");
        if (!gameObject()->activeInHierarchy()) Fault("OnEnable on an inactive object");
        record->enabledNow = true;
        ++record->enables;
        Act(Hook::OnEnable);
    }
    void Start() override { Enter("Start"); }
    void Update() override { Enter("Update"); }
    void OnDisable() override {
        Enter("OnDisable");
        if (!record->enabledNow) Fault("OnDisable without OnEnable");
        record->enabledNow = false;
        ++record->disables;
        Act(Hook::OnDisable);
    }
    void OnDestroy() override {
        Enter("OnDestroy");
        if (record->enabledNow) Fault("OnDestroy while enabled");
        if (record->destroys++ > 0) Fault("a second OnDestroy");
        Act(Hook::OnDestroy);
    }

private:
    void Enter(const std::string& hook) {
        // Checked ahead of the hook's own bookkeeping, so that the first OnDestroy still sees zero
        // and passes.
        if (record->destroys > 0) Fault(hook + " after OnDestroy");
        // A destroyed object lives on until the frame ends, and in that time it may still get
        // OnDisable and OnDestroy. Waking, starting or updating it would break the contract.
        if (IsDestroyed() && hook != "OnDisable" && hook != "OnDestroy") Fault(hook + " after Destroy");
        // Start and Update would come from the frame step that ends a trigger and would clutter
        // the expected sequences. They are still checked for faults above.
        if (hook != "Start" && hook != "Update") journal->push_back(record->label + ":" + hook);
    }
    void Fault(const std::string& what) { record->faults.push_back(what); }
    void Act(Hook h) {
        if (!action || !action->armed || action->fired || h != action->on) return;
        // Marked before the call, since the change may lead back into the same hook on this probe
        // and must not run twice.
        action->fired = true;
        action->change();
    }
};

// A world of its own with Elsewhere (active) and Shelf (inactive) roots, and P with children A (the
// actor, with A1), B (with B1) and C; every object carries a probe.
struct Scenario {
    Probe* AddProbe(GameObject* go, const std::string& label) {
        // A deque keeps existing elements in place when it grows at the end. Probes hold pointers
        // to their records, and siblings created in the middle of a walk add more records.
        Record& r = records.emplace_back();
        // The label must be set before the component is added: on an active object Awake runs
        // inside AddComponent and already writes the label to the journal.
        r.label = label;
        Probe* p = go->AddComponent<Probe>(&r, &journal);
        probes.push_back(p);
        return p;
    }
    GameObject* Make(const std::string& name, GameObject* parent, const std::string& label) {
        GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        AddProbe(go, label);
        return go;
    }
    void Build(bool parentActive) {
        elsewhere = Make("Elsewhere", nullptr, "elsewhere");
        shelf = GameObject::Create("Shelf");
        // Switched off before its probe is added, so that the probe does not wake.
        shelf->SetActive(false);
        AddProbe(shelf, "shelf");
        parent = GameObject::Create("P");
        if (!parentActive) parent->SetActive(false); // so the trigger brings every Awake
        parentProbe = AddProbe(parent, "p");
        a = Make("A", parent, "a");
        // The action hangs on A while still unarmed, so hooks that arrive during the build cannot
        // set it off.
        a->GetComponent<Probe>()->action = &action;
        Make("A1", a, "a1");
        b = Make("B", parent, "b");
        Make("B1", b, "b1");
        Make("C", parent, "c");
        // Lets the pending Starts run, then empties the journal so that it holds just what the
        // trigger brings.
        w.Step();
        journal.clear();
    }
    void Arm(Hook hook, Change change) {
        action.on = hook;
        action.change = ChangeFor(change);
        action.armed = true;
    }
    std::function<void()> ChangeFor(Change change) {
        switch (change) {
        case Change::CreateSibling: return [this] { AddProbe(GameObject::Create("New", parent->transform()), "new"); };
        case Change::CreateSiblings:
            return [this] {
                for (int i = 0; i < 16; ++i) AddProbe(GameObject::Create("New", parent->transform()), "new");
            };
        case Change::DestroySibling: return [this] { Destroy(b); };
        case Change::DestroySelf: return [this] { Destroy(a); };
        case Change::ReparentSelf: return [this] { a->transform()->SetParent(elsewhere->transform()); };
        case Change::ReparentSelfUnderInactive: return [this] { a->transform()->SetParent(shelf->transform()); };
        case Change::ReparentSibling: return [this] { b->transform()->SetParent(elsewhere->transform()); };
        case Change::DeactivateParent: return [this] { parent->SetActive(false); };
        }
        return {};
    }
    // Pulls the trigger and lets the frame end (deferred destruction included).
    void Pull(Trigger trigger) {
        switch (trigger) {
        case Trigger::ActivateParent: parent->SetActive(true); break;
        case Trigger::DeactivateParent: parent->SetActive(false); break;
        case Trigger::DestroyParent: Destroy(parent); break;
        }
        w.Step();
        // An action whose hook did not come must not go off later. With OnDisable chosen and the
        // parent being activated, the switching off and on that follows would otherwise make the
        // change after the check on fired.
        action.armed = false;
    }
    // activeInHierarchy follows each object's own flag and its parent's; each live probe is enabled
    // exactly when it is active and enabled, and awake once its object has been active.
    void ExpectConsistent() {
        w.world().ForEachGameObject(
            [](GameObject& go) {
                const Transform* p = go.transform()->parent();
                // Looking one level up is enough: the parent is compared with its own parent in
                // the same walk, so agreement at each step covers whole chains.
                const bool expected = go.activeSelf() && (!p || p->gameObject()->activeInHierarchy());
                EXPECT_EQ(go.activeInHierarchy(), expected) << go.name();
            },
            true);
        for (const Ref<Probe>& p : probes) {
            // The handle is empty once its probe has been freed. The record remains and is
            // examined below and by the caller.
            if (!p) continue;
            EXPECT_EQ(p->record->enabledNow, p->isActiveAndEnabled()) << p->record->label;
            // An inactive object may have woken earlier or not at all, so the count is checked for
            // active ones. Shelf, for example, stays at 0 while it is off.
            if (p->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(p->record->awakes, 1) << p->record->label;
            }
        }
        // Faults are gathered in the hooks and reported here, from the records, so that those of
        // destroyed probes show up too.
        for (const Record& r : records)
            for (const std::string& f : r.faults) ADD_FAILURE() << r.label << ": " << f;
    }
    void DestroyEverything() {
        std::vector<GameObject*> roots;
        w.world().ForEachGameObject(
            [&](GameObject& go) {
                // Roots are enough, as destroying one takes its descendants along. They are
                // collected first and destroyed after the walk, which keeps this helper
                // independent of how a walk copes with changes.
                if (!go.transform()->parent()) roots.push_back(&go);
            },
            true);
        for (GameObject* root : roots) Destroy(root);
        w.Step();
    }

    Action action;
    LogCapture log; // refused re-parenting of destroyed objects is logged
    std::deque<Record> records;
    Lines journal;   // "label:Hook", Start and Update left out
    HeadlessWorld w; // after what its last hooks write to
    std::vector<Ref<Probe>> probes;
    GameObject* elsewhere = nullptr;
    GameObject* shelf = nullptr;
    GameObject* parent = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Ref<Probe> parentProbe; // empty once the parent is destroyed
};

// Tells which hooks the trigger brings to A. The change plays no part, since it is made from
// inside the hook and so comes too late to prevent it. Awake is missing for the last two triggers
// because there A already woke during the build.
bool Fires(Trigger t, Hook h) {
    switch (t) {
    case Trigger::ActivateParent: return h == Hook::Awake || h == Hook::OnEnable;
    case Trigger::DeactivateParent: return h == Hook::OnDisable;
    case Trigger::DestroyParent: return h == Hook::OnDisable || h == Hook::OnDestroy;
    }
    return false;
}

// Runs 3 triggers by 4 hooks by 8 changes, 96 scenarios in fresh worlds, including those where the
// hook does not arrive and the plain trigger is checked. No exact order is expected here; the
// rules must hold after the trigger, after further use, and once everything has been destroyed.
TEST(HierarchyChangeTest, EveryChangeFromEveryHookLeavesTheLifecycleBalanced) {
    const Trigger triggers[] = {Trigger::ActivateParent, Trigger::DeactivateParent, Trigger::DestroyParent};
    const Hook hooks[] = {Hook::Awake, Hook::OnEnable, Hook::OnDisable, Hook::OnDestroy};
    const Change changes[] = {Change::CreateSibling,   Change::CreateSiblings,  Change::DestroySibling,
                              Change::DestroySelf,     Change::ReparentSelf,    Change::ReparentSelfUnderInactive,
                              Change::ReparentSibling, Change::DeactivateParent};
    for (Trigger trigger : triggers)
        for (Hook hook : hooks)
            for (Change change : changes) {
                SCOPED_TRACE(std::string(NameOf(change)) + " from " + NameOf(hook) + ", " + NameOf(trigger));
                Scenario s;
                // Activation needs a sleeping parent to start from; the other two triggers need an
                // awake one.
                s.Build(trigger != Trigger::ActivateParent);
                s.Arm(hook, change);
                s.Pull(trigger);
                EXPECT_EQ(s.action.fired, Fires(trigger, hook));
                s.ExpectConsistent();

                // The hierarchy goes on working afterwards.
                if (Ref<GameObject> p = s.parentProbe ? s.parentProbe->gameObject() : nullptr) {
                    // Flipping the flag twice sends the subtree through both directions and
                    // returns it to the state it had, whichever that was.
                    p->SetActive(!p->activeSelf());
                    p->SetActive(!p->activeSelf());
                }
                // Elsewhere may have taken in A or B by now, so switching it off and on shows
                // whether moved objects follow their new parent.
                s.elsewhere->SetActive(false);
                s.elsewhere->SetActive(true);
                s.w.RunFrames(2);
                s.ExpectConsistent();

                s.DestroyEverything();
                for (const Record& r : s.records) {
                    EXPECT_EQ(r.enables, r.disables) << r.label;
                    // An object that woke gets exactly one OnDestroy, and one that did not wake
                    // gets none, so both counts are 0 for a probe that stayed asleep.
                    EXPECT_EQ(r.destroys, r.awakes) << r.label;
                }
                s.ExpectConsistent();
            }
}

struct JournalCase {
    const char* name;
    Trigger trigger;
    Hook hook;
    Change change;
    Lines expected; // every Awake, OnEnable, OnDisable and OnDestroy of the trigger's frame
};

// Pins the exact order for chosen cases. A walk goes from parent to child and through siblings in
// order, and before giving a hook it must see whether the object still belongs to it, because an
// earlier hook may have moved, destroyed or switched off what comes next.
TEST(HierarchyChangeTest, WalkGivesHooksOnlyToWhatItStillOwns) {
    // In the second case A has had its OnDisable when it moves under the active Elsewhere, so it
    // gets OnEnable again. A1 had not been reached yet, stays enabled through the move and gets
    // neither hook.
    const std::vector<JournalCase> cases = {
        {"a sibling moved away before its turn gets nothing",
         Trigger::DeactivateParent,
         Hook::OnDisable,
         Change::ReparentSibling,
         {"p:OnDisable", "a:OnDisable", "a1:OnDisable", "c:OnDisable"}},
        {"a child that moves itself to an active object comes back on, its children untouched",
         Trigger::DeactivateParent,
         Hook::OnDisable,
         Change::ReparentSelf,
         {"p:OnDisable", "a:OnDisable", "a:OnEnable", "b:OnDisable", "b1:OnDisable", "c:OnDisable"}},
        {"a child that moves itself under an inactive object leaves its children asleep",
         Trigger::ActivateParent,
         Hook::OnEnable,
         Change::ReparentSelfUnderInactive,
         {"p:Awake", "p:OnEnable", "a:Awake", "a:OnEnable", "a:OnDisable", "b:Awake", "b:OnEnable", "b1:Awake",
          "b1:OnEnable", "c:Awake", "c:OnEnable"}},
        {"a sibling destroyed before its turn never wakes",
         Trigger::ActivateParent,
         Hook::OnEnable,
         Change::DestroySibling,
         {"p:Awake", "p:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "c:Awake", "c:OnEnable"}},
        {"a sibling created from Awake wakes once, at once",
         Trigger::ActivateParent,
         Hook::Awake,
         Change::CreateSibling,
         {"p:Awake", "p:OnEnable", "a:Awake", "new:Awake", "new:OnEnable", "a:OnEnable", "a1:Awake", "a1:OnEnable",
          "b:Awake", "b:OnEnable", "b1:Awake", "b1:OnEnable", "c:Awake", "c:OnEnable"}},
        {"a sibling created while the parent goes inactive waits for it",
         Trigger::DeactivateParent,
         Hook::OnDisable,
         Change::CreateSibling,
         {"p:OnDisable", "a:OnDisable", "a1:OnDisable", "b:OnDisable", "b1:OnDisable", "c:OnDisable"}},
        {"the parent deactivated by a child's OnEnable stops the rest waking",
         Trigger::ActivateParent,
         Hook::OnEnable,
         Change::DeactivateParent,
         {"p:Awake", "p:OnEnable", "a:Awake", "a:OnEnable", "p:OnDisable", "a:OnDisable"}},
        {"destroying self from OnEnable ends its own activation",
         Trigger::ActivateParent,
         Hook::OnEnable,
         Change::DestroySelf,
         {"p:Awake", "p:OnEnable", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "b1:Awake", "b1:OnEnable",
          "c:Awake", "c:OnEnable", "a:OnDisable", "a:OnDestroy"}},
        {"an object created under a parent being destroyed stays, as a root",
         Trigger::DestroyParent,
         Hook::OnDisable,
         Change::CreateSibling,
         {"p:OnDisable", "a:OnDisable", "new:Awake", "new:OnEnable", "a1:OnDisable", "b:OnDisable", "b1:OnDisable",
          "c:OnDisable", "p:OnDestroy", "a:OnDestroy", "a1:OnDestroy", "b:OnDestroy", "b1:OnDestroy", "c:OnDestroy"}},
    };
    // Some sequences end with the frame step inside Pull. When A destroys itself from OnEnable, B
    // and C still wake first, A's OnDisable and OnDestroy follow at the end, and A1, which had not
    // woken, gets nothing.
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.Build(c.trigger != Trigger::ActivateParent);
        s.Arm(c.hook, c.change);
        s.Pull(c.trigger);
        EXPECT_EQ(s.journal, c.expected);
        s.ExpectConsistent();
    }
}

// Writes the application notifications it hears; the first one to hear a pause may change the world.
struct NotificationListener : Component {
    Lines* heard = nullptr;
    std::function<void()> onPause;
    void OnApplicationPause(bool) override {
        heard->push_back(gameObject()->name());
        // The callback is taken out before it is called, so it runs for one pause only, and the
        // second pause sent by the test changes nothing.
        if (onPause) std::exchange(onPause, {})();
    }
    void OnApplicationFocus(bool) override { heard->push_back("focus " + gameObject()->name()); }
};

TEST(HierarchyWalkTest, NotificationReachesWhatWasThereWhenItWasSent) {
    HeadlessWorld w;
    Lines heard;
    auto add = [&](const char* name) {
        auto* l = GameObject::Create(name)->AddComponent<NotificationListener>();
        l->heard = &heard;
        return l;
    };
    NotificationListener* first = add("First");
    add("Second");
    NotificationListener* third = add("Third");
    first->onPause = [&] {
        for (int i = 0; i < 64; ++i) add("Late"); // the scene's root list regrows
        Destroy(third->gameObject());
        // Sent while the pause is still going round, it starts from the roots of this moment:
        // First, Second and the 64 late ones. Third is already destroyed and left out.
        w.world().SendApplicationFocus(false); // a notification inside a notification
    };
    w.world().SendApplicationPause(true);
    Lines expected = {"First", "focus First", "focus Second"};
    expected.insert(expected.end(), 64, "focus Late");
    // The outer pause then goes on to Second. The late ones were not there when it was sent, and
    // Third was destroyed before its turn.
    expected.push_back("Second");
    EXPECT_EQ(heard, expected);
    heard.clear();
    w.world().SendApplicationPause(false);
    // The new pause finds First, Second and 64 late listeners: 66.
    EXPECT_EQ(heard.size(), 66u);
}

TEST(HierarchyWalkTest, VisitorMayChangeTheHierarchy) {
    HeadlessWorld w;
    GameObject* a = GameObject::Create("A");
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* a2 = GameObject::Create("A2", a->transform());
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    Lines visited;
    w.world().ForEachGameObject([&](GameObject& go) {
        visited.push_back(go.name());
        // The change is made at A1, while the root list and A's child list are both part way
        // through.
        if (&go != a1) return;
        for (int i = 0; i < 16; ++i) { // both lists being walked regrow
            GameObject::Create("New root");
            GameObject::Create("New under A", a->transform());
        }
        Destroy(b);
        a2->transform()->SetParent(c->transform()); // met again under C, which the walk has yet to reach
        GameObject::Create("New under C", c->transform());
    });
    // B is destroyed and A2 has left A, so both are passed over at their old places, and the new
    // objects in the two lists already begun are not met. C's children are read when the walk gets
    // there, which brings in A2 and the new one.
    EXPECT_EQ(visited, (Lines{"A", "A1", "C", "A2", "New under C"}));
    // A, A1, A2 and C make 4, the two batches of 16 add 32, and the one under C makes 37. B does
    // not count, although no frame has ended since it was destroyed.
    EXPECT_EQ(w.world().FindObjectsOfType<Transform>().size(), 37u);
}

// Leaves traces in the hooks an object gets on its way out.
struct Farewell : Component {
    std::vector<Ref<Recorder>>* added = nullptr;
    Ref<GameObject>* made = nullptr;
    void OnDisable() override {
        // Sixteen additions make the component list outgrow its storage while its owner is being
        // switched off.
        for (int i = 0; i < 16; ++i) added->push_back(AddRecorder(gameObject(), "added"));
    }
    // The parent passed here is already on its way out, so the new object has to end up as a root
    // instead of going down with it.
    void OnDestroy() override { *made = GameObject::Create("Made in OnDestroy", transform()); }
};

TEST(HierarchyWalkTest, FarewellHooksMayAddComponentsAndObjects) {
    HeadlessWorld w;
    Journal journal;
    LogCapture log;
    GameObject* go = GameObject::Create("Leaving");
    GameObject* child = GameObject::Create("Child", go->transform());
    AddRecorder(child, "child");
    std::vector<Ref<Recorder>> added;
    Ref<GameObject> made;
    auto* f = go->AddComponent<Farewell>();
    f->added = &added;
    f->made = &made;
    AddRecorder(go, "leaving"); // after the one whose hooks regrow the component list
    w.Step();
    journal.Take();

    Destroy(go);
    w.Step();
    // Exactly 16 also shows that OnDisable ran once; a second call would have doubled the number.
    ASSERT_EQ(added.size(), 16u);
    for (const Ref<Recorder>& r : added) EXPECT_FALSE(r) << "a component joining an absent object is absent";
    EXPECT_EQ(journal.Take(), (Lines{"leaving:OnDisable", "child:OnDisable", "leaving:OnDestroy", "child:OnDestroy"}))
        << "the added ones never wake";
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform()->parent(), nullptr) << "a destroyed parent is refused";
    EXPECT_TRUE(log.Contains("SetParent refused"));
    // The object made in OnDestroy is the one left; the leaving object and its child have been
    // freed.
    EXPECT_EQ(w.world().FindObjectsOfType<Transform>().size(), 1u);
}

// During a load, waking is held back until the scene is built, but an object instantiated from one
// of those Awakes must be fully awake when Instantiate returns. The journal shows it: the copy's
// four hooks fall between the spawner's two lines.
TEST(HierarchyWalkTest, TemplateInstantiatedFromAnAwakeOfALoadIsAwakeOnReturn) {
    HeadlessWorld w;
    Journal journal;
    Template copy("Copy", [](Transform* parent) {
        GameObject* root = GameObject::Create("T", parent);
        AddRecorder(root, "t");
        AddRecorder(GameObject::Create("Tc", root->transform()), "tc");
        return root;
    });
    struct Spawner : Component {
        const Template* tmpl = nullptr;
        void Awake() override {
            // Written straight to the recorders' journal, so these marks line up with the hooks
            // around them.
            Recorder::journal->push_back("spawner:Awake");
            Instantiate(*tmpl);
            Recorder::journal->push_back("spawner:returned");
        }
    };
    w.scenes().SetBuildList({{"Level", nullptr, [&](Scene&) {
                                  GameObject* s = GameObject::Create("S");
                                  // The template is set after AddComponent has returned, and Awake
                                  // dereferences it, so this relies on the load not waking the
                                  // spawner before the builder is done.
                                  s->AddComponent<Spawner>()->tmpl = &copy;
                                  AddRecorder(s, "s");
                                  AddRecorder(GameObject::Create("B"), "b");
                                  return true;
                              }}});
    w.scenes().LoadScene(0);
    // No frame has been stepped yet, so these hooks ran inside LoadScene itself. The spawner was
    // added to S before the recorder, hence its lines come ahead of s:Awake.
    EXPECT_EQ(journal.Take(), (Lines{"spawner:Awake", "t:Awake", "t:OnEnable", "tc:Awake", "tc:OnEnable",
                                     "spawner:returned", "s:Awake", "s:OnEnable", "b:Awake", "b:OnEnable"}));
    w.Step();
    const Lines frame = journal.Take();
    // One Start for each recorder: s, b, t and tc. Counting instead of comparing leaves the order
    // and the frame's other lines open.
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(), [](const std::string& l) { return l.ends_with(":Start"); }), 4);
}

} // namespace
