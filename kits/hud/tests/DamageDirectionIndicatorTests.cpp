/*
 * Checks the damage direction arrows in a headless world: where they sit on the ring, how long
 * they last, who gets one when they run out, and which camera counts as the view. The fixture
 * builds a camera and an indicator with two arrows. Tests pass cues to Show, advance the world,
 * then read the arrows' positions, colours and active states. Positions are relative to the view,
 * with ahead at the top of the ring (0, 100) and right at (100, 0).
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/hud/DamageDirectionIndicator.h"

#include <gtest/gtest.h>

namespace kits::hud {
namespace {

using engine::GameObject;
using engine::Vector3;

// A camera at (10, 1.6, 10) and an indicator with two arrows on a ring of radius 100.
class DamageDirectionIndicatorTest : public ::testing::Test {
protected:
    // Sets a fade of 1 second and gives the arrow images an opacity of 0.8, the values the fade
    // test counts on. The object is switched on only after the arrows, camera and settings are in
    // place, and one step then lets the indicator run before a test begins.
    DamageDirectionIndicatorTest() {
        camera = GameObject::Create("Camera")->transform();
        camera->SetPosition({10, 1.6f, 10});
        GameObject* hud = GameObject::Create("Indicator");
        hud->SetActive(false); // wakes with its arrows in place
        hud->AddComponent<engine::RectTransform>();
        indicator = hud->AddComponent<DamageDirectionIndicator>();
        for (int i = 0; i < 2; ++i) {
            GameObject* a = GameObject::Create("Arrow", hud->transform());
            arrows[i] = a->AddComponent<engine::RectTransform>();
            images[i] = a->AddComponent<engine::Image>();
            images[i]->color = engine::Color{1, 0, 0, 0.8f};
            indicator->_arrows.push_back(arrows[i]);
        }
        indicator->_camera = camera;
        indicator->_radius = 100;
        indicator->_fadeSeconds = 1;
        hud->SetActive(true);
        w.Step();
    }

    // Builds a cue that lasts 3 seconds unless told otherwise. The sender may be null, which
    // leaves only the position to point at.
    DirectionCue Cue(GameObject* sender, Vector3 at, float seconds = 3) {
        DirectionCue c;
        c.sender = sender;
        c.position = at;
        c.seconds = seconds;
        return c;
    }

    // Declared ahead of the pointers and built before the constructor body runs, so a world exists
    // when the first object is created.
    engine::testing::HeadlessWorld w;
    engine::Transform* camera = nullptr;
    DamageDirectionIndicator* indicator = nullptr;
    engine::RectTransform* arrows[2] = {};
    engine::Image* images[2] = {};
};

TEST_F(DamageDirectionIndicatorTest, ArrowsAreHiddenUntilACueComes) {
    EXPECT_FALSE(arrows[0]->gameObject()->activeSelf());
    EXPECT_FALSE(arrows[1]->gameObject()->activeSelf());
    EXPECT_EQ(indicator->activeCount(), 0);
}

TEST_F(DamageDirectionIndicatorTest, TheArrowPointsAtTheSenderAsSeenFromTheCamera) {
    struct Case {
        const char* name;
        float cameraYaw;
        Vector3 offset; // sender minus camera, world space
        float x, y;     // expected arrow position on the ring
    };
    // The offsets of 3 and -1 in height must not change the result: only the horizontal direction
    // counts. The diagonal case expects 100 times 0.7071 on both axes.
    const Case cases[] = {
        {"ahead", 0, {0, 0, 5}, 0, 100},
        {"right", 0, {5, 0, 0}, 100, 0},
        {"behind", 0, {0, 3, -5}, 0, -100},
        {"left", 0, {-5, -1, 0}, -100, 0},
        // Turned to face +X, a sender at +X is ahead and one at +Z is on the left.
        {"turned ahead", 90, {5, 0, 0}, 0, 100},
        {"turned left", 90, {0, 0, 5}, -100, 0},
        {"ahead right", 0, {5, 0, 5}, 70.7107f, 70.7107f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetRotation(engine::Quaternion::Euler({0, c.cameraYaw, 0}));
        GameObject* sender = GameObject::Create("Enemy");
        sender->transform()->SetPosition(camera->position() + c.offset);
        indicator->Show(Cue(sender, sender->transform()->position()));
        w.Step();
        // The test does not depend on which of the two arrows the indicator picks for a case.
        const engine::RectTransform* shown = arrows[0]->gameObject()->activeSelf() ? arrows[0] : arrows[1];
        EXPECT_NEAR(shown->anchoredPosition.x, c.x, 0.01f);
        EXPECT_NEAR(shown->anchoredPosition.y, c.y, 0.01f);
        engine::Destroy(sender);
        // Outlasts the 3 second cue, so the next case starts with no arrow in use.
        w.RunFor(3.1f);
    }
}

TEST_F(DamageDirectionIndicatorTest, AnArrowFollowsItsSenderThenItsLastPlaceAndFadesOut) {
    GameObject* sender = GameObject::Create("Enemy");
    sender->transform()->SetPosition({10, 1.6f, 20}); // ahead
    indicator->Show(Cue(sender, sender->transform()->position(), 3));
    w.Step();
    EXPECT_NEAR(arrows[0]->anchoredPosition.y, 100, 0.01f);
    sender->transform()->SetPosition({20, 1.6f, 10}); // moved to the right
    w.Step();
    EXPECT_NEAR(arrows[0]->anchoredPosition.x, 100, 0.01f);
    engine::Destroy(sender);
    // About 2 of the 3 seconds remain after this, more than the 1 second fade, so the opacity must
    // still be the full 0.8.
    w.RunFor(1.0f);
    EXPECT_NEAR(arrows[0]->anchoredPosition.x, 100, 0.01f); // stays where the sender was last
    EXPECT_NEAR(images[0]->color.a, 0.8f, 1e-4f);           // not fading yet
    // Roughly half a second is left now, so the opacity should be near 0.4, under the bound of
    // 0.48.
    w.RunFor(1.5f);
    EXPECT_GT(images[0]->color.a, 0.0f);
    EXPECT_LT(images[0]->color.a, 0.8f * 0.6f);
    EXPECT_TRUE(arrows[0]->gameObject()->activeSelf());
    // The total passes 3 seconds here, and the arrow must be switched off, not merely transparent.
    w.RunFor(0.6f);
    EXPECT_FALSE(arrows[0]->gameObject()->activeSelf());
    EXPECT_EQ(indicator->activeCount(), 0);
}

TEST_F(DamageDirectionIndicatorTest, OneArrowPerSenderAndTheOldestCueGivesWayWhenAllAreBusy) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->transform()->SetPosition({10, 0, 20});
    b->transform()->SetPosition({0, 0, 10});
    c->transform()->SetPosition({20, 0, 10});
    indicator->Show(Cue(a, {10, 0, 20}, 2));
    indicator->Show(Cue(a, {10, 0, 20}, 5)); // renews a's arrow
    EXPECT_EQ(indicator->activeCount(), 1);
    indicator->Show(Cue(b, {0, 0, 10}, 4));
    EXPECT_EQ(indicator->activeCount(), 2);
    // At this point a has 5 seconds left and b has 4, so b loses its arrow even though a was shown
    // first.
    indicator->Show(Cue(c, {20, 0, 10}, 4)); // takes b's arrow, the one closest to its end
    w.Step();
    EXPECT_NEAR(arrows[0]->anchoredPosition.y, 100, 0.01f); // still a, ahead
    EXPECT_NEAR(arrows[1]->anchoredPosition.x, 100, 0.01f); // c, to the right
    // The 4 second cue for c has run out, while a still has about 0.8 seconds.
    w.RunFor(4.2f);
    EXPECT_EQ(indicator->activeCount(), 1); // a was renewed to 5 s
}

TEST_F(DamageDirectionIndicatorTest, ACueColourTintsTheArrow) {
    DirectionCue cue = Cue(nullptr, {10, 0, 20});
    cue.color = engine::Color{0, 1, 0, 1};
    indicator->Show(cue);
    w.Step();
    EXPECT_FLOAT_EQ(images[0]->color.g, 1);
    // The cue's opacity of 1 replaces the image's own 0.8 as well as its colour.
    EXPECT_FLOAT_EQ(images[0]->color.a, 1);
}

// The sender at (0, 0, -8) is straight ahead of the new view. Seen from the fixture's unturned
// camera at (10, 1.6, 10) it would lie behind, so an arrow at the top shows that the tagged camera
// was used.
TEST_F(DamageDirectionIndicatorTest, WithoutACameraSetTheMainCameraIsTheView) {
    indicator->_camera = nullptr;
    GameObject* view = GameObject::Create("Main");
    view->SetTag("MainCamera");
    view->AddComponent<engine::Camera>();
    view->transform()->SetPosition({0, 0, 0});
    view->transform()->SetRotation(engine::Quaternion::Euler({0, 180, 0})); // looking along -Z
    indicator->Show(Cue(nullptr, {0, 0, -8}));
    w.Step();
    EXPECT_NEAR(arrows[0]->anchoredPosition.x, 0, 0.01f);
    EXPECT_NEAR(arrows[0]->anchoredPosition.y, 100, 0.01f);
}

} // namespace
} // namespace kits::hud
