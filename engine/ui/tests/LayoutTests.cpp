/*
 * Pins down UI geometry with worked numbers: where anchors, pivot, offset and size put a
 * rectangle, which scale a canvas takes from the screen, and how screen points convert to local
 * and world positions and back. Three of the tests run over tables of named cases; the others
 * build one scene each through the UiTest fixture. Screen values are pixels counted from the
 * bottom left, local values canvas units counted from the pivot.
 */
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/tests/UiFixture.h"

#include <cmath>

using namespace engine;
using namespace engine::uitest;

namespace {

struct LayoutCase {
    const char* name;
    int screenW, screenH;
    Vector2 reference; // zero: no scaler
    float match;
    // The size is the span between the anchors plus sizeDelta: StretchedWithMargins spans
    // 1920x1080 and adds {-40, -20}, giving 1880x1060. The pivot sits at the anchor point plus
    // anchoredPosition: in TopRightCorner that is (1920 - 10, 1080 - 10), and a pivot of {1, 1}
    // puts the lower left corner at (1710, 970).
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Offsets and sizes are multiplied by the canvas scale: PortraitMatchWidth has 1080 / 1920 =
    // 0.5625, so 200x100 units cover 112.5x56.25 pixels and the right edge lies at 1080 - 5.625 =
    // 1074.375.
    Rect expectedScreen; // pixels
    Rect expectedLocal;  // canvas units, relative to the pivot
};

class AnchorLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayoutTest, RectangleFollowsAnchorsPivotAndScreen) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    Canvas* canvas = MakeCanvas("Canvas", c.reference, c.match);
    RectTransform* rt = MakeRect("Widget", canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRect(rt->screenRect(), c.expectedScreen);
    // The canvas scale must not leak into rect(): HalfSizeScreen covers 100x50 pixels but keeps
    // its 200x100 units.
    ExpectRect(rt->rect(), c.expectedLocal);

    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    const Rect& e = c.expectedScreen;
    // Corners run clockwise from the bottom left; comparing by index pins that order as well as
    // the positions.
    const Vector2 expectedCorners[4] = {
        {e.xMin(), e.yMin()}, {e.xMin(), e.yMax()}, {e.xMax(), e.yMax()}, {e.xMax(), e.yMin()}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[static_cast<size_t>(i)].x, expectedCorners[i].x, 1e-3f);
        EXPECT_NEAR(corners[static_cast<size_t>(i)].y, expectedCorners[i].y, 1e-3f);
    }
}

