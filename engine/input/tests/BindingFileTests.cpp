/*
 * Drives the loader of input bindings from both ends: the desktop file that ships with the content
 * must load and move real actions, and broken JSON texts must be refused with messages that point
 * at the fault. Loading fills the fixture's input system and writes problems into an error string.
 * The tests then feed raw device events and call w.Step(), after which the actions show their new
 * values. The refusal cases share one parameterised body, so a new case needs just another row in
 * the table.
 */
#include "engine/input/InputBindingLoader.h"
#include "engine/input/tests/InputFixture.h"

#include <array>
#include <fstream>

using namespace engine;
using namespace engine::inputtest;

namespace {

// The actions the character listens to on desktop.
constexpr std::array<std::string_view, 14> kGameActions = {
    "Player/Move",    "Player/Look",       "Player/Fire",       "Player/Aim",     "Player/Reload",
    "Player/Inspect", "Player/Holster",    "Player/Grenade",    "Player/Melee",   "Player/Run",
    "Player/Jump",    "Player/NextWeapon", "Player/LockCursor", "Player/Tutorial"};

// Goes the whole way from the content file through device events to action values. The numbers
// expected below therefore depend on the keys and scales written in that file, and rebinding a
// control there can fail this test.
TEST_F(InputTest, TheDefaultDesktopBindingsLoadAndDriveTheGamesActions) {
    std::string error;
    // The name list is checked in both directions: an action missing from the file and an action
    // the list doesn't know are both errors. Adding or removing an action in the JSON means
    // changing kGameActions, and its array size, as well.
    ASSERT_TRUE(InputBindingLoader::LoadFile(std::string(STRIKE_CONTENT_DIR) + "/input/default_bindings.json", input,
                                             error, kGameActions))
        << error;
    InputAction* move = input.FindAction("Player/Move");
    InputAction* next = input.FindAction("Player/NextWeapon");
    InputAction* fire = input.FindAction("Player/Fire");
    // Must be fatal, since the three pointers are dereferenced right after it.
    ASSERT_TRUE(move && next && fire);
    EXPECT_EQ(move->valueType(), InputValueType::Vector2);
    EXPECT_EQ(next->valueType(), InputValueType::Vector2);
    EXPECT_EQ(fire->type(), InputActionType::Button);

    input.KeyDown(Key::W);
    input.KeyDown(Key::A);
    input.Scroll({0, -1});
    input.MouseButton(0, true);
    input.MouseMove({20, -10});
    // The events above are gathered first and reach the actions in this single step, so the press,
    // scroll and mouse movement all belong to the same frame.
    w.Step();
    // W alone would give (0, 1) and A alone (-1, 0). Together they are scaled to length one,
    // 1/sqrt(2) = 0.7071 on each axis, so walking diagonally is no faster.
    EXPECT_EQ(move->ReadValue<Vector2>(), (Vector2{-0.70710678f, 0.70710678f}));
    EXPECT_EQ(next->ReadValue<Vector2>(), (Vector2{0, -1}));
    EXPECT_TRUE(fire->IsPressed());
    // The mouse moved by (20, -10) and the action reads a tenth of it, (2, -1).
    EXPECT_EQ(input.FindAction("Player/Look")->ReadValue<Vector2>(), (Vector2{2, -1}));
    input.KeyDown(Key::Escape);
    input.KeyDown(Key::Tab);
    w.Step();
    EXPECT_TRUE(input.FindAction("Player/LockCursor")->IsPressed());
    EXPECT_TRUE(input.FindAction("Player/Tutorial")->IsPressed());
}

// One refused text. The name becomes part of the test's name, so it must be unique and made of
// letters and digits, and a name that starts with "Expected" also switches on the check of action
// names.
struct BadFile {
    const char* name;
    std::string text;
    std::vector<std::string> messages; // each must appear
};

class BadBindingFileTest : public InputTest, public ::testing::WithParamInterface<BadFile> {};

// Loads one bad text into a system that already holds a map, then checks the result, the wording
// of the error and that the system was left as it was.
TEST_P(BadBindingFileTest, IsRefusedWithAClearErrorAndAddsNothing) {
    // Needed twice: the MapAlreadyLoaded case collides with this name, and the count at the end
    // tells this one map from maps a refused text might have left behind.
    input.AddMap("Menu"); // already loaded
    std::string error;
    const std::array<std::string_view, 2> expected = {"P/Fire", "P/Jump"};
    // With the name check on, the other cases would also complain about a missing P/Jump. They
    // pass an empty span, which asks for no particular actions.
    const bool checkNames = std::string(GetParam().name).starts_with("Expected");
    EXPECT_FALSE(InputBindingLoader::LoadText(
        GetParam().text, "bindings.json", input, error,
        checkNames ? std::span<const std::string_view>(expected) : std::span<const std::string_view>{}));
    // Looks for pieces of the text, not the whole of it, so one case can look for several problems
    // and further lines in the error do no harm.
    for (const std::string& m : GetParam().messages) EXPECT_NE(error.find(m), std::string::npos) << error;
    // Still just "Menu". Texts whose map P is partly good must not leave P behind either, so a
    // load either takes everything or nothing.
    EXPECT_EQ(input.maps().size(), 1u);
}

// Positions in the messages count from one: in UnknownKey "Space" is binding 1 and the bad
// "Mouse9" is binding 2. A misspelt field gives two messages, one for the unknown name and one for
// the required field it leaves absent. The last case joins two messages with a line break in one
// search string, which also fixes their order and the file name at the start of each line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindingFileTest,
    ::testing::Values(
        BadFile{"NotJson", R"({"maps": [)", {"bindings.json: not valid JSON"}},
        BadFile{"RepeatedKey", R"({"maps": [], "maps": []})", {"bindings.json: not valid JSON", "\"maps\""}},
        BadFile{"NoMaps", R"({"actions": []})", {"unknown field \"actions\"", "\"maps\" must be a list"}},
        BadFile{"UnknownKey",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"key":"Space"},{"key":"Mouse9"}]}]}]})",
                {"bindings.json: P/Fire: binding 2: unknown key \"Mouse9\""}},
        BadFile{"UnknownActionField",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindngs":[]}]}]})",
                {"P/Fire: unknown field \"bindngs\"", "P/Fire: \"bindings\" must be a list"}},
        BadFile{"CompositeMissingPart",
                R"({"maps":[{"name":"P","actions":[{"name":"Move","type":"Value","valueType":"Vector2",
                    "bindings":[{"composite":"2DVector","up":"W","down":"S","left":"A"}]}]}]})",
                {"P/Move: binding 1: needs \"right\""}},
        BadFile{"KeyOnAVectorAction",
                R"({"maps":[{"name":"P","actions":[{"name":"Move","type":"Value","valueType":"Vector2",
                    "bindings":[{"key":"W"}]}]}]})",
                {"P/Move: binding 1: \"W\" gives one number"}},
        BadFile{"VectorOnAButton",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"mouse":"delta"}]}]}]})",
                {"P/Fire: binding 1: \"mouse delta\" gives a Vector2"}},
        BadFile{"BadType",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","type":"Trigger","bindings":[]}]}]})",
                {"P/Fire: \"type\" must be \"Button\" or \"Value\""}},
        BadFile{"TwoSources",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"key":"F","mouse":"delta"}]}]}]})",
                {"P/Fire: binding 1: needs exactly one of"}},
        BadFile{"DuplicateAction",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[]},{"name":"Fire","bindings":[]}]}]})",
                {"P/Fire: action defined twice"}},
        BadFile{"MapAlreadyLoaded",
                R"({"maps":[{"name":"Menu","actions":[]}]})",
                {"Menu: a map of this name is already loaded"}},
        BadFile{"ExpectedActionsMismatch",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[]},{"name":"Dance","bindings":[]}]}]})",
                {"missing action \"P/Jump\"", "P/Dance: unknown action"}},
        BadFile{"UnknownGamepadControl",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"gamepad":"Triangle"}]}]}]})",
                {"P/Fire: binding 1: unknown gamepad control \"Triangle\""}},
        BadFile{"StickOnAButton",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"gamepad":"LeftStick"}]}]}]})",
                {"P/Fire: binding 1: \"gamepad LeftStick\" gives a Vector2"}},
        BadFile{"GamepadDeadZoneOutOfRange",
                R"({"maps":[{"name":"P","actions":[{"name":"Move","type":"Value","valueType":"Vector2",
                    "bindings":[{"gamepad":"LeftStick","deadZone":1}]}]}]})",
                {"P/Move: binding 1: \"deadZone\" must be a number from 0 up to"}},
        BadFile{"DeadZoneOnAButton",
                R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"gamepad":"A","deadZone":0.1}]}]}]})",
                {"P/Fire: binding 1: unknown field \"deadZone\""}},
        BadFile{
            "PerSecondNotABool",
            R"({"maps":[{"name":"P","actions":[{"name":"Fire","bindings":[{"gamepad":"RightTrigger","perSecond":1}]}]}]})",
            {"P/Fire: binding 1: \"perSecond\" must be true or false"}},
        // Several problems: every one is reported, each on its own line.
        BadFile{"SeveralProblems",
                R"({"maps":[{"name":"P","actions":[{"name":"A","bindings":[{"key":"Nope"}]},
                                                    {"name":"B","bindings":[{"mouse":"wheel"}]}]}]})",
                {"P/A: binding 1: unknown key \"Nope\"\nbindings.json: P/B: binding 1: \"mouse\" must be"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ABindingFileMayCarryCommentsAndDisabledMaps) {
    const char* text = R"(
        // Menu navigation, off until a menu opens.
        { "maps": [ { "name": "UI", "enabled": false, "actions": [
            { "name": "Submit", "bindings": [ { "key": "Enter" }, { "key": "KeypadEnter" } ] },
            /* a float axis */
            { "name": "Tab", "type": "Value", "bindings": [ { "composite": "1DAxis", "negative": "Q", "positive": "E", "scale": 2 } ] }
        ] } ] })";
    std::string error;
    ASSERT_TRUE(InputBindingLoader::LoadText(text, "ui.json", input, error)) << error;
    InputAction* tab = input.FindAction("UI/Tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->enabled());
    // The map was loaded with "enabled": false, so its actions stay off until this call. It comes
    // before the key event so that the press is seen by an enabled action.
    input.FindMap("UI")->Enable();
    input.KeyDown(Key::E);
    w.Step();
    // E is the positive side of the axis and gives 1, times the scale of 2. Q would give -2 by the
    // same rule.
    EXPECT_EQ(tab->ReadValue<float>(), 2);
}

// A file that can't be read is an ordinary failure: false and a message, with the path as it was
// passed in.
TEST_F(InputTest, AMissingBindingFileIsReported) {
    std::string error;
    EXPECT_FALSE(InputBindingLoader::LoadFile("/nonexistent/bindings.json", input, error));
    EXPECT_EQ(error, "/nonexistent/bindings.json: cannot read the file");
}

} // namespace
