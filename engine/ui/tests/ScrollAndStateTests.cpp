/*
 * Checks what a scrolling list and a button show and how they answer the pointer: clamped
 * scrolling, clipping by masks, the handle, canvas sorting and tints. ScrollTest::Build wires a
 * masked viewport, a ScrollRect and content whose height comes from a VerticalLayoutGroup, and
 * must run before the fixture's pointers are used. The tests then scroll by code, wheel or finger
 * and read positions, draw items and raycasts.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/tests/UiFixture.h"

#include <vector>

namespace engine::uitest {
namespace {

// A list of `count` entries 100 high with 20 between them, in a 400x300 viewport at (100, 100) on a
// canvas of scale 1: seven entries make a content of 820, scrolling 520.
class ScrollTest : public UiTest {
protected:
    void Build(int count) {
        Canvas* canvas = MakeCanvas();
        viewport = MakeImage("Viewport", canvas, 100, 100, 400, 300);
        viewport->color = Color{0, 0, 0, 0};
        viewport->gameObject()->AddComponent<RectMask2D>();
        scroll = viewport->gameObject()->AddComponent<ScrollRect>();
        // Anchored along the viewport's top edge with the pivot there, so the width follows the
        // viewport and added height extends downwards.
        content = MakeRect("Content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        layout->spacing = 20;
        // Seven entries come to 7 * 100 + 6 * 20 = 820, which replaces the zero height given
        // above.
        layout->fitHeight = true;
        scroll->content = content;
        for (int i = 0; i < count; ++i) {
            // The position is left at zero because the layout places the entry; its width
            // stretches with the content and its height of 100 is its own.
            RectTransform* e = MakeRect("Entry" + std::to_string(i), content, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 100});
            e->gameObject()->AddComponent<Image>();
            auto* b = e->gameObject()->AddComponent<Button>();
            b->onClick.AddListener(b, [this, i] { clicked.push_back(i); });
            entries.push_back(e);
        }
        w.Step();
    }
    // How far the content has moved up from its start, in pixels.
    float Offset() const { return content->screenRect().yMax() - 400; }

    Image* viewport = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> entries;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, TheContentFitsItsEntriesAndStaysWithinTheViewport) {
    Build(7);
    EXPECT_FLOAT_EQ(content->rect().height, 820);
    EXPECT_EQ(scroll->ScrollRange(), (Vector2{0, 520}));
    struct Step {
        const char* what;
        Vector2 pixels;
        float offset;
    };
    // The steps add up, so their order matters: 150 + 2000 is cut to 520, the end of the list, and
    // from there -5000 is cut to 0.
    const Step steps[] = {{"down a little", {0, 150}, 150},
                          {"sideways does nothing", {300, 0}, 150},
                          {"past the end stops there", {0, 2000}, 520},
                          {"back past the start stops there", {0, -5000}, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        scroll->ScrollByPixels(s.pixels);
        EXPECT_FLOAT_EQ(Offset(), s.offset);
        EXPECT_FLOAT_EQ(content->screenRect().xMin(), 100);
    }
}

TEST_F(ScrollTest, AShortListKeepsItsTopAtTheViewportsTop) {
    Build(2);
    // Two entries need 100 + 20 + 100 = 220 of the 300 visible, so there is no range to scroll,
    // and the normalized position must come out as zero despite the empty range.
    scroll->ScrollByPixels({0, 100});
    scroll->ScrollByPixels({0, -100});
    EXPECT_FLOAT_EQ(Offset(), 0);
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{0, 0}));
}

TEST_F(ScrollTest, TheWheelAndADragScrollAndTheDragClicksNothing) {
    Build(7);
    const Vector2 over{300, 350};
    events.PointerMove(EventSystem::kMousePointerId, over);
    events.Scroll(EventSystem::kMousePointerId, {0, -2}); // towards the user: further down the list
    w.Step();
    // Two notches make 120 pixels, 60 apiece; a negative wheel value moves the content up, so the
    // sign is turned round.
    EXPECT_FLOAT_EQ(Offset(), 120);
    events.Scroll(EventSystem::kMousePointerId, {0, 1});
    w.Step();
    EXPECT_FLOAT_EQ(Offset(), 60);

    // A finger dragged up 200 pixels from an entry takes the list with it.
    events.PointerDown(0, {300, 200});
    events.PointerMove(0, {300, 300});
    events.PointerMove(0, {300, 400});
    // From y 200 to 400 is 200 pixels on top of the 60 left by the wheel, giving 260. The press
    // began on entry 2, whose button must stay silent.
    events.PointerUp(0, {300, 400});
    w.Step();
    EXPECT_FLOAT_EQ(Offset(), 260);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(scroll->isDragging());

    Click(0, entries[3]->screenRect().center());
    EXPECT_EQ(clicked, (std::vector<int>{3}));
}

TEST_F(ScrollTest, EntriesOutsideTheMaskAreNeitherDrawnNorHit) {
    Build(7);
    // Entry i now spans 450 - 120 * i to 550 - 120 * i. Entry 0 starts at 450, above the
    // viewport's top at 400, and entry 4 ends at 70, below its bottom at 100.
    scroll->ScrollByPixels({0, 150}); // entry 1 is cut at the top, entry 3 at the bottom
    std::vector<UiDrawItem> items;
    Canvas::enabledCanvases().front()->CollectDrawItems(items);
    std::vector<const Graphic*> drawn;
    for (const UiDrawItem& item : items) {
        if (item.graphic == viewport) continue; // inside its own rectangle anyway
        EXPECT_TRUE(item.clipped);
        ExpectRect(item.clipRect, {100, 100, 400, 300});
        drawn.push_back(item.graphic);
    }
    std::vector<const Graphic*> visible;
    for (int i : {1, 2, 3}) visible.push_back(entries[static_cast<size_t>(i)]->GetComponent<Image>());
    EXPECT_EQ(drawn, visible);

    // Entry 3 reaches below the viewport: its part outside does not take the pointer.
    const Rect e3 = entries[3]->screenRect();
    ASSERT_LT(e3.yMin(), 100);
    // y 91 is inside the entry but 9 pixels under the mask's edge; y 101 is inside both and hits.
    EXPECT_EQ(events.Raycast({300, e3.yMin() + 1}), nullptr);
    EXPECT_EQ(events.Raycast({300, 101}), entries[3]->gameObject());

    // Masks nest: an inner one clips to the overlap.
    entries[2]->gameObject()->AddComponent<RectMask2D>();
    // Reaches 50 units past entry 2 on the left and 150 on the right, so the expected clip must
    // come from the entry's mask, not from the image.
    GameObject* inner = MakeImage("Inner", entries[2], -50, 0, 600, 50)->gameObject();
    items.clear();
    Canvas::enabledCanvases().front()->CollectDrawItems(items);
    int found = 0;
    for (const UiDrawItem& item : items)
        if (item.graphic->gameObject() == inner) {
            ++found;
            ExpectRect(item.clipRect, entries[2]->screenRect()); // inside the viewport, narrower than the inner image
        }
    EXPECT_EQ(found, 1);
}

TEST_F(UiTest, ANestedCanvasOverridingTheSortingDrawsAndCatchesOverLaterCanvases) {
    Canvas* menu = MakeCanvas("Menu");
    Image* menuButton = MakeImage("MenuButton", menu, 0, 0, 200, 200);
    RectTransform* modal = MakeRect("Modal", menu, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    Image* dim = modal->gameObject()->AddComponent<Image>();
    Canvas* modalCanvas = modal->gameObject()->AddComponent<Canvas>();
    modalCanvas->overrideSorting = true;
    // Sorted by itself and not with its parent, the modal goes to 30 while the two root canvases
    // share 0.
    modalCanvas->sortingOrder = 30;
    Canvas* level = MakeCanvas("Level"); // enabled later at order 0: over the menu, under the modal
    Image* levelButton = MakeImage("Exit", level, 0, 0, 100, 100);

    std::vector<Canvas*> order;
    Canvas::GetCanvasesInDrawOrder(order);
    EXPECT_EQ(order, (std::vector<Canvas*>{menu, level, modalCanvas}));
    std::vector<UiDrawItem> items;
    menu->CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u); // the modal layer is not drawn as part of the menu
    EXPECT_EQ(items[0].graphic, menuButton);

    // (50, 50) lies in the modal, Exit and MenuButton alike, so the highest layer wins. Switching
    // off the modal uncovers Exit; (150, 150) is outside Exit's 100x100 and falls to the menu.
    EXPECT_EQ(events.RaycastGraphic({50, 50}), dim);
    modal->gameObject()->SetActive(false);
    EXPECT_EQ(events.RaycastGraphic({50, 50}), levelButton);
    EXPECT_EQ(events.RaycastGraphic({150, 150}), menuButton);
}

TEST_F(UiTest, AButtonTintsItsGraphicForHoverPressAndDisabledAndKeepsItsColour) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Button", canvas, 100, 100, 200, 100);
    image->color = Color{0.2f, 0.4f, 0.6f, 1};
    auto* button = image->gameObject()->AddComponent<Button>();
    RectTransform* label = MakeRect("Label", image, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    label->gameObject()->AddComponent<Image>()->raycastTarget = false;
    struct Step {
        const char* what;
        void (*act)(EventSystem&, Button&);
        Selectable::State state;
    };
    // Each step starts from where the last one left the mouse, so the order counts: the release
    // ends in Highlighted because the pointer still hovers over the button.
    const Step steps[] = {
        {"resting", [](EventSystem&, Button&) {}, Selectable::State::Normal},
        {"mouse over it",
         [](EventSystem& e, Button&) {
             e.PointerMove(EventSystem::kMousePointerId, {150, 150});
         },
         Selectable::State::Highlighted},
        {"pressed",
         [](EventSystem& e, Button&) {
             e.PointerDown(EventSystem::kMousePointerId, {150, 150});
         },
         Selectable::State::Pressed},
        {"released over it",
         [](EventSystem& e, Button&) {
             e.PointerUp(EventSystem::kMousePointerId, {150, 150});
         },
         Selectable::State::Highlighted},
        {"mouse gone",
         [](EventSystem& e, Button&) {
             e.PointerMove(EventSystem::kMousePointerId, {900, 900});
         },
         Selectable::State::Normal},
        {"not interactable", [](EventSystem&, Button& b) { b.interactable = false; }, Selectable::State::Disabled},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(events, *button);
        w.Step();
        EXPECT_EQ(button->currentState(), s.state);
        const Color want = s.state == Selectable::State::Normal        ? button->normalColor
                           : s.state == Selectable::State::Highlighted ? button->highlightedColor
                           : s.state == Selectable::State::Pressed     ? button->pressedColor
                                                                       : button->disabledColor;
        EXPECT_EQ(image->tint, want);
        std::vector<UiDrawItem> items;
        canvas->CollectDrawItems(items);
        ASSERT_FALSE(items.empty());
        // The drawn colour is the authored one times the tint; the authored alpha is 1, so the
        // drawn alpha equals the tint's. Item 0 is the image, since a parent is drawn before its
        // children.
        EXPECT_FLOAT_EQ(items[0].color.r, 0.2f * want.r);
        EXPECT_FLOAT_EQ(items[0].color.a, want.a);
        EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1})); // authored colour untouched
    }
}

} // namespace
} // namespace engine::uitest

namespace engine::uitest {
namespace {

TEST_F(ScrollTest, TheHandleShowsTheVisiblePartAndHidesWhenTheListFits) {
    Build(7);
    RectTransform* handle = MakeRect("Handle", viewport, {1, 0}, {1, 1}, {1, 0.5f}, {}, {10, 0});
    scroll->verticalHandle = handle;
    struct Step {
        float pixels;
        float min, max; // 300 of 820 in view
    };
    // The handle's anchors are fractions of the viewport's height, 1 at the top, and 300 / 820 =
    // 0.366 is its length. At 260, half the range of 520, it is centred on 0.5; the next 400 is
    // cut at the end, where it touches 0.
    const Step steps[] = {
        {0, 1 - 300.0f / 820, 1}, {260, 0.5f - 150.0f / 820, 0.5f + 150.0f / 820}, {400, 0, 300.0f / 820}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pixels);
        scroll->ScrollByPixels({0, s.pixels});
        w.Step();
        EXPECT_TRUE(handle->gameObject()->activeSelf());
        EXPECT_NEAR(handle->anchorMin.y, s.min, 1e-4f);
        EXPECT_NEAR(handle->anchorMax.y, s.max, 1e-4f);
    }
    // Two entries with a height of 220 remain, less than the 300 visible. One step has to both
    // shrink the content and hide the handle.
    for (size_t i = 2; i < entries.size(); ++i) entries[i]->gameObject()->SetActive(false);
    w.Step();
    EXPECT_FALSE(handle->gameObject()->activeSelf());
}

} // namespace
} // namespace engine::uitest
