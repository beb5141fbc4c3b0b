// References between objects of one file, and inside each copy of a template.
#include "engine/content/FileTemplate.h"
#include "engine/content/tests/ContentFixture.h"
#include "engine/core/World.h"

using namespace engine;
using namespace engine::content;
using namespace content_tests;
using sample::CountingDoor;
using sample::Door;
using sample::Everything;

namespace {

class ReferenceTest : public ContentTest {};

TEST_F(ReferenceTest, IdsInAFileReachTheNamedObjectsAndComponents) {
    AssetDatabase db(SampleDir());
    ASSERT_TRUE(LoadScene(db));
    Door* door = FindComponent<Door>("Door");
    CountingDoor* back = FindComponent<CountingDoor>("Back Door");
    Everything* e = FindComponent<Everything>("Console");
    ASSERT_TRUE(door && back && e);

    EXPECT_EQ(door->_partner.get(), back); // a CountingDoor serves a reference to a Door
    EXPECT_EQ(back->_partner.get(), door);
    EXPECT_EQ(door->partnerAtAwake, back); // filled before any Awake of the load
    EXPECT_EQ(e->_target.get(), Find("Lamp"));
    // The file names an object, but the field holds a Transform, so the reference resolves to that
    // object's transform.
    EXPECT_EQ(e->_anchor.get(), Find("Anchor")->transform());
    EXPECT_EQ(e->_door.get(), back);
    // The empty third entry keeps its slot, so list positions match what was authored.
    ASSERT_EQ(e->_doors.size(), 3u);
    EXPECT_EQ(e->_doors[0].get(), door);
    EXPECT_EQ(e->_doors[1].get(), back);
    EXPECT_EQ(e->_doors[2].get(), nullptr);
    ASSERT_EQ(e->_swaps.size(), 1u);
    EXPECT_EQ(e->_swaps[0].from.get(), Find("Lamp"));
    EXPECT_EQ(e->_swaps[0].to.get(), Find("Door"));
}

// The object "doors" carries Everything, CountingDoor and Door in that order. Everything is passed
// over because it is no Door, and CountingDoor wins over the exact Door behind it because it
// derives from Door and comes first.
TEST_F(ReferenceTest, AComponentReferenceTakesTheFirstComponentThatFits) {
    TempContent c;
    WriteOneObjectScene(
        c, R"([{"type": "Everything", "fields": {"_door": "doors"}}])",
        R"(, {"id": "doors", "components": [{"type": "Everything"}, {"type": "CountingDoor"}, {"type": "Door"}]})");
    AssetDatabase db(c.dir());
    ASSERT_TRUE(LoadScene(db));
    EXPECT_EQ(FindComponent<Everything>("thing")->_door.get(), FindComponent<CountingDoor>("doors"));
}

TEST_F(ReferenceTest, EachCopyOfATemplatePointsAtItsOwnObjects) {
    AssetDatabase db(SampleDir());
    std::shared_ptr<const Template> crate = db.LoadTemplate("templates/crate");
    ASSERT_TRUE(crate);
    // Without a pose the copy stands where the template puts it, at height 0.5. The pose given for
    // the second copy replaces that position rather than adding to it, so its height is 0.
    GameObject* a = Instantiate(*crate);
    GameObject* b = Instantiate(*crate, Vector3{10, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{0, 0.5f, 0})); // its authored pose
    EXPECT_EQ(b->transform()->position(), (Vector3{10, 0, 0}));

    for (GameObject* copy : {a, b}) {
        SCOPED_TRACE(copy == a ? "first copy" : "second copy");
        ASSERT_EQ(copy->transform()->childCount(), 1);
        GameObject* lid = copy->transform()->GetChild(0)->gameObject();
        Door* crateDoor = copy->GetComponent<Door>();
        Door* lidDoor = lid->GetComponent<Door>();
        Everything* lidData = lid->GetComponent<Everything>();
        ASSERT_TRUE(crateDoor && lidDoor && lidData);
        // Each check compares with objects found by walking down from this very copy. A reference
        // still aimed at the template, or at the other copy, would have the right type but the
        // wrong address.
        EXPECT_EQ(crateDoor->_partner.get(), lidDoor);
        EXPECT_EQ(lidDoor->_partner.get(), crateDoor);
        EXPECT_EQ(crateDoor->partnerAtAwake, lidDoor);
        EXPECT_EQ(lidData->_target.get(), copy);
        EXPECT_EQ(lidData->_door.get(), crateDoor);
        // Things outside the template stay shared.
        EXPECT_EQ(lidData->_item, db.Load("assets/items/armor"));
        // The template refers to itself here, and both copies get the same shared Template that
        // the database returned, not one of their own.
        EXPECT_EQ(lidData->_prefab, crate);
    }

    // The copies' wiring is their own too.
    a->GetComponent<Door>()->_onOpened.Invoke();
    // Opening the first crate's door switches off the first crate's lid. Had the event's target
    // been shared, the second lid would have gone too or instead.
    EXPECT_FALSE(a->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(b->transform()->GetChild(0)->gameObject()->activeSelf());
}

// Here the scene loader makes the copy, not Instantiate. Checking one reference down to the lid
// and one back up to the crate shows that both routes resolve a template's inner references to the
// copy itself.
TEST_F(ReferenceTest, ATemplateCopyPlacedInASceneIsWiredLikeAnInstantiatedOne) {
    AssetDatabase db(SampleDir());
    ASSERT_TRUE(LoadScene(db));
    GameObject* crate = Find("Crate A");
    ASSERT_TRUE(crate);
    GameObject* lid = crate->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(crate->GetComponent<Door>()->_partner.get(), lid->GetComponent<Door>());
    EXPECT_EQ(lid->GetComponent<Everything>()->_target.get(), crate);
}

} // namespace
