/*
 * Checks the navigation marker's placement, distance text and switch in a headless world. The
 * fixture wires a marker to a camera, a movable place, an arrow and a text. Tests move the place,
 * step the world once so that the marker updates, then compare screen position, arrow and text. No
 * canvas is assigned, so screen pixels and canvas units are the same here.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/hud/NavigationMarker.h"

#include <gtest/gtest.h>

using namespace engine;
using kits::hud::NavigationMarker;

namespace {

// A 1280x720 camera at the origin looking along +z, and a marker pointing at a movable place.
class NavigationMarkerTest : public ::testing::Test {
protected:
    NavigationMarkerTest() {
        Screen::Reset();
        cam = GameObject::Create("Camera")->AddComponent<Camera>();
        place = GameObject::Create("Place")->transform();
        GameObject* go = GameObject::Create("Marker");
        rect = go->AddComponent<RectTransform>();
        marker = go->AddComponent<NavigationMarker>();
        marker->target = place;
        marker->camera = cam;
        // On a 1280x720 screen this allows x from 40 to 1240 and y from 40 to 680, the limits the
        // placement test expects.
        marker->edgeMargin = 40;
        marker->arrowDistance = 30;
        arrow = GameObject::Create("Arrow", go->transform())->AddComponent<RectTransform>();
        marker->arrow = arrow;
        distance = GameObject::Create("Distance", go->transform())->AddComponent<Text>();
        marker->distanceText = distance;
        marker->distanceSuffix = " m";
    }

    engine::testing::HeadlessWorld w;
    Camera* cam = nullptr;
    Transform* place = nullptr;
    RectTransform* rect = nullptr;
    RectTransform* arrow = nullptr;
    Text* distance = nullptr;
    NavigationMarker* marker = nullptr;
};

// Covers the three ways a marker is placed: unchanged when the place is in view, clamped along its
// direction when it is outside, and mirrored first when it is behind. Straight behind gives no
// direction, so the marker falls back to the bottom edge at (640, 40).
TEST_F(NavigationMarkerTest, SitsOnThePlaceOrClampsToTheEdgeWithAnArrow) {
    const struct {
        const char* name;
        Vector3 place;
        bool offScreen;
        // Expected screen position; a negative component is not checked.
        float x, y;
        // Expected side of the arrow from the marker: -1, 0, 1 per axis.
        int arrowX, arrowY;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, false, 640, 360, 0, 0},
        {"far to the right", {100, 0, 10}, true, 1240, -1, 1, 0},
        {"far to the left", {-100, 0, 10}, true, 40, -1, -1, 0},
        {"high above", {0, 100, 10}, true, -1, 680, 0, 1},
        {"straight behind", {0, 0, -10}, true, 640, 40, 0, -1},
        {"behind and to the right", {5, 0, -10}, true, -1, -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place->SetPosition(c.place);
        // The marker moves only during an update, so the new place shows after this step.
        w.Step();
        EXPECT_EQ(marker->OffScreen(), c.offScreen);
        EXPECT_EQ(arrow->gameObject()->activeSelf(), c.offScreen);
        const Vector2 at = marker->ScreenPosition();
        if (c.x >= 0) {
            EXPECT_NEAR(at.x, c.x, 0.5f);
        }
        if (c.y >= 0) {
            EXPECT_NEAR(at.y, c.y, 0.5f);
        }
        // These limits hold for all cases, including those whose exact position is left unchecked.
        // Half a pixel allows for rounding in the projection.
        EXPECT_GE(at.x, 40 - 0.5f);
        EXPECT_LE(at.x, 1240 + 0.5f);
        EXPECT_GE(at.y, 40 - 0.5f);
        EXPECT_LE(at.y, 680 + 0.5f);
        EXPECT_NEAR(rect->anchoredPosition.x, at.x, 0.5f); // canvas scale 1
        if (c.offScreen) {
            // The comparison below counts zero as negative, so an axis with no expected side has
            // to be skipped.
            if (c.arrowX != 0) {
                EXPECT_EQ(arrow->anchoredPosition.x > 0 ? 1 : -1, c.arrowX);
            }
            if (c.arrowY != 0) {
                EXPECT_EQ(arrow->anchoredPosition.y > 0 ? 1 : -1, c.arrowY);
            }
        }
    }
}

TEST_F(NavigationMarkerTest, ShowsTheDistanceInWholeMetres) {
    // The fraction is dropped rather than rounded: 12.9 must read 12, not 13.
    place->SetPosition({0, 0, 12.9f});
    w.Step();
    EXPECT_EQ(distance->text, "12 m");
    // A second distance shows that the text is rewritten when the whole number changes.
    place->SetPosition({0, 0, 3});
    w.Step();
    EXPECT_EQ(distance->text, "3 m");
}

TEST_F(NavigationMarkerTest, TheSwitchShowsAndHidesIt) {
    marker->SetEnable(false);
    EXPECT_FALSE(marker->IsEnable());
    // Switching the marker off deactivates its own object, and the rectangle goes with it because
    // both sit on that object.
    EXPECT_FALSE(rect->gameObject()->activeInHierarchy());
    marker->SetEnable(true);
    EXPECT_TRUE(marker->IsEnable());
}

} // namespace
