/*
 * Checks the on-screen and desktop controls: the stick pad, the fire button, the look pad, mouse
 * look, the camera swap and the cursor announcement. Each test builds its component in a headless
 * world, feeds it pointer events, mouse moves or time, and reads what it reports. Where a control
 * reports through an event, a listener appends the values to a local list or string, so both the
 * values and how often they are raised can be checked. Some controls report only when a frame is
 * stepped, so the order of input and steps matters.
 */
#include <optional>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/RunReset.h"
#include "game/ui/CameraMoveDesktop.h"
#include "game/ui/FireButton.h"
#include "game/ui/SpecialCursorStateSetter.h"
#include "game/ui/TouchLookPad.h"
#include "game/ui/TouchScreenHandling.h"
#include "game/ui/ViewChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vector2;

// A pad of 300 x 200 pixels pivoted at its centre, at (400, 300) on a 1280 x 720 overlay.
class TouchPadTest : public ::testing::Test {
protected:
    // Builds an overlay canvas with a pad and a knob, then steps once so that the components have
    // been through a frame before the first pointer event.
    TouchPadTest() {
        engine::Screen::SetSize(1280, 720);
        engine::GameObject* root = engine::GameObject::Create("Hud");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* bg = engine::GameObject::Create("Pad", root->transform());
        auto* rect = bg->AddComponent<engine::RectTransform>();
        // With both anchors at the bottom left corner, anchoredPosition is the pad's centre in
        // screen pixels. The pad then spans 250 to 550 across and 200 to 400 up.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {400, 300};
        rect->sizeDelta = {300, 200};
        pad = bg->AddComponent<TouchScreenHandling>();
        pad->_backgroundImg = bg->AddComponent<engine::Image>();
        engine::GameObject* knobObject = engine::GameObject::Create("Knob", bg->transform());
        knob = knobObject->AddComponent<engine::RectTransform>();
        knob->sizeDelta = {60, 60};
        pad->_joystickImg = knobObject->AddComponent<engine::Image>();
        // Keeps every value raised, so a test can look at the last one after a step. The listener
        // holds the fixture's pointer.
        pad->OnMove.AddListener([this](Vector2 v) { moves.push_back(v); });
        w.Step();
    }
    engine::PointerEventData At(Vector2 screen) {
        engine::PointerEventData e;
        e.position = screen;
        return e;
    }

    engine::testing::HeadlessWorld w;
    TouchScreenHandling* pad = nullptr;
    engine::RectTransform* knob = nullptr;
    std::vector<Vector2> moves;
};

TEST_F(TouchPadTest, CentreEdgeAndCornerGiveTheStickVectorAndPlaceTheKnob) {
    struct Case {
        const char* name;
        Vector2 screen;
        Vector2 input;
    };
    // One over the square root of two, the x and y of a diagonal of length 1.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"centre", {400, 300}, {0, 0}},
        {"right edge", {550, 300}, {1, 0}},
        {"half way up", {400, 350}, {0, 0.5f}},
        {"beyond the top right corner", {700, 500}, {d * 1.0f, d * 1.0f}},
    };
    // The vector is the offset from the centre over half the pad's size, shortened to length 1
    // when longer. (400, 350) gives 50 / 100 = 0.5 upwards. (700, 500) gives (2, 2), which is cut
    // to (0.707, 0.707).
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        pad->OnPointerDown(At(k.screen));
        const Vector2 got = pad->GetControlData();
        EXPECT_NEAR(got.x, k.input.x, 1e-4f);
        EXPECT_NEAR(got.y, k.input.y, 1e-4f);
        EXPECT_LE(got.magnitude(), 1.0f + 1e-5f);
        // The knob moves by the vector times the pad's size over 3.5, each axis with its own size.
        // At the right edge that is 300 / 3.5, about 85.7 pixels.
        EXPECT_NEAR(knob->anchoredPosition.x, k.input.x * 300 / 3.5f, 1e-3f);
        EXPECT_NEAR(knob->anchoredPosition.y, k.input.y * 200 / 3.5f, 1e-3f);
    }
    // Beyond the corner of a non-square pad the direction is the corner's in pad units, length 1.
    pad->OnDrag(At({400 + 300, 300 + 100}));
    const Vector2 v = pad->GetControlData();
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);
    // The offset (300, 100) over the half sizes 150 and 100 is (2, 1), so the ratio is 0.5. In raw
    // pixels it would be a third, which shows that scaling comes before shortening.
    EXPECT_NEAR(v.y / v.x, (100.0f / 200) / (300.0f / 300), 1e-4f);
}

