// Bad content never half-loads: each kind of problem is reported with file, object and field,
// and a scene with problems does not load while the rest of the game carries on.
#include "engine/content/tests/ContentFixture.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace engine::content;
using namespace content_tests;

namespace {

// Writes small broken content folders and checks what ContentCheck::Run reports, and what a
// running world does when asked to load one. Cases() is a table in which each ErrorCase supplies
// content and the error line it must produce; the table test writes default files, lays the case's
// files over them, runs the check and compares lines stripped of their position. Separate tests
// cover line and column, loading a faulty scene in a live world, several problems in one file, and
// the sample folder, which must report none.
struct ErrorCase {
    const char* name;
    // Written after the default files, so an entry with the same path replaces the default: one
    // for scenes/test.json discards `components` altogether.
    std::vector<std::pair<std::string, std::string>> files; // on top of a one-object scene "thing"
    // Null where `files` brings its own scene; the test then writes an empty list, which the
    // case's scene overwrites.
    const char* components;                                 // the components of "thing"
    std::string expected;                                   // the error line, without its position
};

const std::string kList = R"({"scenes": [{"name": "Test", "file": "scenes/test"}]})";

// Takes the objects as comma-separated JSON text without the surrounding brackets.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// Built once, on the first call, and returned by reference. Some rows lie past a limit: 3000000000
// is above the int maximum of 2147483647, and 1E39 above the largest float, about 3.4e38. In the
// parent cycle, a's parent is c, c's is b and b's is a, so following parents from a gives a -> c
// -> b -> a; d hangs below a without being part of the loop and does not appear in the line.
const std::vector<ErrorCase>& Cases() {
    // clang-format off
    static const std::vector<ErrorCase> cases = {
        {"unknown component type", {}, R"([{"type": "Nope"}])",
         R"(scenes/test.json: thing.components[0]: unknown component type "Nope")"},
        {"unknown field", {}, R"([{"type": "Door", "fields": {"_nope": 1}}])",
         R"(scenes/test.json: thing.Door._nope: Door has no field "_nope")"},
        {"wrong value type", {}, R"([{"type": "Door", "fields": {"_speed": "fast"}}])",
         R"(scenes/test.json: thing.Door._speed: expected a number (float), got "fast")"},
        {"wrong value inside a record list", {}, R"([{"type": "Everything", "fields": {"_steps": [{"text": "a"}, {"delay": true}]}}])",
         R"(scenes/test.json: thing.Everything._steps[1].delay: expected a number (float), got true)"},
        {"unknown enum name", {}, R"([{"type": "Everything", "fields": {"_mode": "Panic"}}])",
         R"(scenes/test.json: thing.Everything._mode: expected one of Idle, Patrol, Alert (or its number), got "Panic")"},
        {"enum number without a member", {}, R"([{"type": "Everything", "fields": {"_mode": 3}}])",
         R"(scenes/test.json: thing.Everything._mode: expected one of Idle, Patrol, Alert (or its number), got 3)"},
        {"int out of range", {}, R"([{"type": "Everything", "fields": {"_count": 3000000000}}])",
         R"(scenes/test.json: thing.Everything._count: expected a whole number (int), got 3000000000)"},
        // A wrong number is shown as its value, however the file spells it.
        {"fraction for an int", {}, R"([{"type": "Everything", "fields": {"_count": 2.50}}])",
         R"(scenes/test.json: thing.Everything._count: expected a whole number (int), got 2.5)"},
        {"float beyond float's range", {}, R"([{"type": "Door", "fields": {"_speed": 1E39}}])",
         R"(scenes/test.json: thing.Door._speed: expected a number (float), got 1e+39)"},
        {"fixed array of the wrong length", {}, R"([{"type": "Everything", "fields": {"_triple": [1, 2]}}])",
         R"(scenes/test.json: thing.Everything._triple: expected exactly 3 values (array of 3 int), got 2)"},
        {"two keys at one time", {}, R"([{"type": "Everything", "fields": {"_curve": [[0, 1], [0, 2]]}}])",
         R"(scenes/test.json: thing.Everything._curve[1]: a second key at time 0 (or a time or value that is not finite))"},
        {"object id not in the file", {}, R"([{"type": "Door", "fields": {"_partner": "ghost"}}])",
         R"(scenes/test.json: thing.Door._partner: no object with id "ghost" in this file)"},
        {"object without the referenced component",
         {{"scenes/test.json", Scene(R"({"id": "thing", "components": [{"type": "Door", "fields": {"_partner": "lamp"}}]}, {"id": "lamp"})")}},
         nullptr, R"(scenes/test.json: thing.Door._partner: object "lamp" has no Door)"},
        {"missing template", {}, R"([{"type": "Everything", "fields": {"_prefab": "templates/none"}}])",
         R"(scenes/test.json: thing.Everything._prefab: template "templates/none" not found (no file templates/none.json))"},
        {"missing asset", {}, R"([{"type": "Everything", "fields": {"_item": "assets/none"}}])",
         R"(scenes/test.json: thing.Everything._item: asset "assets/none" not found (no file assets/none.json))"},
        {"asset of another type", {{"assets/beep.json", R"({"type": "ToneData", "fields": {"_length": 1}})"}},
         R"([{"type": "Everything", "fields": {"_item": "assets/beep"}}])",
         R"(scenes/test.json: thing.Everything._item: asset "assets/beep" is a ToneData, expected asset ItemData)"},
        {"path leaving the content folder", {}, R"([{"type": "Everything", "fields": {"_item": "../secret"}}])",
         R"(scenes/test.json: thing.Everything._item: content path "../secret" has an empty, "." or ".." part)"},
        {"unknown asset type", {{"assets/x.json", R"({"type": "Nope", "fields": {}})"}}, "[]",
         R"(assets/x.json: type: unknown asset type "Nope")"},
        {"unknown asset field", {{"assets/x.json", R"({"type": "ItemData", "fields": {"_cost": 1}})"}}, "[]",
         R"(assets/x.json: ItemData._cost: ItemData has no field "_cost")"},
        {"asset refusing its values", {{"assets/tone.json", R"({"type": "ToneData", "fields": {"_length": 0}})"}}, "[]",
         R"(assets/tone.json: ToneData: a tone needs a length above zero)"},
        {"duplicate object id",
         {{"scenes/test.json", Scene(R"({"id": "thing"}, {"id": "thing"})")}}, nullptr,
         R"(scenes/test.json: thing.id: id "thing" is used twice (also by objects[0]))"},
        {"duplicate persistent id",
         {{"assets/a.json", R"({"type": "KeyedItem", "fields": {"_key": "k1"}})"},
          {"assets/b.json", R"({"type": "KeyedItem", "fields": {"_key": "k1"}})"}},
         "[]", R"(assets/b.json: KeyedItem._key: id "k1" is already used by assets/a)"},
        {"parent cycle",
         {{"scenes/test.json", Scene(R"({"id": "a", "parent": "c"}, {"id": "b", "parent": "a"}, {"id": "c", "parent": "b"}, {"id": "d", "parent": "a"})")}},
         nullptr, R"(scenes/test.json: a.parent: parent cycle: a -> c -> b -> a)"},
        {"unknown parent", {{"scenes/test.json", Scene(R"({"id": "a", "parent": "zz"})")}}, nullptr,
         R"(scenes/test.json: a.parent: no object with id "zz" in this file)"},
        {"missing scene file",
         {{"scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/test"}, {"name": "Gone", "file": "scenes/gone"}]})"}},
         "[]", R"(scenes.json: Gone.file: scene file scenes/gone.json not found)"},
        {"unknown key of an object", {{"scenes/test.json", Scene(R"({"id": "a", "postion": [1, 2, 3]})")}}, nullptr,
         "scenes/test.json: a.postion: unknown key (an object has id, name, parent, active, tag, layer, position, "
         "rotation, scale, components, template)"},
        {"repeated key", {{"scenes/test.json", "{\"objects\": [{\"id\": \"a\",\n \"id\": \"b\"}]}"}}, nullptr,
         R"(scenes/test.json: key "id" appears twice in one object)"},
        {"unknown method", {}, R"([{"type": "Door", "fields": {"_onOpened": [{"target": "thing", "method": "Fly"}]}}])",
         R"(scenes/test.json: thing.Door._onOpened[0].method: no method "Fly" callable from content on the target (GameObject, Door))"},
        {"wrong call argument", {}, R"([{"type": "Door", "fields": {"_onOpened": [{"target": "thing", "method": "AddScore", "argument": "ten"}]}}])",
         R"(scenes/test.json: thing.Door._onOpened[0].argument: expected a whole number (int), got "ten")"},
        {"missing call argument", {}, R"([{"type": "Door", "fields": {"_onOpened": [{"target": "thing", "method": "SetOpen"}]}}])",
         R"(scenes/test.json: thing.Door._onOpened[0].argument: missing: the method takes a bool)"},
        {"call on an unknown target", {}, R"([{"type": "Door", "fields": {"_onOpened": [{"target": "ghost", "method": "Open"}]}}])",
         R"(scenes/test.json: thing.Door._onOpened[0].target: no object with id "ghost" in this file)"},
        {"template with two roots",
         {{"templates/t.json", Scene(R"({"id": "a"}, {"id": "b"})")},
          {"scenes/test.json", Scene(R"({"id": "thing", "template": "templates/t"})")}},
         nullptr, R"(templates/t.json: a template has exactly one root object (one without a parent); this file has 2)"},
        {"template copying itself",
         {{"templates/t.json", Scene(R"({"id": "a"}, {"id": "b", "parent": "a", "template": "templates/t"})")}}, "[]",
         R"(templates/t.json: b.template: template "templates/t" contains a copy of itself)"},
        {"asset with errors referred to",
         {{"assets/bad.json", R"({"type": "ItemData", "fields": {"_price": "a lot"}})"}},
         R"([{"type": "Everything", "fields": {"_item": "assets/bad"}}])",
         R"(scenes/test.json: thing.Everything._item: asset "assets/bad" has errors)"},
        {"syntax error", {{"scenes/test.json", "{\"objects\": [\n  {\"id\": \"a\",}\n]}"}}, nullptr,
         "scenes/test.json: syntax error while parsing object key - unexpected '}'; expected string literal"},
    };
    // clang-format on
    return cases;
}

