/*
 * Feeds the physics code bad shapes and a bad mass, and checks that each is logged once, by object
 * name, while the rest of the world keeps working. The shape suite takes a function that builds a
 * broken collider and, where possible, one that repairs it, and uses raycasts to see whether the
 * collider takes part. Further tests check the reflected type tables, a collider filled in through
 * them, and the layer names. A LogCapture is created before the act whose messages it counts. Type
 * registration and layer names are global, so the tests that need them set them up themselves.
 */
#include "engine/content/Reflect.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/tests/PhysicsFixture.h"

#include <algorithm>
#include <functional>

namespace engine::testing {
namespace {

// One broken shape. The complaint is only a fragment that the logged line must contain, and the
// label ends up in the test's name.
struct BadCase {
    const char* label;
    // May also change the object itself, such as its scale or its other components, before
    // returning the collider.
    std::function<Collider*(GameObject*)> make; // adds the broken collider
    const char* complaint;
    std::function<void(Collider*)> fix; // makes it sound again; null when it cannot be
};

// Takes the lists by value, so passing kQuad copies it and leaves the shared constant intact. The
// indices go in unchecked, three to a triangle; the cases below rely on that to hand over broken
// ones.
MeshCollider* Mesh(GameObject* go, std::vector<Vector3> v, std::vector<int32_t> t) {
    auto* m = go->AddComponent<MeshCollider>();
    m->SetMesh(std::move(v), std::move(t));
    return m;
}
// A flat square at y = 0 with four corners, so valid indices run from 0 to 3 and 4 is the first
// one out of range.
const std::vector<Vector3> kQuad{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};

class BadShapeTest : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadShapeTest, IsLoggedAndLeftOutWithoutHarm) {
    const BadCase& c = GetParam();
    // Lies behind the broken object on the ray's path: the ray starts at z = -5, passes the origin
    // and reaches this box at z = 9.5.
    GameObject* sound = Box("Sound", {0, 0, 10}, {1, 1, 1});
    GameObject* broken = GameObject::Create("Broken");
    // Created before the collider, so a complaint is caught whether it comes on creation or during
    // a step.
    LogCapture log;
    Collider* collider = c.make(broken);
    Steps(5);
    // The message prints the first logged line, but only if there is one, since indexing an empty
    // list is undefined.
    EXPECT_TRUE(log.Contains("Broken")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_TRUE(log.Contains(c.complaint)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_TRUE(log.Contains("gets no physics"));
    EXPECT_EQ(log.Lines().size(), 1u); // once, not every step
    EXPECT_FALSE(collider->inWorld());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit)); // the rest of the world works
    // Reaching the far box shows that the broken collider at the origin does not block the ray.
    EXPECT_EQ(hit.collider->gameObject(), sound);
    // An empty std::function tests as false, so cases without a repair end here.
    if (!c.fix) return;
    c.fix(collider);
    // The repair only changes a field, the scale or the mesh; the test gives the world one step to
    // take the collider in.
    Steps(1);
    EXPECT_TRUE(collider->inWorld());
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    // The repaired collider is nearer than the box at z = 10, so the same ray now stops at it.
    EXPECT_EQ(hit.collider->gameObject(), broken);
}

// Adds the component first and writes the size afterwards, so the bad value is in place before the
// first step. The two helpers below work the same way.
Collider* BoxOf(GameObject* go, Vector3 size) {
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    return b;
}
Collider* SphereOf(GameObject* go, float radius) {
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
}
// The cases below expect direction 3 to be refused and 2 to be accepted.
Collider* CapsuleOf(GameObject* go, float radius, int32_t direction) {
    auto* c = go->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->direction = direction;
    return c;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapeTest,
    ::testing::Values(
        BadCase{"zeroSizedBox", [](GameObject* go) { return BoxOf(go, {0, 1, 1}); }, "degenerate size",
                [](Collider* c) { static_cast<BoxCollider*>(c)->size = {1, 1, 1}; }},
        BadCase{"negativeBox", [](GameObject* go) { return BoxOf(go, {1, -2, 1}); }, "degenerate size", nullptr},
        BadCase{"boxOnAFlattenedObject",
                [](GameObject* go) {
                    // The box's own size is valid here; the zero y scale makes its height 1 * 0 =
                    // 0. That is why the repair restores the scale and not the size.
                    go->transform()->SetLocalScale({1, 0, 1});
                    return BoxOf(go, {1, 1, 1});
                },
                "degenerate size", [](Collider* c) { c->transform()->SetLocalScale({1, 1, 1}); }},
        BadCase{"zeroSphere", [](GameObject* go) { return SphereOf(go, 0); }, "degenerate radius",
                [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 0.5f; }},
        BadCase{"sphereNotANumber", [](GameObject* go) { return SphereOf(go, std::nanf("")); }, "degenerate radius",
                nullptr},
        BadCase{"negativeCapsule", [](GameObject* go) { return CapsuleOf(go, -1, 1); }, "degenerate radius",
                [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 0.5f; }},
        BadCase{"capsuleDirection", [](GameObject* go) { return CapsuleOf(go, 0.5f, 3); }, "direction 3",
                [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 2; }},
        BadCase{"emptyMesh", [](GameObject* go) -> Collider* { return go->AddComponent<MeshCollider>(); }, "no triangles",
                [](Collider* c) { static_cast<MeshCollider*>(c)->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {0, 1, 2}); }},
        BadCase{"meshIndexOutOfRange", [](GameObject* go) -> Collider* { return Mesh(go, kQuad, {0, 1, 4}); }, "index 4",
                nullptr},
        BadCase{"meshIndexNegative", [](GameObject* go) -> Collider* { return Mesh(go, kQuad, {0, -1, 2}); }, "index -1",
                nullptr},
        BadCase{"meshIndicesNotTriples", [](GameObject* go) -> Collider* { return Mesh(go, kQuad, {0, 1, 2, 3}); },
                "not a multiple of 3", nullptr},
        BadCase{"meshOnARigidBody",
                [](GameObject* go) -> Collider* {
                    // The mesh itself is well formed, so the body on the same object is the only
                    // thing to complain about.
                    go->AddComponent<Rigidbody>()->useGravity = false;
                    return Mesh(go, kQuad, {0, 3, 2});
                },
                "rigid body", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(PhysicsTest, BadMassIsRefusedAndTheBodyKeepsWorking) {
    Floor();
    // The last argument is the mass, which the check below expects to get back.
    GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f, 3.0f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Lets the body start out with its good mass before the log is captured.
    Steps(1);
    LogCapture log;
    // A plain field write, so nothing can object until the next step, which logs the refusal and
    // puts the last good value back.
    rb->mass = 0;
    Steps(1);
    EXPECT_TRUE(log.Contains("Ball"));
    EXPECT_TRUE(log.Contains("mass"));
    EXPECT_EQ(rb->mass, 3.0f);
    // The 1.5 m fall takes about 0.55 s, which leaves time to settle. It also shows that the
    // refusal is not logged again on later steps.
    Seconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PhysicsTypesTest, RegistersEveryComponentWithItsAuthoredFields) {
    RegisterPhysicsTypes();
    // Fields are listed in the order AllFields gives them: for the colliders, the two shared ones
    // come first and then their own.
    struct Expect {
        const char* type;
        std::vector<std::string> fields;
    };
    const std::vector<Expect> table{
        {"BoxCollider", {"isTrigger", "sharedMaterial", "center", "size"}},
        {"SphereCollider", {"isTrigger", "sharedMaterial", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "sharedMaterial", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "sharedMaterial", "vertices", "triangles"}},
        {"CharacterController",
         {"isTrigger", "sharedMaterial", "center", "radius", "height", "stepOffset", "slopeLimit", "skinWidth",
          "minMoveDistance"}},
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "collisionDetectionMode", "maxAngularVelocity"}},
        {"PhysicMaterial", {"dynamicFriction", "staticFriction", "bounciness", "frictionCombine", "bounceCombine"}},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.type);
        const content::TypeInfo* type = content::TypeRegistry::Get().Find(e.type);
        ASSERT_NE(type, nullptr);
        std::vector<std::pair<const content::TypeInfo*, const content::FieldInfo*>> fields;
        type->AllFields(fields);
        std::vector<std::string> names;
        for (const auto& f : fields) names.push_back(f.second->name);
        // Compares whole lists, so a missing, extra or reordered field fails. Adding an authored
        // field means adding it to the table too.
        EXPECT_EQ(names, e.fields);
        // An asset type needs a way to create the asset, any other type a way to add itself to an
        // object.
        EXPECT_TRUE(type->role == content::TypeRole::Asset ? bool(type->createAsset) : bool(type->addComponent));
    }
}

