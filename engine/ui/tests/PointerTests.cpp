/*
 * Drives the event system with scripted pointers over a few overlapping images and checks which
 * object receives which call, in which order. Handlers append a line per call to one shared
 * journal; a test queues presses, moves and releases, steps the world, then compares the journal
 * with the expected lines. The cases cover hit testing, bubbling to a parent's handler, the choice
 * between click and drag, and releases without a click.
 */
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/tests/UiFixture.h"

#include <functional>
#include <stdexcept>
#include <vector>

using namespace engine;
using namespace engine::uitest;
using Lines = std::vector<std::string>;

namespace {

// Global, so it outlives a fixture and PointerTest has to empty it when a test starts. Sharing it
// between objects makes the order of their calls visible.
Lines journal;

std::string Describe(const char* what, const std::string& who, const PointerEventData& e) {
    return who + ":" + what + " id" + std::to_string(e.pointerId) + " @" + std::to_string(int(e.position.x)) + "," +
           std::to_string(int(e.position.y));
}

// Records every pointer event it gets.
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler {
    std::function<void()> onDown;
    void OnPointerDown(const PointerEventData& e) override {
        journal.push_back(Describe("down", gameObject()->name(), e));
        if (onDown) onDown();
    }
    void OnPointerUp(const PointerEventData& e) override { journal.push_back(Describe("up", gameObject()->name(), e)); }
    void OnPointerClick(const PointerEventData& e) override {
        journal.push_back(Describe("click", gameObject()->name(), e));
    }
    void OnBeginDrag(const PointerEventData& e) override {
        // Also notes where the press began, since the drag starts later and elsewhere: pressed at
        // x 200 and past the threshold at 300 gives "@300,200 from 200".
        journal.push_back(Describe("begin", gameObject()->name(), e) + " from " +
                          std::to_string(int(e.pressPosition.x)));
    }
    void OnDrag(const PointerEventData& e) override {
        // The delta is counted from the previous move, not from the press: moves to 205 and then
        // 300 give d95.
        journal.push_back(Describe("drag", gameObject()->name(), e) + " d" + std::to_string(int(e.delta.x)));
    }
    void OnEndDrag(const PointerEventData& e) override { journal.push_back(Describe("end", gameObject()->name(), e)); }
};

// Only drags: a scrolling panel.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(const PointerEventData&) override { journal.push_back(gameObject()->name() + ":begin"); }
    void OnDrag(const PointerEventData&) override { journal.push_back(gameObject()->name() + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { journal.push_back(gameObject()->name() + ":end"); }
};

// Back (full screen, no handler) < Panel (handler) with an Icon child (no handler) < Front (handler),
// Front overlapping the Icon's right half.
class PointerTest : public UiTest {
public: // the case tables reach in
    // Initialisers run in declaration order, and that order is the stacking: siblings made later
    // lie on top, so Front must stay after Panel and Panel after Back.
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas, 0, 0, 1920, 1080);
    Image* panel = MakeImage("Panel", canvas, 100, 100, 400, 400);
    Image* icon = MakeImage("Icon", panel, 50, 50, 200, 100);      // 150..350 x 150..250 on screen
    Image* front = MakeImage("Front", canvas, 250, 120, 300, 200); // 250..550 x 120..320
    Probe* panelProbe = panel->gameObject()->AddComponent<Probe>();
    Probe* frontProbe = front->gameObject()->AddComponent<Probe>();

    PointerTest() { journal.clear(); }
};

// Hit testing picks the topmost graphic first and looks for a handler afterwards, going up its
// parents. At (200, 200) the Icon is hit and its parent Panel answers; at (1000, 800) Back is hit,
// no handler is found, and nothing is called.
TEST_F(PointerTest, ClickGoesToTheTopmostTargetAndBubblesToTheNearestHandler) {
    struct Case {
        Vector2 at;
        Lines expected;
    };
    const Case cases[] = {
        {{200, 200}, {"Panel:down id3 @200,200", "Panel:up id3 @200,200", "Panel:click id3 @200,200"}}, // Icon bubbles
        {{300, 200}, {"Front:down id3 @300,200", "Front:up id3 @300,200", "Front:click id3 @300,200"}}, // Front on top
        {{120, 450}, {"Panel:down id3 @120,450", "Panel:up id3 @120,450", "Panel:click id3 @120,450"}},
        {{1000, 800}, {}}, // Back has no handler
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.at.x) + "," + ::testing::PrintToString(c.at.y));
        Click(3, c.at);
        EXPECT_EQ(journal, c.expected);
        journal.clear();
    }
}