// Adds nothing to ContentTest, whose constructor registers the sample classes that these files
// name, such as Door and Everything.
class ErrorTest : public ContentTest {};

// Every line but the position, which the position tests check.
std::string WithoutPosition(const ContentError& e) {
    ContentError copy = e;
    // ToString leaves out the position when line is 0, so the expected texts need none. The copy
    // is there because `e` is const and the caller still prints the full error on a failure.
    copy.line = 0;
    return copy.ToString();
}

TEST_F(ErrorTest, EachKindOfProblemNamesFileObjectAndField) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so no file of an earlier case remains to add errors.
        TempContent content;
        content.Write("scenes.json", kList);
        content.Write("scenes/test.json", Scene(R"({"id": "thing", "components": )" +
                                                std::string(c.components ? c.components : "[]") + "}"));
        for (const auto& [path, text] : c.files) content.Write(path, text);
        AssetDatabase db(content.dir());
        // Run also checks files that no scene names: in the assets/x.json rows the thing has no
        // components, yet the asset's errors must come out.
        std::vector<ContentError> errors = ContentCheck::Run(db);
        std::vector<std::string> lines;
        for (const ContentError& e : errors) lines.push_back(WithoutPosition(e));
        // The expected line has to be among the results, not alone. A bad asset that a scene
        // refers to, for instance, can be reported in its own file as well as at the reference the
        // row is about.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end()) << "got:\n" << JoinErrors(errors);
        for (const ContentError& e : errors) EXPECT_FALSE(e.file.empty()) << e.ToString();
    }
}

