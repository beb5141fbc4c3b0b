/*
 * Tests the Animation component, which plays single clips without a state machine, and the checks
 * an AnimationClip makes on loading. The fixture builds a door with a child leaf, a one-second
 * opening clip that ends in an event, and a looping scale clip. Tests start playback themselves,
 * advance the headless world and compare the leaf angle, the scale and the event count with what
 * the linear curves give at that time.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/tests/ControllerBuilders.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

struct DoorEvents : Component {
    int opened = 0;
    void Opened() { ++opened; }
    STRIKE_REFLECT(DoorEvents, Component) { r.Method("Opened", &DoorEvents::Opened); }
};

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        RegisterAnimationTypes();
        content::TypeRegistry::Get().Register<DoorEvents>();
        open.SetAssetPath("assets/doors/Open");
        open.length = 1;
        // Only the y channel has a curve, rising from 0 to 90 degrees over one second, so the
        // expected angle is 90 times the elapsed seconds.
        open.curves = {
            Curve("Leaf", TransformProperty::LocalRotation, std::nullopt, AnimationCurve::Linear(0, 0, 1, 90))};
        open.events = {Ev(1, "Opened")};
        wobble.name = "Wobble";
        wobble.length = 0.5f;
        wobble.loop = true;
        wobble.curves = {Curve("", TransformProperty::LocalScale, AnimationCurve::Linear(0, 1, 0.5f, 2))};
        std::string error;
        // A constructor cannot use the ASSERT macros, because they return from the function on
        // failure, so EXPECT reports the error instead.
        EXPECT_TRUE(open.OnLoaded(error)) << error;
        EXPECT_TRUE(wobble.OnLoaded(error)) << error;

        go = GameObject::Create("Door");
        leaf = GameObject::Create("Leaf", go->transform())->transform();
        events = go->AddComponent<DoorEvents>();
        animation = go->AddComponent<Animation>();
        // Automatic play would start the clip on the first frames and upset the tests that expect
        // it to be idle until Play.
        animation->playAutomatically = false;
        animation->clip = &open;
        animation->clips = {&wobble};
    }
    float LeafAngle() const { return leaf->localEulerAngles().y; }

    // Declared before the world, so the clips are destroyed after it and the components' pointers
    // to them stay valid during its teardown.
    AnimationClip open, wobble;
    HeadlessWorld w;
    GameObject* go = nullptr;
    Transform* leaf = nullptr;
    DoorEvents* events = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, PlayRunsTheClipToItsEndAndHoldsTheLastPose) {
    w.RunFrames(10);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_TRUE(animation->IsPlaying("Open"));
    w.RunFor(0.5f);
    EXPECT_NEAR(LeafAngle(), 45, 1);
    // 1.1 seconds have now passed, so the clip has run past its end at 1 and its end event has
    // been raised.
    w.RunFor(0.6f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(LeafAngle(), 90, 1e-3);
    EXPECT_EQ(events->opened, 1);
    // Another second at the held pose must not raise the end event again.
    w.RunFor(1);
    EXPECT_EQ(events->opened, 1);
}

TEST_F(AnimationTest, PlayRewindsToTheStart) {
    animation->Play();
    w.RunFor(0.75f);
    EXPECT_NEAR(LeafAngle(), 67.5f, 1);
    animation->Play();
    // No frame has run since Play, so the rewound pose must have been written by Play itself.
    EXPECT_NEAR(LeafAngle(), 0, 1e-3);
    EXPECT_EQ(animation->time(), 0);
    w.RunFor(0.25f);
    EXPECT_NEAR(LeafAngle(), 22.5f, 1);
    w.RunFor(1);
    EXPECT_EQ(events->opened, 1); // the first run was cut short before its end event
}

TEST_F(AnimationTest, PlayByNameLoopsUntilStopped) {
    EXPECT_TRUE(animation->Play("Wobble"));
    w.RunFor(0.25f);
    // The scale goes from 1 to 2 in half a second, which gives 1.5 at 0.25.
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 0.02f);
    w.RunFor(2);
    EXPECT_TRUE(animation->isPlaying());
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    // Stop leaves the object at the pose it had reached instead of restoring the original scale.
    const Vector3 held = go->transform()->localScale();
    w.RunFor(0.2f);
    EXPECT_EQ(go->transform()->localScale().x, held.x);

    LogCapture log;
    EXPECT_FALSE(animation->Play("Close"));
    EXPECT_TRUE(log.Contains("Close"));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenItStartsAndNotWhilePaused) {
    // This component keeps the default playAutomatically, unlike the fixture's, and needs one
    // frame to start.
    auto* other = GameObject::Create("Box")->AddComponent<Animation>();
    other->clip = &wobble;
    w.Step();
    EXPECT_TRUE(other->IsPlaying("Wobble"));
    Time::SetTimeScale(0);
    const float t = other->time();
    w.RunFrames(30);
    EXPECT_EQ(other->time(), t);
}

TEST(AnimationClipTest, LoadingRefusesBadClipsAndOrdersEvents) {
    AnimationClip c;
    c.length = 1;
    // The events are out of order on purpose; loading must put the one at 0.2 first.
    c.events = {Ev(0.8f, "B"), Ev(0.2f, "A")};
    std::string error;
    ASSERT_TRUE(c.OnLoaded(error)) << error;
    EXPECT_EQ(c.events[0].functionName, "A");

    // 1.5 lies beyond the clip's length of 1, so loading fails, and the message has to name the
    // event.
    c.events = {Ev(1.5f, "Late")};
    EXPECT_FALSE(c.OnLoaded(error));
    EXPECT_NE(error.find("Late"), std::string::npos);
    c.events = {Ev(0.5f, "")};
    EXPECT_FALSE(c.OnLoaded(error));
    c.events.clear();
    c.length = 0;
    EXPECT_FALSE(c.OnLoaded(error));
    EXPECT_NE(error.find("length"), std::string::npos);
}

} // namespace
