/*
 * Tests the widgets one at a time: button and slider input goes through queued pointer events and
 * a stepped frame, while values, rich text and image fill are checked by direct calls. Tables of
 * cases drive the slider values, the text parser and the straight fills. The widget fixture's
 * canvas has no scaler, so canvas units equal screen pixels and expected rectangles follow
 * directly from the numbers passed to the helpers.
 */
#include "engine/content/AuthoredEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiFixture.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;
using namespace engine::uitest;
using Lines = std::vector<std::string>;

namespace {

// At file scope so that a lambda listener and Counter::Bump, which share no object, can write to
// one list that shows their order. The fixture empties it before each test.
Lines journal;

// A method content can wire to a click.
struct Counter : Component {
    int hits = 0;
    void Bump() {
        ++hits;
        journal.push_back("authored");
    }
    // The string is the key CallBump looks up, so the two must be changed together.
    STRIKE_REFLECT(Counter, Component) { r.Method("Bump", &Counter::Bump); }
};

// Builds in code what content would describe: a target, its reflected type and the method found by
// name. The type has to be set first because the lookup goes through it.
content::AuthoredCall CallBump(Counter* target) {
    content::AuthoredCall call;
    call.target = target;
    call.declaringType = content::TypeOf<Counter>();
    call.method = call.declaringType->FindMethod("Bump");
    return call;
}

class WidgetTest : public UiTest {
protected:
    // Initialised after the UiTest base, so the world already exists when the canvas object is
    // created.
    Canvas* canvas = MakeCanvas();
    WidgetTest() { journal.clear(); }
};

TEST_F(WidgetTest, ButtonRunsCodeListenersThenAuthoredCallsOnlyWhileInteractable) {
    Image* image = MakeImage("Ok", canvas, 100, 100, 200, 80);
    auto* button = image->gameObject()->AddComponent<Button>();
    auto* counter = GameObject::Create("Target")->AddComponent<Counter>();
    button->onClick.AddListener([] { journal.push_back("code"); });
    button->onClick.calls.push_back(CallBump(counter));

    Click(-1, {150, 120});
    EXPECT_EQ(journal, (Lines{"code", "authored"}));

    button->interactable = false;
    Click(-1, {150, 120});
    // Switched back on so that the next click can only be stopped by the group.
    button->interactable = true;
    auto* group = GameObject::Create("Root")->AddComponent<CanvasGroup>();
    // The group sits above the canvas, so the button's search for groups must not end at the
    // canvas.
    canvas->transform()->SetParent(group->transform());
    group->interactable = false;
    Click(-1, {150, 120});
    // One check for both blocked clicks: the single hit is from the first, allowed click.
    EXPECT_EQ(counter->hits, 1);

    group->SetEnabled(false); // a disabled group has no say
    Click(-1, {150, 120});
    EXPECT_EQ(counter->hits, 2);
}

// One call on the slider and its outcome. Steps of a case share one slider, so each starts from
// the value the previous one left.
struct SliderStep {
    enum Op { Set, SetQuietly } op;
    float input;
    float expectedValue;
    // What this step alone may report, in order; an empty list means the listener must stay
    // silent.
    std::vector<float> expectedNotifications;
};

struct SliderCase {
    const char* name;
    bool wholeNumbers;
    std::vector<SliderStep> steps;
};

// WidgetTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SliderTest : public WidgetTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, NotifiesOnlyWhenTheValueChanges) {
    auto* slider =
        MakeRect("Volume", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 20})->gameObject()->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = GetParam().wholeNumbers;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    int n = 0;
    for (const SliderStep& step : GetParam().steps) {
        SCOPED_TRACE(n++);
        // Without this, notifications from earlier steps would count against this one.
        heard.clear();
        if (step.op == SliderStep::Set) slider->SetValue(step.input);
        else slider->SetValueWithoutNotify(step.input);
        EXPECT_EQ(slider->value(), step.expectedValue);
        EXPECT_EQ(heard, step.expectedNotifications);
    }
}

