/*
 * Pins down the order in which the engine calls component hooks, and when activation, destruction,
 * queries and reparenting take effect. Recorder components append "label:Hook" lines to the
 * fixture's journal; a test acts on a headless world, steps it, and compares the lines with an
 * exact list. Take() also empties the journal, so a comparison covers just what happened since the
 * previous Take(). Tests that care only about later events step once and throw the setup lines
 * away first.
 */
#include "engine/core/Template.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/core/tests/Recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    HeadlessWorld w;
    // Declared after the world, so it is destroyed first: its destructor sets Recorder::journal to
    // null, and a hook called while the world is torn down is dropped instead of being written to
    // a dead vector.
    Journal journal;
};

// A parent with one child, each recording; label prefix tells the copies apart.
Template PairTemplate(const std::string& prefix) {
    // The prefix is captured by value: a builder called after this function has returned could not
    // use a reference to the caller's temporary string.
    return Template("Pair", [prefix](Transform* parent) {
        GameObject* root = GameObject::Create(prefix + "Root", parent);
        // The recorder is added before the child exists: its Awake must still wait for the whole copy.
        AddRecorder(root, prefix + "root");
        GameObject* child = GameObject::Create(prefix + "Child", root->transform());
        AddRecorder(child, prefix + "child");
        return root;
    });
}

TEST_F(LifecycleTest, SceneLoadAwakesEverythingBeforeAnyStart) {
    w.scenes().SetBuildList({{"Level", nullptr, [](Scene&) {
                                  AddRecorder(GameObject::Create("A"), "a");
                                  AddRecorder(GameObject::Create("B"), "b");
                                  return true;
                              }}});
    w.scenes().LoadScene(0);
    // Awake and OnEnable run inside LoadScene, before a frame is stepped. They go object by
    // object, so b is not yet awake when a gets OnEnable.
    EXPECT_EQ(journal.Take(), (Lines{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    w.Step();
    // The first frame runs both pending Starts before the first Update, so an Update may rely on
    // the other object having started.
    EXPECT_EQ(journal.Take(), (Lines{"a:Start", "b:Start", "a:Update", "b:Update"}));
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"a:Update", "b:Update"}));
}

