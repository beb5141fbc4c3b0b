/*
 * Checks ray casts, sphere overlaps and collider bounds against small scenes whose answers can be
 * worked out by hand. RaycastTest and OverlapTest build a fixed scene in SetUp, and the other
 * tests build their own on the plain physics fixture. Many queries run straight after the objects
 * are created, so they also require new or changed colliders to be visible without a step; Steps
 * is called where a test lets the simulation take up poses first. Filtering by layer mask, trigger
 * mode and the global trigger setting is tested for both kinds of query.
 */
#include "engine/physics/tests/PhysicsFixture.h"

#include <algorithm>

namespace engine::testing {
namespace {

using Q = QueryTriggerInteraction;

constexpr int kNearLayer = 8;
constexpr int kFarLayer = 9;

// Along +z from the origin: an "Ignore Raycast" box, a trigger, a box on layer 8, a box on layer 9.
class RaycastTest : public PhysicsTest {
protected:
    // Each box is one unit deep, so a ray from the origin meets its face half a unit before its
    // centre: at 1.5, 2.5, 4.5 and 9.5. The distances expected below come from these numbers.
    void SetUp() override {
        Box("Hidden", {0, 0, 2}, {1, 1, 1}, 2);
        Box("Trigger", {0, 0, 3}, {1, 1, 1})->GetComponent<BoxCollider>()->isTrigger = true;
        Box("Near", {0, 0, 5}, {1, 1, 1}, kNearLayer);
        Box("Far", {0, 0, 10}, {1, 1, 1}, kFarLayer);
    }
};

struct RayCase {
    const char* label;
    int32_t mask;
    Q triggers;
    // Value given to Physics::queriesHitTriggers for the case; it decides the result only when
    // triggers is UseGlobal.
    bool globalTriggers;
    float maxDistance;
    const char* expected; // empty: no hit
    float distance;
};

class RaycastTableTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTableTest, FindsTheClosestHitOnTheMaskedLayers) {
    const RayCase& c = GetParam();
    // This changes a global, which the fixture's destructor resets, so the order of the cases does
    // not matter.
    Physics::queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected[0] != 0);
    // The overload without a hit result must agree with the one that fills it in.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers), found);
    if (!found) return;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z, so the z of the hit point equals the
    // distance. The normal points back towards the ray, hence -1.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

constexpr float kInf = Mathf::Infinity;
// One bit per layer: 1 << 8 is 256 and 1 << 9 is 512, so this mask is 768.
const int32_t kBoth = (1 << kNearLayer) | (1 << kFarLayer);
const int32_t kDefault = Physics::DefaultRaycastLayers;

// The two limits 4.4 and 4.6 bracket the face of "Near" at 4.5, so the first misses and the second
// hits. The last argument turns each label into a test name, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTableTest,
    ::testing::Values(RayCase{"defaultsSeeTriggersNotIgnoreRaycast", kDefault, Q::UseGlobal, true, kInf, "Trigger",
                              2.5f},
                      RayCase{"ignoreTriggers", kDefault, Q::Ignore, true, kInf, "Near", 4.5f},
                      RayCase{"globalSettingOff", kDefault, Q::UseGlobal, false, kInf, "Near", 4.5f},
                      RayCase{"collideOverridesGlobal", kDefault, Q::Collide, false, kInf, "Trigger", 2.5f},
                      RayCase{"allLayers", Physics::AllLayers, Q::Ignore, true, kInf, "Hidden", 1.5f},
                      RayCase{"farLayerOnly", 1 << kFarLayer, Q::UseGlobal, true, kInf, "Far", 9.5f},
                      RayCase{"bothLayers", kBoth, Q::UseGlobal, true, kInf, "Near", 4.5f},
                      RayCase{"tooShort", kBoth, Q::UseGlobal, true, 4.4f, "", 0},
                      RayCase{"justLongEnough", kBoth, Q::UseGlobal, true, 4.6f, "Near", 4.5f},
                      RayCase{"emptyMask", 0, Q::Collide, true, kInf, "", 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RaycastTest, OddRaysAreHandled) {
    RaycastHit hit;
    // The direction's length does not matter; a ray starting inside a collider does not see it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit, 6, kBoth));
    // The direction has length 7, yet the distance comes back in world units; the limit of 6 is in
    // world units too.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The origin is the centre of "Near", so the ray passes out of that box and goes on to "Far".
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, kInf, kBoth));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
    // Input that cannot give a hit must return false: a zero direction, a ray pointing away from
    // the scene, a negative length and an origin at infinity.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({0, Mathf::Infinity, 0}, {0, 0, 1}, hit));
}

using QueryTest = PhysicsTest;

