/*
 * Checks an outline by looking at the back-face renderers it adds under its target, without
 * judging any pixels. Each test builds cubes in a headless world, hands one to the fixture's
 * outline and looks for shells in that cube's hierarchy. Tests that switch, clear or destroy a
 * target step the world before they look, so that removals have been carried out by then.
 */
#include "engine/core/GameObject.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "kits/hud/OutlineHighlight.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class OutlineHighlightTest : public ::testing::Test {
protected:
    OutlineHighlightTest() { outline = GameObject::Create("Outline")->AddComponent<kits::hud::OutlineHighlight>(); }

    static GameObject* Cube(const char* name, Transform* parent, Vector3 scale) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Cube;
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // A shell is told from the cubes' own renderers by backFacesOnly, which Cube never sets.
    static std::vector<MeshRenderer*> Shells(GameObject* root) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
            if (r->backFacesOnly) out.push_back(r);
        return out;
    }

    // A member, so the world exists before the constructor body creates the outline's object.
    engine::testing::HeadlessWorld w;
    kits::hud::OutlineHighlight* outline = nullptr;
};

TEST_F(OutlineHighlightTest, EveryMeshGetsAShellOfEvenWidthDrawnFromBehind) {
    GameObject* door = Cube("Door", nullptr, {1.2f, 2.2f, 0.1f});
    Cube("Handle", door->transform(), {0.1f, 0.02f, 0.5f});
    outline->width = 0.03f;
    outline->SetTarget(door);
    const std::vector<MeshRenderer*> shells = Shells(door);
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_EQ(outline->ShellCount(), 2u);
    const MeshRenderer* shell = nullptr;
    // The handle's shell is in the list too; the door's own is the one parented directly to the
    // door.
    for (const MeshRenderer* r : shells)
        if (r->transform()->parent() == door->transform()) shell = r;
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->castShadows);
    EXPECT_TRUE(shell->sharedMaterial().unlit);
    // The rim stands out by the width on every side, whatever the axis' size.
    const Vector3 world = shell->transform()->lossyScale();
    // With width 0.03 the sides must come to 1.26, 2.26 and 0.16. One common factor would fail:
    // 1.05 suits the first side but leaves the last at 0.105.
    const struct { float size, scaled; } axes[] = {{1.2f, world.x}, {2.2f, world.y}, {0.1f, world.z}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.size);
        EXPECT_NEAR(a.scaled, a.size + 2 * outline->width, 1e-4f);
    }
}

TEST_F(OutlineHighlightTest, ACollapsedMeshGetsNoShell) {
    // The plate's own scale is ordinary, but under this parent its longest side is 0.45 * 0.0005 =
    // 0.000225, so neither mesh may get a shell.
    GameObject* hidden = Cube("Hidden", nullptr, {0.0005f, 0.0005f, 0.0005f});
    Cube("Plate", hidden->transform(), {0.3f, 0.45f, 0.06f});
    outline->SetTarget(hidden);
    EXPECT_TRUE(Shells(hidden).empty());
}

TEST_F(OutlineHighlightTest, TargetChanges) {
    GameObject* a = Cube("A", nullptr, {1, 1, 1});
    GameObject* b = Cube("B", nullptr, {1, 1, 1});
    outline->SetTarget(a);
    outline->SetTarget(a); // the same target builds nothing more
    w.Step();
    EXPECT_EQ(Shells(a).size(), 1u);
    outline->SetTarget(b);
    w.Step();
    EXPECT_TRUE(Shells(a).empty());
    EXPECT_EQ(Shells(b).size(), 1u);
    EXPECT_EQ(outline->Target(), b);
    outline->SetTarget(nullptr);
    w.Step();
    EXPECT_TRUE(Shells(b).empty());
    EXPECT_EQ(outline->ShellCount(), 0u);
}

TEST_F(OutlineHighlightTest, ATargetDestroyedTakesItsShellsAndIsForgotten) {
    GameObject* a = Cube("A", nullptr, {1, 1, 1});
    outline->SetTarget(a);
    Destroy(a);
    w.Step();
    EXPECT_EQ(outline->Target(), nullptr);
    EXPECT_EQ(outline->ShellCount(), 0u);
    GameObject* b = Cube("B", nullptr, {1, 1, 1});
    outline->SetTarget(b);
    EXPECT_EQ(Shells(b).size(), 1u);
}

} // namespace
