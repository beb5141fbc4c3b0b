/*
 * Writes a small content folder, loads a menu scene from it and clicks its button, so that field
 * parsing, references, layout, inherited alpha and event wiring are tested together. The UI types
 * are registered and the files written before the database is opened; the build list then makes
 * the menu scene 0. The checks read the loaded objects by their path in the hierarchy.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/tests/UiFixture.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace engine::uitest;

namespace {

// Makes the parent folders first, since an output stream cannot. The temporary stream closes with
// the statement, so the text is on disk before the caller goes on.
void Write(const std::string& dir, const std::string& relative, const std::string& text) {
    const auto path = std::filesystem::path(dir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A menu screen authored as content: the loader fills every UI field by its name and wires the
// button's click to an object of the same file.
TEST_F(UiTest, AnAuthoredScreenLoadsAndItsButtonRunsItsWiredCall) {
    // The JSON names its types by string, so they have to be registered before anything is loaded.
    RegisterUiTypes();
    const std::string dir = w.dataDir() + "/content";
    Write(dir, "scenes.json", R"({"scenes": [{"name": "Menu", "file": "scenes/menu"}]})");
    Write(dir, "assets/ui/button.json", R"({"type": "Sprite", "fields": {
        "shape": "RoundedRectangle", "width": 96, "height": 48, "radius": 12, "color": "white"}})");
    // Objects refer to each other by id, in both directions: the button targets its own parent,
    // while the slider's fillRect names an object that comes later in the list.
    Write(dir, "scenes/menu.json", R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 2}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}}]},
      {"id": "levels", "name": "Levels", "parent": "canvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
        {"type": "Image", "fields": {"color": "#202020"}}]},
      {"id": "play", "name": "Play", "parent": "levels", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                             "anchoredPosition": [0, 100], "sizeDelta": [400, 120]}},
        {"type": "Image", "fields": {"sprite": "assets/ui/button", "type": "Sliced"}},
        {"type": "Button", "fields": {"onClick": [{"target": "levels", "method": "SetActive", "argument": false}]}}]},
      {"id": "label", "name": "Label", "parent": "play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "<color=yellow>PLAY</color>", "fontSize": 48, "alignment": "MiddleCenter"}}]},
      {"id": "volume", "name": "Volume", "parent": "levels", "components": [
        {"type": "RectTransform"},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 14, "wholeNumbers": true,
                                      "fillRect": "fill"}}]},
      {"id": "fill", "name": "Fill", "parent": "volume", "components": [{"type": "RectTransform"}]}
    ]})");

    content::AssetDatabase db(dir);
    ASSERT_TRUE(content::SceneFiles::LoadBuildList(db, w.scenes()));
    ASSERT_NE(w.scenes().LoadScene(0), nullptr);
    w.Step();

    GameObject* levels = w.world().FindByPath("/Canvas/Levels");
    ASSERT_NE(levels, nullptr);
    auto* image = w.world().FindByPath("/Canvas/Levels/Play")->GetComponent<Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->pixelWidth(), 96);
    EXPECT_EQ(image->type, Image::Type::Sliced);
    auto* label = w.world().FindByPath("/Canvas/Levels/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(label->displayText(), "PLAY");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    // The 0.5 comes from the CanvasGroup on Levels, two levels up, and passes through Play, which
    // has no group.
    EXPECT_NEAR(label->drawColor().a, 0.5f, 1e-6f);
    EXPECT_EQ(w.world().FindByPath("/Canvas/Levels/Volume")->GetComponent<Slider>()->value(), 10); // clamped

    // The fixture's 1920x1080 screen equals the reference resolution, so one canvas unit is one
    // pixel. The anchor is at x = 960 and the pivot is centred, so the left edge is 960 - 400 / 2
    // = 760.
    const Rect button = image->screenRect();
    ExpectRect(button, {760, 100, 400, 120});
    // The label stretches over the whole button, so this point lies on the text too, and the click
    // must still reach the Button on its parent.
    Click(0, button.center());
    // The wired call switches off an ancestor of the button while the button's own click is being
    // handled.
    EXPECT_FALSE(levels->activeSelf());
}

} // namespace