TEST_F(ErrorTest, ErrorsGiveTheLineAndColumnOfTheValue) {
    TempContent c;
    c.Write("scenes.json", kList);
    c.Write("scenes/test.json",
            "{\"objects\": [\n"
            "  {\"id\": \"thing\", \"components\": [\n"
            "    {\"type\": \"Door\", \"fields\": {\"_open\": true,\n"
            "                                \"_speed\": \"fast\"}},\n"
            "    {\"type\": \"Nope\"}\n"
            "  ]}\n"
            "]}\n");
    AssetDatabase db(c.dir());
    std::vector<ContentError> errors = ContentCheck::Run(db);
    // The count is asserted before indexing, and it also shows that the check continues past the
    // first bad value into the next component.
    ASSERT_EQ(errors.size(), 2u) << JoinErrors(errors);
    // Positions count from 1 and point at the value, not its key: after 32 spaces, "_speed" with
    // its quotes and colon takes columns 33 to 41 and a space takes 42, so "fast" begins at 43.
    EXPECT_EQ(errors[0].ToString(),
              R"(scenes/test.json: thing.Door._speed: expected a number (float), got "fast" (line 4, column 43))");
    EXPECT_EQ(errors[1].ToString(),
              R"(scenes/test.json: thing.components[1]: unknown component type "Nope" (line 5, column 14))");

    c.Write("scenes/test.json", "{\"objects\": [\n  {\"id\": \"a\",}\n]}");
    // A second database opens the folder after the rewrite, so nothing read through `db` can
    // answer for the new text.
    AssetDatabase again(c.dir());
    errors = ContentCheck::Run(again);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);
    // The position is that of the token the parser did not expect, the closing brace: the opening
    // brace, "id" and its colon fill columns 3 to 8, "a" fills 10 to 12 and the comma 13.
    EXPECT_EQ(errors[0].column, 14);
}