// A player looks out of its own body: the camera sits inside the body's capsule, and what the eye
// ray finds must be the door ahead, not the body.
TEST_F(QueryTest, ARayStartingInsideAConvexBodyDoesNotSeeIt) {
    // The door spans y from 0.7 to 2.7, so it covers both eye heights used below, 1.7 and 0.9.
    Box("Door", {0, 1.7f, 3}, {1, 2, 0.1f});
    GameObject* capsule = GameObject::Create("Capsule");
    auto* c = capsule->AddComponent<CapsuleCollider>();
    c->center = {0, 0.9f, 0};
    c->height = 1.8f;
    GameObject* body = GameObject::Create("Body");
    // The controller is shifted 0.2 along z from the plain capsule, so the two bodies overlap
    // without coinciding and the eye rays have to ignore both.
    body->transform()->SetPosition({0, 0, 0.2f});
    auto* cc = body->AddComponent<CharacterController>();
    cc->center = {0, 0.9f, 0};
    cc->height = 1.8f;
    Steps(1);
    for (const Vector3 eye : {Vector3{0, 1.7f, 0}, Vector3{0, 1.7f, 0.2f}, Vector3{0, 0.9f, 0}}) {
        // The sums 1.7, 1.9 and 0.9 differ, so a failure message tells which eye position it
        // belongs to.
        SCOPED_TRACE(eye.z + eye.y);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(eye, {0, 0, 1}, hit, 10, Physics::AllLayers));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Door");
    }
    // From outside, the body is seen as before.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.9f, -2}, {0, 0, 1}, hit, 10, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Capsule");
    // From z = -2 a distance of 1.5 puts the surface at z = -0.5, in front of the controller,
    // which sits further along the ray.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-2f);
}

TEST_F(QueryTest, InfiniteRayReachesFarColliders) {
    Box("Distant", {3000, 0, 4000}, {10, 10, 10});
    RaycastHit hit;
    // The direction is (0.6, 0, 0.8), and the box centre lies 5000 away along it. The ray enters
    // through the face at z = 3995, after 3995 / 0.8 = 4993.75, which the tolerance of 2 covers.
    const Vector3 dir = Vector3{3, 0, 4}.normalized();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, dir, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Distant");
    EXPECT_NEAR(hit.distance, 4994.0f, 2.0f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, dir, 4000.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, -dir));
}

TEST_F(QueryTest, HitOnAChildColliderReportsItsBody) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0, 5});
    body->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* part = GameObject::Create("Part", body->transform());
    // The part's centre ends up at z = 5 + 1 = 6, and the expected 5.5 is its surface half a unit
    // nearer.
    part->transform()->SetLocalPosition({0, 0, 1});
    auto* partCollider = part->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, partCollider);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    // With a Rigidbody above the collider, the hit names the body's transform and not the part's;
    // hit.collider still tells which part was struck.
    EXPECT_EQ(hit.transform, body->transform());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(QueryTest, MovedPartsOfABodyAreFollowed) {
    // Runs once with a single collider under the body and once with two, so that both a lone part
    // and one of several are followed. The second part sits at x = -3, clear of the rays.
    for (int parts = 1; parts <= 2; ++parts) {
        SCOPED_TRACE(parts);
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* arm = nullptr;
        for (int i = 0; i < parts; ++i) {
            GameObject* part = GameObject::Create("Part", body->transform());
            part->transform()->SetLocalPosition({-3.0f * float(i), 0, 5});
            part->AddComponent<SphereCollider>();
            if (i == 0) arm = part;
        }
        Steps(1);
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
        arm->transform()->SetLocalPosition({3, 0, 5}); // animated by code
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 10.0f));
        EXPECT_EQ(hit.collider->gameObject(), arm);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        // The old place must be empty as well: a stale copy of the arm at x = 0 would still be
        // hit.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
        // The body goes before the next pass, or its arm left at x = 3 could answer the ray meant
        // for the new one.
        Destroy(body);
        Steps(1);
    }
}

TEST_F(QueryTest, DisabledColliderIsOutOfTheWorld) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1})->GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(false);
    // No step runs between these calls, so disabling, enabling and destroying must each take
    // effect for the very next query.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(box->inWorld());
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Destroy(box); // absent from the call on
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, MeshColliderIsHitFromItsFrontOnly) {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, 1, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    // Both triangles are wound so that the cross product of their edges points up: for 0, 3, 2 it
    // is (0, 0, 10) x (10, 0, 10) = (0, 100, 0). Reversing the order would turn the front
    // downwards and swap the two results below.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 3, 2, 0, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The ray comes down at x = z = 1, right on the diagonal that the two triangles share, so
    // either index is correct.
    EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
    EXPECT_FALSE(Physics::Raycast({1, -10, 1}, {0, 1, 0}, hit));
}