TEST_F(TouchPadTest, ReleasingZeroesTheKnobAndTheOutputAtOnce) {
    // Both ways of letting go must behave alike, so the same steps run once for each.
    for (bool endDrag : {false, true}) {
        SCOPED_TRACE(endDrag ? "end of drag" : "pointer up");
        pad->OnPointerDown(At({550, 300}));
        w.Step();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().x, 1);
        if (endDrag) pad->OnEndDrag(At({550, 300}));
        else pad->OnPointerUp(At({550, 300}));
        // No frame has passed since the release, so the stick value and the knob must be cleared
        // by the handler itself. Listeners hear the zero with the next step.
        EXPECT_EQ(pad->GetControlData().x, 0);
        EXPECT_EQ(knob->anchoredPosition.x, 0);
        w.Step();
        EXPECT_EQ(moves.back().x, 0);
        EXPECT_EQ(moves.back().y, 0);
    }
}

TEST(FireButtonTest, PressGivesZeroOnceThenOneWhileHeldThenTwo) {
    engine::testing::HeadlessWorld w;
    auto* button = engine::GameObject::Create("Fire")->AddComponent<FireButton>();
    std::string steps;
    button->Click.AddListener([&steps](int s) { steps += std::to_string(s); });
    // Calls FixedUpdate by hand and never steps the world, so each call adds exactly one digit to
    // the string.
    auto physicsSteps = [&](int n) {
        for (int i = 0; i < n; ++i) button->FixedUpdate();
    };
    physicsSteps(2);
    button->OnPointerDown();
    physicsSteps(4);
    button->OnPointerUp();
    physicsSteps(2);
    // A press and release inside one step gives neither 0 nor 1.
    button->OnPointerDown();
    button->OnPointerUp();
    physicsSteps(1);
    // Two idle steps give 22. Four held steps give 0 for the first and 1 for the other three. Two
    // steps after the release give 22, and the short press leaves just one more 2.
    EXPECT_EQ(steps,
              "22"
              "0111"
              "22"
              "2");
}