constexpr Vector2 kNoScaler{};
constexpr Vector2 kRef{1920, 1080};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredPoint", 1920, 1080, kNoScaler, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                   {860, 490, 200, 100}, {-100, -50, 200, 100}},
        LayoutCase{"BottomLeftCorner", 1920, 1080, kNoScaler, 0, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100},
                   {20, 30, 200, 100}, {0, 0, 200, 100}},
        LayoutCase{"TopRightCorner", 1920, 1080, kNoScaler, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100},
                   {1710, 970, 200, 100}, {-200, -100, 200, 100}},
        LayoutCase{"StretchedWithMargins", 1920, 1080, kNoScaler, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
                   {20, 10, 1880, 1060}, {-940, -530, 1880, 1060}},
        LayoutCase{"BottomBar", 1920, 1080, kNoScaler, 0, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80},
                   {0, 0, 1920, 80}, {-960, 0, 1920, 80}},
        LayoutCase{"MiddleQuarterPivotTopLeft", 1920, 1080, kNoScaler, 0, {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 1},
                   {0, 0}, {0, 0}, {480, 270, 960, 540}, {0, -540, 960, 540}},
        LayoutCase{"SafeAreaAnchors", 1920, 1080, kNoScaler, 0, {100.0f / 1920, 0}, {1820.0f / 1920, 1}, {0.5f, 0.5f},
                   {0, 0}, {0, 0}, {100, 0, 1720, 1080}, {-860, -540, 1720, 1080}},
        // Half the reference resolution: everything at half size, the layout unchanged.
        LayoutCase{"HalfSizeScreen", 960, 540, kRef, 0.5f, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100},
                   {10, 15, 100, 50}, {0, 0, 200, 100}},
        // A wide phone matched on height: same scale, the canvas is wider.
        LayoutCase{"WidePhoneMatchHeight", 2340, 1080, kRef, 1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                   {0, 0, 2340, 1080}, {-1170, -540, 2340, 1080}},
        LayoutCase{"WidePhoneRightEdge", 2340, 1080, kRef, 1, {1, 0}, {1, 0}, {1, 0}, {-50, 40}, {300, 300},
                   {1990, 40, 300, 300}, {-300, 0, 300, 300}},
        // A portrait tablet matched on width: scale 1080/1920, anchored top right.
        LayoutCase{"PortraitMatchWidth", 1080, 2340, kRef, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100},
                   {961.875f, 2278.125f, 112.5f, 56.25f}, {-200, -100, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(UiTest, NestedRectanglesCarryTheParentsRectangleAndScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200}); // 1720x880
    // Scaling works about the pivot, here the screen's centre (960, 540): 1720x880 shrinks to
    // 860x440, so the left edge is 960 - 430 = 530 and the bottom 540 - 220 = 320.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // Pinned to the panel's top-left corner, 100x50 units, so 50x25 pixels on screen.
    RectTransform* child = MakeRect("Child", panel, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50});
    ExpectRect(panel->screenRect(), {530, 320, 860, 440});
    // The panel's top-left corner is at (530, 760) and the offset {10, -10} is halved too, so the
    // child's pivot lands on (535, 755) with the 25 pixels of height below it.
    ExpectRect(child->screenRect(), {535, 755 - 25, 50, 25});
    ExpectRect(child->rect(), {0, -50, 100, 50});

    // An object without a RectTransform passes its parent's rectangle through.
    GameObject* group = GameObject::Create("Group", panel->transform());
    RectTransform* inner = MakeRect("Inner", group->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(inner->screenRect(), panel->screenRect());
}

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode matchMode;
    float match;
    Vector2 reference, screen;
    // Width and height give one ratio each, blended by match as powers: HalfHeightBlend has 1 and
    // 0.5, so 1^0.5 * 0.5^0.5 = 0.7071, where a plain average would give 0.75. Expand takes the
    // smaller ratio and Shrink the larger.
    float expected;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTest, FactorFollowsTheScreen) {
    const ScalerCase& c = GetParam();
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.matchMode;
    s.matchWidthOrHeight = c.match;
    s.referenceResolution = c.reference;
    // Set for each case to show which mode reads it: ConstantPixelSize returns this 1.5, while the
    // cases that scale with the screen must ignore it, even with a zero reference, which gives 1.
    s.scaleFactor = 1.5f;
    EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.expected, 1e-4f);
}

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerTest,
    ::testing::Values(
        ScalerCase{"DoubleScreen", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, kRef, {3840, 2160}, 2},
        ScalerCase{"HalfHeightMatchWidth", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, kRef, {1920, 540}, 1},
        ScalerCase{"HalfHeightMatchHeight", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, kRef, {1920, 540}, 0.5f},
        ScalerCase{"HalfHeightBlend", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, kRef, {1920, 540},
                   0.70710678f},
        ScalerCase{"Expand", Mode::ScaleWithScreenSize, Match::Expand, 0, kRef, {1920, 540}, 0.5f},
        ScalerCase{"Shrink", Mode::ScaleWithScreenSize, Match::Shrink, 0, kRef, {1920, 540}, 1},
        ScalerCase{"ConstantPixelSize", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, kRef, {800, 600}, 1.5f},
        ScalerCase{"DegenerateReference", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, {0, 0},
                   {800, 600}, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The movement pad's conversion: screen point to the background's local space, then / size.
struct LocalPointCase {
    const char* name;
    Vector2 pivot;
    Vector2 screenPoint;
    Vector2 expectedNormalised; // local / size
};

class ScreenToLocalTest : public UiTest, public ::testing::WithParamInterface<LocalPointCase> {};

TEST_P(ScreenToLocalTest, ScreenPointLandsInTheRectanglesOwnUnits) {
    const LocalPointCase& c = GetParam();
    Screen::SetSize(960, 540); // canvas scale 0.5
    Canvas* canvas = MakeCanvas("Canvas", kRef);
    // 400x400 units whose pivot sits at (300, 300) units = (150, 150) pixels.
    RectTransform* pad = MakeRect("Pad", canvas, {0, 0}, {0, 0}, c.pivot, {300, 300}, {400, 400});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*pad, c.screenPoint, nullptr, local));
    const Rect r = pad->rect();
    // The local point is measured from the pivot, so dividing by the size gives a fraction of the
    // rectangle. BeyondTopLeft is (-150, 250) pixels from the pivot, which is (-300, 500) units at
    // scale 0.5 and (-0.75, 1.25) after dividing by 400.
    EXPECT_NEAR(local.x / r.width, c.expectedNormalised.x, 1e-5f);
    EXPECT_NEAR(local.y / r.height, c.expectedNormalised.y, 1e-5f);
    // And back again.
    const Vector2 back = RectTransformUtility::LocalPointToScreenPoint(*pad, local);
    EXPECT_NEAR(back.x, c.screenPoint.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screenPoint.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenToLocalTest,
                         ::testing::Values(LocalPointCase{"Centre", {0.5f, 0.5f}, {150, 150}, {0, 0}},
                                           LocalPointCase{"RightEdge", {0.5f, 0.5f}, {250, 150}, {0.5f, 0}},
                                           LocalPointCase{"BeyondTopLeft", {0.5f, 0.5f}, {0, 400}, {-0.75f, 1.25f}},
                                           LocalPointCase{"CornerPivot", {0, 0}, {250, 250}, {0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScreenPointToLocalFailsOnAFlattenedRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Flat", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A zero scale in x squeezes the rectangle to a line, so no single local x belongs to a screen
    // point and the conversion must report failure, even at the pivot itself.
    rt->transform()->SetLocalScale({0, 1, 1});
    Vector2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {960, 540}, nullptr, local));
}

TEST_F(UiTest, PlacingByWorldPositionSetsTheAnchoredPosition) {
    Screen::SetSize(960, 540);
    Canvas* canvas = MakeCanvas("Canvas", kRef);
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The layout editor drags a bottom-left pivoted control anchored at the bottom right.
    RectTransform* control = MakeRect("Fire", panel, {1, 0}, {1, 0}, {0, 0}, {-300, 100}, {200, 200});
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*control, {700, 80}, nullptr, world));
    // The new place has to be expressed as an offset from the anchors, in canvas units, with the
    // size left alone.
    control->SetPosition(world);
    EXPECT_NEAR(control->position().x, 700, 1e-3f);
    EXPECT_NEAR(control->position().y, 80, 1e-3f);
    // 700 px is 1400 units from the left of a 1920-unit canvas: 520 units left of the right anchor.
    EXPECT_NEAR(control->anchoredPosition.x, -520, 1e-3f);
    EXPECT_NEAR(control->anchoredPosition.y, 160, 1e-3f);
    // The pivot is the bottom-left corner, so the rectangle starts at the position itself, and 200
    // units are still 100 pixels.
    ExpectRect(control->screenRect(), {700, 80, 100, 100});
}

TEST_F(UiTest, OffsetsMoveOneEdgeOnly) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Bar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
    // Moves the left and bottom edges: the bar goes from 0..1920 by 0..80 to 20..1920 by 10..80,
    // its right and top edges staying put.
    rt->SetOffsetMin({20, 10});
    // Both anchors have y 0, so the top edge goes to 90, and the right one to 1920 - 20 = 1900.
    // With the other edges kept, that leaves 1880x80.
    rt->SetOffsetMax({-20, 90});
    ExpectRect(rt->screenRect(), {20, 10, 1880, 80});
}

} // namespace