TEST_F(LifecycleTest, InstantiationWaitsForTheWholeCopy) {
    Template pair = PairTemplate("");
    GameObject* root = Instantiate(pair, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(journal.Take(), (Lines{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(root->transform()->position(), (Vector3{1, 2, 3}));
    // The child was built without an offset, so it must land exactly on the root: (1, 2, 3) + (0,
    // 0, 0).
    EXPECT_EQ(root->transform()->GetChild(0)->position(), (Vector3{1, 2, 3}));
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"root:Start", "child:Start", "root:Update", "child:Update"}));
}

// The act callback receives the parent, its child and the child's recorder; expected lists what is
// journaled during the act itself, with no frame stepped afterwards.
struct ActivationCase {
    const char* name;
    std::function<void(GameObject* parent, GameObject* child, Recorder* c)> act;
    Lines expected;
};

// WithParamInterface is used because LifecycleTest already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class ActivationTest : public LifecycleTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, HooksFollowActivation) {
    GameObject* parent = GameObject::Create("P");
    AddRecorder(parent, "p");
    GameObject* child = GameObject::Create("C", parent->transform());
    Recorder* c = AddRecorder(child, "c");
    // Gets Awake, OnEnable, Start and the first Update out of the way, so that only the effects of
    // the act are compared.
    w.Step();
    journal.Take();
    GetParam().act(parent, child, c);
    // With no Step in between, the activation hooks have to be called synchronously. DestroyParent
    // expects an empty list for the same reason: its hooks wait for the end of the frame.
    EXPECT_EQ(journal.Take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationTest,
    ::testing::Values(
        ActivationCase{"DeactivateParent", [](GameObject* p, GameObject*, Recorder*) { p->SetActive(false); },
                       Lines{"p:OnDisable", "c:OnDisable"}},
        ActivationCase{"ReactivateParent",
                       [](GameObject* p, GameObject*, Recorder*) {
                           p->SetActive(false);
                           p->SetActive(true);
                       },
                       Lines{"p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}},
        ActivationCase{"ChildInactiveStaysQuiet",
                       [](GameObject* p, GameObject* ch, Recorder*) {
                           // The child is switched off by its own flag first, so the parent's
                           // toggles change nothing for it: one c:OnDisable, and no OnEnable when
                           // the parent returns.
                           ch->SetActive(false);
                           p->SetActive(false);
                           p->SetActive(true);
                       },
                       Lines{"c:OnDisable", "p:OnDisable", "p:OnEnable"}},
        ActivationCase{"DisableComponentOnly", [](GameObject*, GameObject*, Recorder* c) { c->SetEnabled(false); },
                       Lines{"c:OnDisable"}},
        ActivationCase{"DisabledComponentIgnoresActivation",
                       [](GameObject* p, GameObject*, Recorder* c) {
                           // A disabled component is out of the game already, so toggling its
                           // parent must not send it a second OnDisable or bring it back.
                           c->SetEnabled(false);
                           p->SetActive(false);
                           p->SetActive(true);
                       },
                       Lines{"c:OnDisable", "p:OnDisable", "p:OnEnable"}},
        ActivationCase{"DestroyParent", [](GameObject* p, GameObject*, Recorder*) { Destroy(p); }, Lines{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DestructionIsDeferredAndQueriesSkipAtOnce) {
    GameObject* parent = GameObject::Create("P");
    AddRecorder(parent, "p");
    GameObject* child = GameObject::Create("C", parent->transform());
    AddRecorder(child, "c");
    w.Step();
    journal.Take();
    // Both references are taken while the objects are alive. They must turn false as soon as
    // Destroy returns, even the one to a component on the child, which was not destroyed by name.
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRecorder = child->GetComponent<Recorder>();

    Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(w.world().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(w.world().FindByPath("/P"), nullptr);
    EXPECT_TRUE(journal.lines.empty()); // hooks wait for the end of the frame

    // OnDisable goes to the whole hierarchy before the first OnDestroy, parent ahead of child in
    // both passes.
    w.Step();
    // The destroyed objects get no more updates, only their farewell hooks.
    EXPECT_EQ(journal.Take(), (Lines{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(w.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    // The object is already inactive when the component is added, so no hook may run yet, not even
    // Awake.
    AddRecorder(go, "s");
    w.RunFrames(2);
    EXPECT_TRUE(journal.lines.empty());
    go->SetActive(true);
    // The journal is read only after this step, so the test fixes the order of the four hooks but
    // not whether Awake runs inside SetActive or in the frame.
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"s:Awake", "s:OnEnable", "s:Start", "s:Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("Go");
    // The batch holds the hooks back until EndBatch. By then the label is set and the component is
    // disabled, so the journal gets r:Awake and no OnEnable.
    w.world().BeginBatch();
    Recorder* r = AddRecorder(go, "r");
    r->SetEnabled(false);
    w.world().EndBatch();
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"r:Awake"}));
    r->SetEnabled(true);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, ComponentQueries) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    Recorder* rootRec = AddRecorder(root, "root");
    Recorder* leafRec = AddRecorder(leaf, "leaf");
    // The search begins with the object itself: root finds its own recorder, while mid has none
    // and goes down to the leaf.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rootRec);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), leafRec);
    // The upward search also includes the starting object and returns the nearest first; mid adds
    // nothing.
    EXPECT_EQ((leaf->GetComponentsInParent<Recorder>()), (std::vector<Recorder*>{leafRec, rootRec}));
    mid->SetActive(false);
    // Inactive objects are skipped unless true is passed, and leaf counts as inactive because mid
    // is. From root the plain search finds 1 recorder, the full one 2.
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), leafRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(w.world().FindByPath("Untitled:/Root/Mid/Leaf"), leaf);
    EXPECT_EQ(leaf->path(), "Untitled:/Root/Mid/Leaf");
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = AddRecorder(go, "r");
    w.Step();
    journal.Take();
    Destroy(r);
    // The query must miss the component at once, although its hooks run only in the next step.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    w.Step();
    EXPECT_EQ(journal.Take(), (Lines{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(go->components().size(), 1u); // the Transform
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseOrLocalPose) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 0});
    // A yaw of 90 degrees turns A's forward to +X and its right to -Z; the expected positions
    // below follow from that.
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({10, 0, 5});

    // With true the world pose is kept. B is 5 along world +Z from A, which is A's left, hence the
    // local position (-5, 0, 0).
    b->transform()->SetParent(a->transform(), true);
    EXPECT_TRUE(Vector3::Distance(b->transform()->position(), {10, 0, 5}) < 1e-4f);
    EXPECT_TRUE(Vector3::Distance(b->transform()->localPosition(), {-5, 0, 0}) < 1e-4f);

    GameObject* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({0, 0, 1});
    // With false the local pose is kept, so the world position changes instead.
    c->transform()->SetParent(a->transform(), false);
    // forward of A is +X, so its local +Z lies one metre along +X
    EXPECT_TRUE(Vector3::Distance(c->transform()->position(), {11, 0, 0}) < 1e-4f);

    // A cycle is refused.
    a->transform()->SetParent(c->transform());
    // C is already a child of A, so A must stay a root.
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(LifecycleTest, LookAtPointsForwardAtTarget) {
    GameObject* go = GameObject::Create("Eye");
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->LookAt(Vector3{5, 0, 0});
    EXPECT_TRUE(Vector3::Distance(go->transform()->forward(), Vector3::right()) < 1e-4f);
    // Forward alone would leave the roll around it free; checking up as well fixes the whole
    // rotation.
    EXPECT_TRUE(Vector3::Distance(go->transform()->up(), Vector3::up()) < 1e-4f);
}

} // namespace