TEST_F(PointerTest, HiddenDisabledAndNonTargetGraphicsLetThePressThrough) {
    // Five ways to take Front out of hit testing; after each, a press at (300, 200) must fall
    // through to the Icon below and bubble to the Panel.
    const std::function<void(PointerTest&)> hide[] = {
        [](PointerTest& t) { t.front->gameObject()->SetActive(false); },
        [](PointerTest& t) { t.front->SetEnabled(false); },
        [](PointerTest& t) { t.front->raycastTarget = false; },
        [](PointerTest& t) { t.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
        // A group higher up that does not block raycasts covers everything below it.
        [](PointerTest& t) {
            GameObject* holder = GameObject::Create("Holder", t.canvas->transform());
            holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
            t.front->transform()->SetParent(holder->transform(), false);
        },
    };
    for (size_t i = 0; i < std::size(hide); ++i) {
        SCOPED_TRACE(i);
        PointerTest& self = *this;
        // Undoes the first three ways before the next one is tried, so that each is tested by
        // itself; an added group and a changed parent are undone after the click.
        front->gameObject()->SetActive(true);
        front->SetEnabled(true);
        front->raycastTarget = true;
        hide[i](self);
        Click(0, {300, 200});
        EXPECT_EQ(journal, (Lines{"Panel:down id0 @300,200", "Panel:up id0 @300,200", "Panel:click id0 @300,200"}));
        journal.clear();
        if (auto* g = front->GetComponent<CanvasGroup>()) Destroy(g);
        if (front->transform()->parent() != canvas->transform())
            front->transform()->SetParent(canvas->transform(), false);
        w.Step();
    }
}

TEST_F(PointerTest, AGroupThatBlocksRaycastsStillCatchesThePress) {
    front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; // invisible but blocking
    Click(0, {300, 200});
    EXPECT_EQ(journal.front(), "Front:down id0 @300,200");
}

TEST_F(PointerTest, HigherSortingOrderWinsAndEqualOrdersGoToTheLaterCanvas) {
    Canvas* overlay = MakeCanvas("Overlay");
    Image* cover = MakeImage("Cover", overlay, 0, 0, 1920, 1080);
    cover->gameObject()->AddComponent<Probe>();
    Click(0, {300, 200});
    EXPECT_EQ(journal.front(), "Cover:down id0 @300,200"); // equal orders: enabled later
    journal.clear();
    canvas->sortingOrder = 5;
    Click(0, {300, 200});
    EXPECT_EQ(journal.front(), "Front:down id0 @300,200");
}

TEST_F(PointerTest, ADragKeepsItsTargetAndDoesNotClickWhereItEnds) {
    events.PointerDown(1, {200, 200}); // on the Panel
    events.PointerMove(1, {205, 200}); // inside the drag threshold
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:down id1 @200,200"}));
    journal.clear();
    // 100 pixels from the press, so this one move starts the drag and also delivers the first drag
    // call.
    events.PointerMove(1, {300, 200}); // now over Front
    events.PointerMove(1, {320, 210});
    // The release goes to the Panel although Front lies under the pointer; up comes before end,
    // and the drag leaves no click for either.
    events.PointerUp(1, {320, 210});
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:begin id1 @300,200 from 200", "Panel:drag id1 @300,200 d95",
                              "Panel:drag id1 @320,210 d20", "Panel:up id1 @320,210", "Panel:end id1 @320,210"}));
}

TEST_F(PointerTest, AWobbleBelowTheThresholdStillClicks) {
    events.PointerDown(0, {200, 200});
    // 6 across and 3 up is about 6.7 pixels, still a click. The allocation test drags at 15, so
    // the threshold lies between the two.
    events.PointerMove(0, {206, 203});
    events.PointerUp(0, {206, 203});
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:down id0 @200,200", "Panel:up id0 @206,203", "Panel:click id0 @206,203"}));
}