TEST(ViewChangeTest, EachSwapWaitsItsSecondsThenShowsTheNewCamera) {
    engine::testing::HeadlessWorld w;
    auto* first = engine::GameObject::Create("First")->AddComponent<engine::Camera>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<engine::Camera>();
    // The new camera starts hidden, so its being active at the end can only come from the swap.
    second->gameObject()->SetActive(false);
    auto* change = engine::GameObject::Create("Cut")->AddComponent<ViewChange>();
    change->_currentCamera = first;
    change->_newCamera = second;
    change->_seconds = 0.5f;
    w.Step();
    change->SwapView();
    w.RunFrames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Ten more frames bring the time to 0.6 s, past the 0.5 s wait. The check before it, at 0.4 s,
    // shows that the swap did not happen early.
    w.RunFrames(10, 0.02f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST(SpecialCursorStateSetterTest, AnnouncesItsStateWhenCreated) {
    ResetForNewRun();
    engine::testing::HeadlessWorld w;
    std::vector<std::optional<bool>> heard;
    // The listener refers to a local list while the event belongs to no object of this test, so
    // the listener must not be called once the test is over.
    GameFlowEvents::SpecialCursorDefaultState.Add([&heard](std::optional<bool> s) { heard.push_back(s); });
    for (bool state : {true, false}) {
        auto* go = engine::GameObject::Create("Setter");
        // The object is inactive while the setter is added, so _state is filled in before
        // activation. Otherwise the setter could announce its default value.
        go->SetActive(false);
        go->AddComponent<SpecialCursorStateSetter>()->_state = state;
        go->SetActive(true);
    }
    // Fatal, because the next lines index the list.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::optional<bool>(true));
    EXPECT_EQ(heard[1], std::optional<bool>(false));
    ResetForNewRun();
}

// Pointer events and frames against the look pad: each frame's look value is checked.
TEST(TouchLookPadTest, LooksByTheFirstFingersMovementSinceTheLastFrameTimesTheFrameTime) {
    enum Op { Down, Drag, Up, EndDrag, Hide, Show, Frame };
    // One entry of a script. For pointer operations the finger and position make up the event; for
    // a frame the finger is not used.
    struct Step {
        Op op;
        int finger = 0;
        Vector2 at; // pointer position, or for a frame the look value expected
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const float dt = 0.02f;
    // Positions are absolute and the pad has to work out the differences. From (100, 100) through
    // (110, 95) to (120, 90) the movement is (20, -10), which times 0.02 gives (0.4, -0.2). The
    // frame after it expects zero, so movement must be used up once it is reported.
    const Case cases[] = {
        {"untouched raises zero", {{Frame, 0, {0, 0}}, {Frame, 0, {0, 0}}}},
        {"drag sums the moves of one frame",
         {{Down, 0, {100, 100}},
          {Frame, 0, {0, 0}},
          {Drag, 0, {110, 95}},
          {Drag, 0, {120, 90}},
          {Frame, 0, {20 * dt, -10 * dt}},
          {Frame, 0, {0, 0}}, // finger held still
          {Drag, 0, {115, 90}},
          {Frame, 0, {-5 * dt, 0}},
          {Up, 0, {115, 90}},
          {Frame, 0, {0, 0}}}},
        {"a moved finger lifted before the frame looks no more",
         {{Down, 0, {100, 100}}, {Drag, 0, {150, 100}}, {EndDrag, 0, {150, 100}}, {Frame, 0, {0, 0}}}},
        {"only the first finger drives the pad",
         {{Down, 3, {100, 100}},
          {Down, 4, {500, 500}},
          {Drag, 4, {600, 600}},
          {Frame, 0, {0, 0}},
          {Drag, 3, {110, 100}},
          {Up, 4, {600, 600}}, // lifting the other finger keeps the first one driving
          {Frame, 0, {10 * dt, 0}},
          {Drag, 3, {110, 120}},
          {Frame, 0, {0, 20 * dt}},
          {Up, 3, {110, 120}},
          {Down, 4, {300, 300}}, // after the first lifts, the next touch takes over
          {Drag, 4, {290, 300}},
          {Frame, 0, {-10 * dt, 0}}}},
        {"hiding the pad lets its finger go",
         {{Down, 0, {100, 100}},
          {Hide, 0, {}},
          {Show, 0, {}},
          {Drag, 0, {180, 100}},
          {Frame, 0, {0, 0}},
          {Down, 1, {50, 50}},
          {Drag, 1, {60, 50}},
          {Frame, 0, {10 * dt, 0}}}},
        {"the mouse as a pointer", {{Down, -1, {10, 10}}, {Drag, -1, {13, 14}}, {Frame, 0, {3 * dt, 4 * dt}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A world and pad for each case, so no finger or movement carries over from the case
        // before.
        engine::testing::HeadlessWorld w;
        auto* pad = engine::GameObject::Create("LookPad")->AddComponent<TouchLookPad>();
        std::vector<Vector2> looks;
        pad->OnLook.AddListener([&looks](Vector2 v) { looks.push_back(v); });
        w.Step(dt);
        // Drops what the first frame raised, so that the script's own frames start with an empty
        // list.
        looks.clear();
        int frame = 0;
        for (const Step& s : k.steps) {
            engine::PointerEventData e;
            e.pointerId = s.finger;
            e.position = s.at;
            switch (s.op) {
            case Down: pad->OnPointerDown(e); break;
            case Drag: pad->OnDrag(e); break;
            case Up: pad->OnPointerUp(e); break;
            case EndDrag: pad->OnEndDrag(e); break;
            case Hide: pad->gameObject()->SetActive(false); break;
            case Show: pad->gameObject()->SetActive(true); break;
            // Keep this as the last label. SCOPED_TRACE declares an object, and C++ does not let a
            // later label jump past its initialisation.
            case Frame:
                w.Step(dt);
                SCOPED_TRACE("frame " + std::to_string(frame));
                // The pad raises its event exactly once per frame, also when nothing moved. The
                // check is fatal because looks[0] is read next.
                ASSERT_EQ(looks.size(), 1u);
                EXPECT_NEAR(looks[0].x, s.at.x, 1e-5f);
                EXPECT_NEAR(looks[0].y, s.at.y, 1e-5f);
                looks.clear();
                ++frame;
                break;
            }
        }
    }
}

TEST(CameraMoveDesktopTest, LocksTheCursorOnStartAndReportsThisFramesMouseMovement) {
    // The cursor state is not tied to the world, so it is reset before the test and again at the
    // end.
    engine::Cursor::Reset();
    engine::testing::HeadlessWorld w;
    engine::InputSystem input(w.world());
    auto* look = engine::GameObject::Create("Look")->AddComponent<CameraMoveDesktop>();
    w.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());

    struct Case {
        const char* name;
        std::vector<Vector2> moves; // queued before the frame
        Vector2 expected;
    };
    const Case cases[] = {
        {"one move", {{4, -3}}, {4, -3}},
        {"moves of one frame add up", {{4, -3}, {1, 1}}, {5, -2}},
        {"a still frame", {}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Moves are queued before the step and belong to that frame alone. (4, -3) and (1, 1) add
        // up to (5, -2), and the still frame after them must give zero. Unlike the look pad's
        // values, these are not multiplied by the frame time.
        for (Vector2 m : k.moves) input.MouseMove(m);
        w.Step();
        // Values that no case expects, so CameraMoving has to write both outputs even when the
        // mouse was still.
        float x = -99, y = -99;
        look->CameraMoving(x, y);
        EXPECT_FLOAT_EQ(x, k.expected.x);
        EXPECT_FLOAT_EQ(y, k.expected.y);
    }
    engine::Cursor::Reset();
}

} // namespace
} // namespace game
