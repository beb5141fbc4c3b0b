// Authored values: every kind of field read from files, alternative spellings, and dumps that
// read back to the same values.
#include "engine/content/ContentDump.h"
#include "engine/content/FileTemplate.h"
#include "engine/content/tests/ContentFixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace engine;
using namespace engine::content;
using namespace content_tests;
using sample::Everything;

namespace {

// Loads scenes through AssetDatabase and compares the components' fields with the values expected
// from the files, then turns loaded objects back into text and compares that. The sample folder
// covers the field kinds and the object settings; temporary folders cover number rounding and
// alternative spellings. The round trip dumps a loaded scene, stores the text as a new scene file,
// loads it and dumps again, so the reader and ContentDump are checked against each other.
class FieldTest : public ContentTest {};

TEST_F(FieldTest, SampleSceneFillsEveryKindOfField) {
    AssetDatabase db(SampleDir());
    ASSERT_TRUE(LoadScene(db));
    Everything* e = FindComponent<Everything>("Console");
    ASSERT_TRUE(e);

    EXPECT_TRUE(e->_flag);
    EXPECT_EQ(e->_count, -7);
    EXPECT_EQ(e->_mask, 0xFF00FF00u);
    EXPECT_EQ(e->_speed, 0.1f);
    EXPECT_EQ(e->_label, "Ünïcode label");
    EXPECT_EQ(e->_key, 'E');
    EXPECT_EQ(e->_mode, sample::Mode::Alert);
    EXPECT_EQ(e->_offset, (Vector2{0.5f, -1}));
    EXPECT_EQ(e->_point, (Vector3{1, 2, 3}));
    EXPECT_EQ(e->_cell, (Vector3Int{4, -5, 6}));
    EXPECT_EQ(e->_turn, Quaternion::Euler(10, 20, 30));
    EXPECT_EQ(e->_tint, (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_EQ(e->_area, (Rect{1, 2, 30, 40}));

    // The length is asserted first because the lines below index the keys. The middle key has
    // different tangents on its two sides, so a reader that mixed them up would be noticed.
    ASSERT_EQ(e->_curve.length(), 3);
    EXPECT_EQ(e->_curve.keys()[0].outTangent, 2);
    EXPECT_EQ(e->_curve.keys()[1].inTangent, 0.5f);
    EXPECT_EQ(e->_curve.keys()[1].outTangent, 0);
    EXPECT_TRUE(std::isinf(e->_curve.keys()[2].inTangent));
    EXPECT_EQ(e->_curve.Evaluate(-1), 0);   // clamped before the first key
    EXPECT_EQ(e->_curve.Evaluate(1.5f), 1); // an infinite tangent holds the left value
    EXPECT_EQ(e->_curve.Evaluate(3), 0.5f); // clamped after the last key

    EXPECT_EQ(e->_weights, (std::vector<float>{0.25f, 0.5f, 1}));
    EXPECT_EQ(e->_triple, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(e->_limit, 9.5f);
    EXPECT_FALSE(e->_spot.has_value());

    EXPECT_EQ(e->_step.text, "Open the door");
    EXPECT_EQ(e->_step.delay, 1.5f);
    EXPECT_EQ(e->_step.codes, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(e->_steps.size(), 2u);
    EXPECT_EQ(e->_steps[0].text, "one");
    EXPECT_TRUE(e->_steps[0].codes.empty());
    EXPECT_EQ(e->_steps[1].codes, (std::vector<int32_t>{7}));

    ASSERT_TRUE(e->_item);
    EXPECT_EQ(e->_item->_title, "Medkit");
    ASSERT_EQ(e->_shelf.size(), 2u);
    EXPECT_EQ(e->_shelf[0], e->_item); // one shared asset, however often it is named
    EXPECT_EQ(e->_shelf[1]->_upgrade, e->_item);
    // The shelf also holds plain items, yet this asset keeps its more specific class behind the
    // pointer.
    EXPECT_TRUE(dynamic_cast<const sample::KeyedItem*>(e->_shelf[1]));
    ASSERT_TRUE(e->_tone);
    EXPECT_EQ(e->_tone->samples.size(), 4u); // built once its fields were filled
    ASSERT_TRUE(e->_prefab);
    // A template's name is its content path, without the .json extension.
    EXPECT_EQ(e->_prefab->name(), "templates/crate");
}

TEST_F(FieldTest, ObjectsTakeHierarchyActivationTagLayerAndPoseFromTheFile) {
    AssetDatabase db(SampleDir());
    Scene* scene = LoadScene(db);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->rootCount(), 1);
    GameObject* level = scene->GetRootGameObjects()[0];
    EXPECT_EQ(level->name(), "Level");
    EXPECT_EQ(level->tag(), "Respawn");
    EXPECT_EQ(level->layer(), 3);
    std::vector<std::string> children;
    for (Transform* t : level->transform()->children()) children.push_back(t->gameObject()->name());
    EXPECT_EQ(children, (std::vector<std::string>{"Anchor", "Door", "Back Door", "Lamp", "Crate A", "Console"}));

    Transform* anchor = Find("Anchor")->transform();
    EXPECT_EQ(anchor->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(anchor->localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(anchor->localScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(Find("Lamp")->activeSelf());
    EXPECT_FALSE(FindComponent<sample::CountingDoor>("Back Door")->enabled());
    // Being disabled does not keep the component from getting its field values.
    EXPECT_EQ(FindComponent<sample::CountingDoor>("Back Door")->_opened, 2);

    // A copy of a template takes the name and pose the scene gives it, and keeps its own children.
    GameObject* crate = Find("Crate A");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform()->localPosition(), (Vector3{5, 0, 0}));
    ASSERT_EQ(crate->transform()->childCount(), 1);
    EXPECT_EQ(crate->transform()->GetChild(0)->gameObject()->name(), "Lid");
}

// A float field gets the float nearest to the number as written, so every dumped float reads back.
TEST_F(FieldTest, FloatFieldsReadTheNearestFloatToTheirText) {
    struct Case {
        const char* text;
        float expected;
    };
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the tie goes to
    // the even one. 1e-45 lies nearest to the smallest denormal, about 1.4e-45. The last text is
    // slightly above 1 + 2^-24, the midpoint between 1 and the next float; a double drops that
    // excess and leaves an exact tie, while rounding straight to float goes up to 1 + 2^-23.
    const Case cases[] = {
        {"3.4028235e+38", std::numeric_limits<float>::max()}, // as the largest float dumps
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"-0.0", -0.0f},
        {"16777217", 16777216.0f},
        // Through a double this would tie and round down to 1.
        {"1.00000005960464477550", 1.00000011920928955078125f},
    };
    // One object per case, with ids f0 to f4. The number is pasted in unquoted, so the reader
    // meets the digits exactly as the table spells them.
    std::string objects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (i > 0) objects += ", ";
        objects.append(R"({"id": "f)").append(std::to_string(i));
        objects.append(R"(", "components": [{"type": "Everything", "fields": {"_speed": )").append(cases[i].text);
        objects.append("}}]}");
    }
    TempContent c;
    c.Write("scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/test"}]})");
    c.Write("scenes/test.json", std::string(R"({"objects": [)") + objects + "]}");
    AssetDatabase db(c.dir());
    ASSERT_TRUE(LoadScene(db));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        Everything* e = FindComponent<Everything>(std::string("f") + std::to_string(i));
        ASSERT_NE(e, nullptr);
        // Bits are compared because -0.0 == 0.0 is true, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e->_speed), std::bit_cast<std::uint32_t>(cases[i].expected));
    }
}

// The same values spelled the other ways files may write them.
TEST_F(FieldTest, AlternativeSpellingsGiveTheSameValues) {
    TempContent c;
    c.Write("scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/test"}]})");
    // Object a uses arrays, an enum name and a colour code; b gives the same values with keyed
    // objects, an enum number and a hex string; c adds a colour name and a quaternion that is not
    // of unit length.
    c.Write("scenes/test.json", R"({"objects": [
      {"id": "a", "components": [{"type": "Everything", "fields": {
        "_mode": "Patrol", "_turn": [0, 90, 0], "_tint": "#FF0000", "_point": [1, 2, 3],
        "_area": [1, 2, 3, 4], "_curve": [[0, 1], [1, 2, 0.5, 0.25]], "_mask": 255, "_count": 3,
        "_cell": [1, 2, 3], "_offset": [1, 2], "_speed": "-Infinity"}}]},
      {"id": "b", "components": [{"type": "Everything", "fields": {
        "_mode": 1, "_turn": {"x": 0, "y": 0.70710677, "z": 0, "w": 0.70710677}, "_tint": [1, 0, 0],
        "_point": {"x": 1, "y": 2, "z": 3}, "_area": {"x": 1, "y": 2, "width": 3, "height": 4},
        "_curve": [{"time": 0, "value": 1}, {"time": 1, "value": 2, "inTangent": 0.5, "outTangent": 0.25}],
        "_mask": "0xff", "_count": 3.0, "_cell": {"x": 1, "y": 2, "z": 3}, "_offset": {"x": 1, "y": 2},
        "_speed": "-Infinity"}}]},
      {"id": "c", "components": [{"type": "Everything", "fields": {"_tint": "red", "_turn": {"x": 0, "y": 2, "z": 0, "w": 2}}}]}
    ]})");
    AssetDatabase db(c.dir());
    ASSERT_TRUE(LoadScene(db));
    Everything* a = FindComponent<Everything>("a");
    Everything* b = FindComponent<Everything>("b");
    Everything* cc = FindComponent<Everything>("c");
    ASSERT_TRUE(a && b && cc);
    EXPECT_EQ(a->_mode, sample::Mode::Patrol);
    EXPECT_EQ(b->_mode, sample::Mode::Patrol);
    EXPECT_EQ(a->_turn, b->_turn);
    // c gives y = w = 2, a length of sqrt(8), about 2.828, and 2 / 2.828 = 0.7071: the 90 degree
    // turn about y that a writes as Euler angles.
    EXPECT_EQ(cc->_turn, a->_turn); // normalised
    EXPECT_EQ(a->_tint, Color::red());
    EXPECT_EQ(b->_tint, Color::red());
    EXPECT_EQ(cc->_tint, Color::red());
    EXPECT_EQ(a->_point, b->_point);
    EXPECT_EQ(a->_area, b->_area);
    // Halfway between the keys the result depends on the first key's out tangent and the second
    // key's in tangent. The second key's out tangent plays no part there, so it is checked on its
    // own.
    EXPECT_EQ(a->_curve.Evaluate(0.5f), b->_curve.Evaluate(0.5f));
    EXPECT_EQ(b->_curve.keys()[1].outTangent, 0.25f);
    EXPECT_EQ(a->_mask, 255u);
    EXPECT_EQ(b->_mask, 255u);
    // 3.0 is accepted for an int because its value is whole.
    EXPECT_EQ(b->_count, 3);
    EXPECT_EQ(a->_cell, b->_cell);
    EXPECT_EQ(a->_offset, b->_offset);
    EXPECT_TRUE(std::isinf(b->_speed) && b->_speed < 0);
}