TEST_F(PointerTest, ADragTakenByAParentCancelsTheChildsClick) {
    panel->gameObject()->AddComponent<DragOnly>();
    Destroy(panelProbe);
    auto* button =
        MakeImage("Button", panel, 10, 300, 100, 50)->gameObject()->AddComponent<Button>(); // 110..210 x 400..450
    button->onClick.AddListener([] { journal.push_back("Button:click"); });
    w.Step();
    Click(0, {150, 420});
    EXPECT_EQ(journal, (Lines{"Button:click"}));
    journal.clear();

    events.PointerDown(0, {150, 420});
    events.PointerMove(0, {150, 440}); // 20 px: the panel drags
    w.Step();
    // The child stays pressed while its parent drags: it got the down and waits for the matching
    // up.
    EXPECT_TRUE(button->isPressed());
    // Coming up over the same button would otherwise be a click; the drag that began in between
    // rules it out.
    events.PointerUp(0, {150, 440}); // released over the button
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:begin", "Panel:drag", "Panel:end"}));
    EXPECT_FALSE(button->isPressed());
}

TEST_F(PointerTest, PointersAreIndependent) {
    events.PointerDown(0, {200, 200});
    events.PointerDown(1, {400, 300});
    w.Step();
    EXPECT_EQ(events.pressedObject(0), icon->gameObject()); // the object hit, not its handler
    EXPECT_EQ(events.pressedObject(1), front->gameObject());
    events.PointerUp(0, {200, 200});
    w.Step();
    EXPECT_TRUE(events.IsPointerDown(1));
    EXPECT_FALSE(events.IsPointerDown(0));
    events.PointerUp(1, {400, 300});
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:down id0 @200,200", "Front:down id1 @400,300", "Panel:up id0 @200,200",
                              "Panel:click id0 @200,200", "Front:up id1 @400,300", "Front:click id1 @400,300"}));
}

TEST_F(PointerTest, ADestroyedTargetIsSkippedAndTheNextPressWorks) {
    events.PointerDown(0, {300, 200});
    w.Step();
    Destroy(front->gameObject());
    w.Step();
    // The pressed object is gone, so up and click are dropped rather than handed to the Panel now
    // under the pointer. The pointer must still be freed for the next press.
    events.PointerUp(0, {300, 200});
    w.Step();
    EXPECT_EQ(journal, (Lines{"Front:down id0 @300,200"}));
    journal.clear();
    Click(0, {300, 200});
    EXPECT_EQ(journal.front(), "Panel:down id0 @300,200");
}

TEST_F(PointerTest, CancellingReleasesWithoutAClick) {
    events.PointerDown(4, {200, 200});
    // Cancelled before the step, yet the down is still delivered first and then paired with an up,
    // so a handler is not left pressed.
    events.CancelPointers();
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:down id4 @200,200", "Panel:up id4 @200,200"}));
    EXPECT_FALSE(events.IsPointerDown(4));
}

TEST_F(PointerTest, ASecondDownOfOnePointerReleasesTheFirstWithoutAClick) {
    events.PointerDown(2, {200, 200});
    // The lost up is supplied at the first press's position, (200, 200), before the new down goes
    // out; the click at the end belongs to the second press.
    events.PointerDown(2, {300, 200}); // the host lost an up
    events.PointerUp(2, {300, 200});
    w.Step();
    EXPECT_EQ(journal, (Lines{"Panel:down id2 @200,200", "Panel:up id2 @200,200", "Front:down id2 @300,200",
                              "Front:up id2 @300,200", "Front:click id2 @300,200"}));
    EXPECT_FALSE(events.IsPointerDown(2));
}

TEST_F(PointerTest, AThrowingHandlerIsLoggedAndThePressGoesOn) {
    // The exception must be stopped around the single handler call and logged with the event and
    // object names, so that the up and the click still arrive.
    panelProbe->onDown = [] { throw std::runtime_error("boom"); };
    LogCapture log;
    Click(0, {200, 200});
    EXPECT_TRUE(log.Contains("OnPointerDown of Panel failed: boom"));
    EXPECT_EQ(journal.back(), "Panel:click id0 @200,200");
}

TEST_F(PointerTest, TheMouseIsKnownWhileItHovers) {
    events.PointerMove(EventSystem::kMousePointerId, {300, 200});
    w.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    events.PointerMove(EventSystem::kMousePointerId, {1000, 1000});
    w.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject()); // over Back
    // No step follows this change: the question is answered from the graphics as they are now, not
    // from the last frame's result.
    back->raycastTarget = false;
    EXPECT_FALSE(events.IsPointerOverGameObject());
    EXPECT_TRUE(journal.empty());
}

} // namespace