TEST_F(QueryTest, BoundsFollowShapeScaleAndPose) {
    GameObject* go = Box("Crate", {1, 2, 3}, {2, 4, 6});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    const Bounds b = go->GetComponent<Collider>()->bounds();
    EXPECT_NEAR((b.center - Vector3{1, 2, 3}).magnitude(), 0.0f, 1e-4f);
    // Size (2, 4, 6) scaled by (2, 1, 1) gives (4, 4, 6), with half extents (2, 2, 3).
    EXPECT_NEAR((b.extents - Vector3{3, 2, 2}).magnitude(), 0.0f, 1e-3f); // x and z swapped by the turn
    GameObject* capsule = GameObject::Create("Capsule");
    auto* c = capsule->AddComponent<CapsuleCollider>();
    c->center = {0, 1, 0};
    c->direction = 0;
    // Direction 0 lays the capsule along x, so the long half extent is on x. No step has run since
    // it was created.
    EXPECT_NEAR((c->bounds().extents - Vector3{1, 0.5f, 0.5f}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(c->bounds().center.y, 1.0f, 1e-4f);
    capsule->SetActive(false);
    EXPECT_EQ(c->bounds().size(), Vector3::zero());
}

// Seven colliders touch a sphere of radius 10 at the origin; two more stay outside it.
class OverlapTest : public PhysicsTest {
protected:
    // "Edge" reaches in to z = 12 - 3 = 9. The nearest edge of "Corner" passes through (7.5, 7.5),
    // about 10.6 from the origin, so a test of bounding boxes alone would wrongly count it.
    void SetUp() override {
        for (int i = 0; i < 4; ++i) Box("In" + std::to_string(i), {float(i) * 2, 0, 0}, {1, 1, 1});
        Box("Edge", {0, 0, 12}, {6, 6, 6}); // only its near face is inside
        Box("Layered", {0, 3, 0}, {1, 1, 1}, kNearLayer);
        Box("Zone", {0, -3, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->isTrigger = true;
        Box("Outside", {20, 0, 0}, {1, 1, 1});
        Box("Corner", {8, 8, 0}, {1, 1, 1}); // its box reaches into the sphere's bounding box only
    }
    std::vector<std::string> Names(const Collider* const* list, int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(list[i]->gameObject()->name());
        return names;
    }
};

TEST_F(OverlapTest, CountIsCappedAtTheBufferInTheWorldsOrder) {
    const std::vector<Collider*> all = Physics::OverlapSphere({0, 0, 0}, 10);
    std::vector<std::string> names = Names(all.data(), static_cast<int>(all.size()));
    // Only a copy is sorted, to compare the set of names; the unsorted list keeps the world's
    // order for the checks in the loop.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Edge", "In0", "In1", "In2", "In3", "Layered", "Zone"}));
    // Sizes from 0 to 9 cover an empty buffer, each partial fill, an exact fit at 7 and spare
    // room. A short buffer must hold the first entries of the full result, not some other
    // selection.
    for (int size = 0; size <= 9; ++size) {
        SCOPED_TRACE(size);
        std::vector<Collider*> buffer(static_cast<size_t>(size), nullptr);
        const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer);
        ASSERT_EQ(n, std::min(size, 7));
        EXPECT_EQ(Names(buffer.data(), n), std::vector<std::string>(names.begin(), names.begin() + n));
    }
}

TEST_F(OverlapTest, MaskAndTriggerSettingFilter) {
    Collider* buffer[16];
    // Leaving out one layer drops "Layered", and ignoring triggers drops "Zone", so each takes the
    // seven down to six.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 16, ~(1 << kNearLayer)), 6);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 16, Physics::AllLayers, Q::Ignore), 6);
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 16), 6);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 16, Physics::AllLayers, Q::Collide), 7);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 16, 1 << kNearLayer), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1, buffer, 16), 0);
    // A zero radius still works as a point test, here at the centre of "Outside", whereas the
    // negative radius above finds nothing.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 0, 0}, 0, buffer, 16), 1);
}

TEST_F(QueryTest, OverlapReportsEachChildColliderOfABodyOnce) {
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->useGravity = false;
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create("Part" + std::to_string(i), body->transform());
        // The parts sit at x = -1 and x = 1, both within reach of the sphere of radius 2.
        part->transform()->SetLocalPosition({float(i) * 2 - 1, 0, 0});
        part->AddComponent<BoxCollider>();
    }
    Collider* buffer[8];
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, buffer, 8);
    ASSERT_EQ(n, 2);
    EXPECT_NE(buffer[0], buffer[1]);
    EXPECT_EQ(buffer[0]->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

} // namespace
} // namespace engine::testing
