/*
 * Loads the shipped prop templates and checks that each is wired up well enough to work when hit.
 * Place makes an instance of a template, Tagged finds the component in it and checks the object it
 * sits on, and the test then raises the components' flags and looks for their reactions after
 * stepping. The database is shared by the suite, while each test gets its own instances.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "kits/rig/RigTypes.h"
#include "kits/rig/tests/PropFixture.h"

namespace kits::rig::testing {
namespace {

// The shipped prop templates: the tag a bullet reads on the collider it touches, the component it
// then flags on that same object, and a reaction of that component to the flag.
class PropContentTest : public PropTest {
protected:
    PropContentTest() {
        // Templates are asked for only in Place, so registering here still comes before any of
        // them is loaded.
        engine::RegisterEngineTypes();
        RegisterRigBodyTypes();
    }
    // The database outlives every test's world, as the game's does: components point at its clips.
    static void SetUpTestSuite() { db = std::make_unique<engine::content::AssetDatabase>(STRIKE_CONTENT_DIR); }
    static void TearDownTestSuite() { db.reset(); }

    engine::GameObject* Place(const char* path, engine::Vector3 at) {
        const auto tmpl = db->LoadTemplate(path);
        EXPECT_NE(tmpl, nullptr) << engine::content::JoinErrors(db->loadErrors());
        // EXPECT records a failure and carries on, and ASSERT cannot be used in a function that
        // returns a value, so null is handed back for the caller to assert on.
        if (!tmpl) return nullptr;
        return engine::Instantiate(*tmpl, at, engine::Quaternion::identity());
    }
    template <class C>
    static C* Tagged(engine::GameObject* root, const char* tag) {
        C* c = root->GetComponentInChildren<C>();
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        EXPECT_EQ(c->gameObject()->tag(), tag);
        EXPECT_NE(c->gameObject()->template GetComponent<engine::Collider>(), nullptr);
        return c;
    }

    static inline std::unique_ptr<engine::content::AssetDatabase> db;
};

TEST_F(PropContentTest, ShippedPropsCarryTheirTagsCollidersSoundsAndReact) {
    DamageLog* victim = Victim({0, 0.5f, -3});
    // The props stand 20 m apart, to keep the barrel's blast from being what sets off the other
    // two.
    engine::GameObject* barrel = Place("templates/props/ExplosiveBarrel", {0, 0, 0});
    engine::GameObject* tank = Place("templates/props/GasTank", {20, 0, 0});
    engine::GameObject* board = Place("templates/props/Target", {-20, 0, 0});
    ASSERT_TRUE(barrel && tank && board);
    auto* b = Tagged<ExplosiveBarrel>(barrel, "ExplosiveBarrel");
    auto* g = Tagged<GasTank>(tank, "GasTank");
    auto* t = Tagged<Target>(board, "Target");
    ASSERT_TRUE(b && g && t);
    for (const engine::AudioClip* clip : {b->explosionClip, g->explosionClip, g->leakClip, t->hitClip, t->riseClip}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f) << clip->name();
    }
    ASSERT_TRUE(b->effect && b->body && g->jet && t->pivot);
    // Both must start hidden, or finding them active after the hit would prove nothing.
    EXPECT_FALSE(b->effect->gameObject()->activeSelf());
    EXPECT_FALSE(g->jet->activeSelf());
    Steps(1);

    b->explode = true;
    g->isHit = true;
    t->isHit = true;
    Steps(2);
    EXPECT_TRUE(b->IsExploded());
    EXPECT_FALSE(b->body->activeSelf());
    EXPECT_TRUE(b->effect->IsPlaying());
    EXPECT_TRUE(b->audioSource->isPlaying());
    ASSERT_EQ(victim->hits.size(), 1u);
    // Only the sign is checked, so the barrel's damage can be tuned in the content without
    // touching this test.
    EXPECT_GT(victim->hits[0].amount, 0);
    EXPECT_TRUE(g->IsLeaking());
    EXPECT_TRUE(g->jet->activeSelf());
    EXPECT_TRUE(g->audioSource->isPlaying());
    EXPECT_EQ(t->state(), Target::State::Falling);
    EXPECT_TRUE(t->audioSource->isPlaying());
}

} // namespace
} // namespace kits::rig::testing