TEST_F(PhysicsTest, AuthoredFieldsShapeTheCollider) {
    RegisterPhysicsTypes();
    const content::TypeInfo* type = content::TypeRegistry::Get().Find("BoxCollider");
    ASSERT_NE(type, nullptr);
    GameObject* go = GameObject::Create("Authored");
    w.world().BeginBatch(); // the loader fills fields before the object wakes
    Component* c = type->addComponent(*go);
    // Field addresses are worked out from this pointer, not from the Component pointer directly.
    void* self = type->fromObject(c);
    *static_cast<Vector3*>(type->FindField("size")->address(self)) = {4, 1, 1};
    *static_cast<bool*>(type->FindField("isTrigger")->address(self)) = true;
    w.world().EndBatch();
    RaycastHit hit;
    const auto all = Physics::AllLayers;
    // The box is a trigger by now, so the query has to ask for triggers. With a width of 4 its
    // near face is at x = -2, which is 8 m from the start.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, Mathf::Infinity, all, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // Nothing else is in the way, so a miss shows that isTrigger was taken over; a solid box would
    // still be hit.
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::Ignore));
}

TEST(LayerMaskTest, NamesAndMasks) {
    // Names are shared by the whole process, so the test starts from the built-in set and restores
    // it at the end.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Enemy"));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Enemy");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Each name sets the bit of its layer: 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask("Default", "Enemy"), (1 << 0) | (1 << 9));
    EXPECT_EQ(LayerMask::GetMask(), 0);
    {
        LogCapture log;
        // An unknown name is logged and adds no bit, while the known ones still count: only bit 4
        // is set, giving 16.
        EXPECT_EQ(LayerMask::GetMask("Water", "Nowhere"), 1 << 4);
        EXPECT_TRUE(log.Contains("Nowhere"));
        EXPECT_FALSE(LayerMask::SetLayerName(10, "Enemy")); // taken by layer 9
        // Layers are bits of a 32-bit mask, so the highest valid index is 31.
        EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
        // One line for the unknown name and one for each of the two refused calls.
        EXPECT_EQ(log.Lines().size(), 3u);
    }
    const LayerMask mask = LayerMask::GetMask("Enemy");
    EXPECT_EQ(int32_t(mask), 1 << 9);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 9), false);
    // Drops the custom name so that it cannot leak into tests that run later.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

} // namespace
} // namespace engine::testing