// Writing every field back and reading the result gives the same values, bit for bit.
TEST_F(FieldTest, DumpOfTheSampleSceneReadsBackToTheSameValues) {
    TempContent c;
    // The dump names assets and templates by path, so the dumped scene needs the sample's other
    // files beside it.
    c.CopyFrom(SampleDir());
    std::string first;
    {
        AssetDatabase db(c.dir());
        Scene* scene = LoadScene(db);
        ASSERT_TRUE(scene);
        first = ContentDump::Objects(scene->GetRootGameObjects());
        // Two dumps that both lacked a field would still be equal; this makes sure the authored
        // calls are in the text at all.
        EXPECT_NE(first.find("\"_onUse\""), std::string::npos);
    }
    c.Write("scenes/copy.json", first);
    // Replaces the sample's list, so LoadScene's default index 0 now means the copy.
    c.Write("scenes.json", R"({"scenes": [{"name": "Copy", "file": "scenes/copy"}]})");
    AssetDatabase db(c.dir());
    Scene* copy = LoadScene(db);
    ASSERT_TRUE(copy) << first;
    EXPECT_EQ(ContentDump::Objects(copy->GetRootGameObjects()), first);
}

TEST_F(FieldTest, FieldDumpNamesEveryFieldWithReferencesAsPaths) {
    AssetDatabase db(SampleDir());
    ASSERT_TRUE(LoadScene(db));
    std::string dump = ContentDump::Fields(*FindComponent<sample::Door>("Door"));
    // Scene objects and components appear as the scene name, a colon and the path of object names
    // from the root; asset references appear as content paths.
    EXPECT_EQ(dump, R"({"_open":false,"_speed":2.5,"_partner":"Sample:/Level/Back Door",)"
                    R"("_onOpened":[{"target":"Sample:/Level/Lamp","method":"SetActive","argument":true}]})");
    EXPECT_EQ(ContentDump::Fields(*db.Load("assets/items/armor")),
              R"({"_title":"Armor","_price":200,"_upgrade":"assets/items/medkit","_key":"armor-1"})");
}

} // namespace