// NaN is unequal to everything, itself included, so a bare "has it changed" comparison would let
// it through. The slider must keep its 3 and stay silent.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A quiet set still stores its value: after SetQuietly 3, an ordinary Set 3 changes nothing and
// reports nothing. Listeners get the value after clamping and rounding, so 12 is heard as 10 and
// 3.6 as 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderTest,
    ::testing::Values(SliderCase{"Continuous",
                                 false,
                                 {{SliderStep::Set, 5, 5, {5}},
                                  {SliderStep::Set, 5, 5, {}},
                                  {SliderStep::Set, 12, 10, {10}},
                                  {SliderStep::Set, 11, 10, {}}, // clamps to the value it already has
                                  {SliderStep::Set, -3, 0, {0}},
                                  {SliderStep::SetQuietly, 3, 3, {}},
                                  {SliderStep::Set, 3, 3, {}},
                                  {SliderStep::Set, kNaN, 3, {}},
                                  {SliderStep::Set, 2.5f, 2.5f, {2.5f}}}},
                      SliderCase{"WholeNumbers",
                                 true,
                                 {{SliderStep::Set, 3.4f, 3, {3}},
                                  {SliderStep::Set, 2.6f, 3, {}}, // rounds to the same whole number
                                  {SliderStep::Set, 3.6f, 4, {4}},
                                  {SliderStep::SetQuietly, 7.2f, 7, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    RectTransform* track = MakeRect("Track", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}); // 100..300
    auto* slider = track->gameObject()->AddComponent<Slider>();
    track->gameObject()->AddComponent<Image>();
    // Anchored to all four corners with no size difference, so it covers the track exactly.
    RectTransform* area = MakeRect("FillArea", track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Starts with no width at all, so whatever width is measured later was given by the slider.
    RectTransform* fill = MakeRect("Fill", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // 20 wide with a centred pivot, so its position is the middle of the handle.
    RectTransform* handle = MakeRect("Handle", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 100;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // Only pressed, not released: the press by itself must already move the slider.
    events.PointerDown(0, {150, 110}); // a quarter along
    w.Step();
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
    // (150 - 100) / 200 is 0.25, which gives 25 on the 0..100 range and a fill 0.25 * 200 = 50
    // wide.
    ExpectRect(fill->screenRect(), {100, 100, 50, 20});
    EXPECT_NEAR(handle->position().x, 150, 1e-3f);
    // x = 400 is 100 px past the track's right edge, so a drag that began on the slider must keep
    // steering it from outside. The raw fraction of 1.5 is clamped to 1.
    events.PointerMove(0, {400, 110}); // beyond the end: full
    events.PointerUp(0, {400, 110});
    w.Step();
    EXPECT_EQ(slider->value(), 100);
    // The release at the same place adds no third entry.
    EXPECT_EQ(heard, (std::vector<float>{25, 100}));
}

TEST_F(WidgetTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    auto* outer = MakeRect("Outer", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* panel = MakeImage("Panel", outer, 0, 0, 100, 100);
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; // on the graphic's own object
    Image* icon = MakeImage("Icon", panel, 10, 10, 20, 20);
    icon->color = {1, 0, 0, 0.8f};
    Image* later = MakeImage("Later", outer, 50, 50, 10, 10);
    // Hidden has an inactive object and Off a disabled component; both must be left out of the
    // draw list.
    Image* hidden = MakeImage("Hidden", outer, 0, 0, 10, 10);
    hidden->gameObject()->SetActive(false);
    Image* off = MakeImage("Off", outer, 0, 0, 10, 10);
    off->SetEnabled(false);

    // 0.8 of its own times 0.5 from Panel times 0.5 from Outer.
    EXPECT_NEAR(icon->drawColor().a, 0.2f, 1e-6f);
    EXPECT_EQ(icon->drawColor().r, 1);
    EXPECT_NEAR(panel->groupAlpha(), 0.25f, 1e-6f);
    EXPECT_NEAR(later->groupAlpha(), 0.5f, 1e-6f);

    std::vector<UiDrawItem> items;
    canvas->CollectDrawItems(items);
    ASSERT_EQ(items.size(), 3u); // draw order: parent, its child, then the later sibling
    EXPECT_EQ(items[0].graphic, panel);
    EXPECT_EQ(items[1].graphic, icon);
    EXPECT_EQ(items[2].graphic, later);
    // The item's colour already includes the group alpha: 0.8 * 0.25 = 0.2. The 0.25 beside it is
    // carried for information, and multiplying by it again would fade the item twice.
    EXPECT_NEAR(items[1].color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(items[1].groupAlpha, 0.25f, 1e-6f);
    ExpectRect(items[1].screenRect, {10, 10, 20, 20});

    // With Outer's group disabled only Panel's counts, 0.8 * 0.5 = 0.4, and the change shows
    // without stepping a frame.
    outer->GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_NEAR(icon->drawColor().a, 0.4f, 1e-6f);
}

struct RichCase {
    const char* name;
    std::string source;
    std::string display;
    std::vector<std::pair<std::string, Color>> runs; // text of each run and its colour
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

// Differs from every span colour in the table, so text that wrongly falls back to the base colour
// is noticed.
const Color kBase{0.2f, 0.4f, 0.6f, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_P(RichTextTest, ColourSpansAreParsedIntoRuns) {
    const RichCase& c = GetParam();
    std::string display;
    std::vector<TextRun> runs;
    Text::ParseRichText(c.source, kBase, display, runs);
    EXPECT_EQ(display, c.display);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        // Runs index the display text, not the source: in "Press FIRE now" the run for FIRE begins
        // at 6, although in the source the word starts at 17.
        EXPECT_EQ(display.substr(runs[i].begin, runs[i].length), c.runs[i].first);
        EXPECT_EQ(runs[i].color, c.runs[i].second);
    }
}

// Closing a nested span returns to the enclosing colour, not to the base. A tag that is unknown,
// unclosed or unmatched stays in the text as written and does not split the run. Empty spans and
// empty text give no run, so no run here has length zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "ammo 30/90", "ammo 30/90", {{"ammo 30/90", kBase}}},
        RichCase{"NamedColour",
                 "Press <color=red>FIRE</color> now",
                 "Press FIRE now",
                 {{"Press ", kBase}, {"FIRE", kRed}, {" now", kBase}}},
        RichCase{"HexColour", "<color=#0000FF>blue</color>", "blue", {{"blue", kBlue}}},
        RichCase{"HexWithAlpha", "<color=#FF000080>dim</color>", "dim", {{"dim", {1, 0, 0, 128.0f / 255}}}},
        RichCase{"QuotedAndUpperCase", "<COLOR=\"Red\">a</COLOR>", "a", {{"a", kRed}}},
        RichCase{
            "Nested", "<color=red>a<color=blue>b</color>c</color>", "abc", {{"a", kRed}, {"b", kBlue}, {"c", kRed}}},
        RichCase{"UnknownColourShownAsWritten",
                 "<color=nosuch>x</color>",
                 "<color=nosuch>x</color>",
                 {{"<color=nosuch>x</color>", kBase}}},
        RichCase{"UnclosedShownAsWritten", "<color=red>x", "<color=red>x", {{"<color=red>x", kBase}}},
        RichCase{"StrayCloseShownAsWritten", "a</color>b", "a</color>b", {{"a</color>b", kBase}}},
        RichCase{"OtherTagsStay", "<b>bold</b>", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        RichCase{"EmptySpanLeavesNoRun", "<color=red></color>x", "x", {{"x", kBase}}}, RichCase{"Empty", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, TextRunsFollowTextColourAndTheRichTextSwitch) {
    auto* text =
        MakeRect("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 40})->gameObject()->AddComponent<Text>();
    text->text = "<color=red>10</color>$";
    text->color = {1, 1, 1, 0.5f};
    ASSERT_EQ(text->runs().size(), 2u);
    EXPECT_EQ(text->displayText(), "10$");
    EXPECT_EQ(text->runs()[0].color, (Color{1, 0, 0, 0.5f})); // fading the text fades its spans
    // Only the field is assigned, with no call to refresh, so the display text and runs must
    // follow the fields whenever they are read.
    text->text = "<color=red>20</color>$";
    EXPECT_EQ(text->displayText(), "20$");
    text->richText = false;
    EXPECT_EQ(text->displayText(), "<color=red>20</color>$");
    // With rich text off the tags are ordinary characters and the whole string is a single run.
    ASSERT_EQ(text->runs().size(), 1u);
}

struct FillCase {
    const char* name;
    Image::Type type;
    Image::FillMethod method;
    int origin;
    float amount;
    // In fractions of the image's own rectangle: x, y, width, height, with y counted from the
    // bottom.
    Rect expected;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, FillFractionCoversTheFilledPart) {
    const FillCase& c = GetParam();
    // An Image without a game object or canvas is enough, because the result is expected to depend
    // on these four fields alone.
    Image image;
    image.type = c.type;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    ExpectRect(image.FillFraction(), c.expected, 1e-6f);
}

using T = Image::Type;
using M = Image::FillMethod;

// Filling from the far side moves the start: from the right, x = 1 - 0.25 = 0.75. Amounts are
// clamped to 0..1, so 3 fills everything and -1 leaves zero width at full height.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(FillCase{"FromLeft", T::Filled, M::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
                      FillCase{"FromRight", T::Filled, M::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
                      FillCase{"FromBottom", T::Filled, M::Vertical, 0, 0.6f, {0, 0, 1, 0.6f}},
                      FillCase{"FromTop", T::Filled, M::Vertical, 1, 0.5f, {0, 0.5f, 1, 0.5f}},
                      FillCase{"OverFull", T::Filled, M::Horizontal, 0, 3, {0, 0, 1, 1}},
                      FillCase{"Negative", T::Filled, M::Horizontal, 0, -1, {0, 0, 0, 1}},
                      FillCase{"SimpleIgnoresFill", T::Simple, M::Horizontal, 0, 0.1f, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageRadialFill, StartsAtItsOriginAndSweepsItsWay) {
    Image image;
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = 2; // top
    image.fillAmount = 0.25f;
    EXPECT_TRUE(image.isRadialFill());
    // Angles grow counter-clockwise, with the top at 90, so a clockwise quarter is a sweep of
    // -0.25 * 360 = -90.
    EXPECT_EQ(image.radialFill().startDegrees, 90);
    EXPECT_EQ(image.radialFill().sweepDegrees, -90);
    image.fillClockwise = false;
    image.fillAmount = 2;
    // The amount of 2 is clamped to 1, one full turn and not 720, and the sign is positive now
    // that the sweep runs counter-clockwise.
    EXPECT_EQ(image.radialFill().sweepDegrees, 360);
}

} // namespace