TEST_F(ErrorTest, ASceneWithErrorsDoesNotLoadAndTheMenuCarriesOn) {
    TempContent c;
    c.Write("scenes.json",
            R"({"scenes": [{"name": "Menu", "file": "scenes/menu"}, {"name": "Level", "file": "scenes/level"}]})");
    c.Write("scenes/menu.json", Scene(R"({"id": "menu", "components": [{"type": "Door"}]})"));
    // Everything of the level is fine except one value near the end.
    c.Write("scenes/level.json", Scene(R"({"id": "floor", "components": [{"type": "Door"}]},
                                          {"id": "wall", "components": [{"type": "Door", "fields": {"_partner": "ghost"}}]})"));
    AssetDatabase db(c.dir());
    ASSERT_TRUE(LoadScene(db, 0));
    // Capture starts after the menu has loaded and stays open over both modes, so the message
    // checked at the end can come from either load.
    LogCapture log;
    // Single mode is the harder case: a successful load would replace the menu, so the menu must
    // stay until the new scene is known to load. It runs last, on the world the failed additive
    // load left behind.
    for (LoadSceneMode mode : {LoadSceneMode::Additive, LoadSceneMode::Single}) {
        SCOPED_TRACE(mode == LoadSceneMode::Additive ? "additive" : "single");
        bool completed = false;
        auto op = w.scenes().LoadSceneAsync("Level", mode);
        ASSERT_TRUE(op);
        // The callback holds `completed` by reference, so the frames that fire it must run inside
        // this iteration.
        op->OnCompleted([&](AsyncOperation& o) {
            completed = true;
            EXPECT_EQ(o.scene(), nullptr);
        });
        w.RunFrames(2);
        EXPECT_TRUE(completed);
        EXPECT_EQ(w.scenes().sceneCount(), 1);
        EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Menu");
        // Objects without a "name" take their id as name, which is why Find works with ids here.
        EXPECT_TRUE(Find("menu"));
        // The floor comes before the faulty wall and has no errors itself, so its absence shows
        // that the scene is refused as a whole.
        EXPECT_FALSE(Find("floor"));
    }
    EXPECT_TRUE(log.Contains(R"(scenes/level.json: wall.Door._partner: no object with id "ghost" in this file)"));
}

TEST_F(ErrorTest, AFileWithManyProblemsReportsEachOfThem) {
    TempContent c;
    c.Write("scenes.json", kList);
    c.Write("scenes/test.json",
            Scene(R"({"id": "a", "components": [{"type": "Door", "fields": {"_speed": "x", "_open": 1}}]},
                                         {"id": "b", "components": [{"type": "Door", "fields": {"_nope": 1, "_partner": "zz"}}]})"));
    AssetDatabase db(c.dir());
    // Two per object: in a, `_speed` is text and `_open` a number; in b, `_nope` is no field and
    // `_partner` names an unknown object. A count below 4 would mean that one problem hid another.
    EXPECT_EQ(ContentCheck::Run(db).size(), 4u);
}

TEST_F(ErrorTest, TheSampleContentIsSound) {
    // Other tests load this folder as their starting point, so an error here can explain failures
    // there.
    AssetDatabase db(SampleDir());
    std::vector<ContentError> errors = ContentCheck::Run(db);
    EXPECT_TRUE(errors.empty()) << JoinErrors(errors);
}

} // namespace
