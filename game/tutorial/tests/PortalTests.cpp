/*
 * Runs the portal, the end camera and the batching opt-out in headless worlds whose time moves
 * only when a test steps it. A portal test sets the fixture's fields, then loads scene 0; the
 * level builder reads those fields into a new portal and loading screen. A dropped body then sets
 * off the transition, which the tests follow through the screen's alpha, the scenes loaded and the
 * count of close requests. The two remaining tests build their own worlds and check camera
 * direction and batch counts.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowEvents.h"
#include "game/core/RunReset.h"
#include "game/interaction/GameModeUIChanger.h"
#include "game/tutorial/EndCamera.h"
#include "game/tutorial/PortalTeleport.h"
#include "game/tutorial/SRPInstancingOFf.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;

namespace {

// A level with a portal on a real physics world, and the scene the portal leads to.
class PortalTest : public ::testing::Test {
protected:
    // The scene builders run at load time, not here, so a test can still change sceneToLoad,
    // closeLevel or survives until it calls LoadScene.
    PortalTest() {
        game::ResetForNewRun();
        w.scenes().SetBuildList(
            {{"Level", nullptr, [this](Scene&) { return BuildLevel(); }}, {"Next", nullptr, [](Scene&) {
                                                                               GameObject::Create("NextRoom");
                                                                               return true;
                                                                           }}});
        GameFlowEvents::CallCloseLevel.Add([this] { ++closes; });
    }
    ~PortalTest() override {
        // The scale is static and the pause test sets it to 0, so it is put back before another
        // test runs.
        Time::SetTimeScale(1);
        game::ResetForNewRun();
    }

    bool BuildLevel() {
        GameObject* go = GameObject::Create("Portal");
        auto* volume = go->AddComponent<BoxCollider>();
        volume->size = {2, 2, 2};
        volume->isTrigger = true;
        portal = go->AddComponent<PortalTeleport>();
        portal->displayName = "The armoury";
        portal->sceneToLoad = sceneToLoad;
        portal->fadeDuration = 1;
        portal->closeLevel = closeLevel;
        screen = GameObject::Create("LoadingScreen", go->transform());
        screen->SetActive(false);
        group = screen->AddComponent<CanvasGroup>();
        group->alpha = 0.5f; // made clear when the portal starts
        text = GameObject::Create("SceneText", screen->transform())->AddComponent<Text>();
        portal->loadingScreen = screen;
        portal->canvasGroup = group;
        portal->sceneText = text;
        // The loading screen is a child of the portal, so it outlives the level with it and can
        // still fade out.
        if (survives) DontDestroyOnLoad(go);
        return true;
    }

    // A body that falls into the portal's volume from above.
    void Drop(const std::string& tag) {
        // The sphere's underside starts at 2.5 - 0.3 = 2.2 and the 2 m volume ends at y = 1, so
        // under earth gravity it falls 1.2 m and enters after about 0.5 s.
        GameObject* body = GameObject::Create("Visitor");
        body->SetTag(tag);
        body->transform()->SetPosition({0, 2.5f, 0});
        body->AddComponent<SphereCollider>()->radius = 0.3f;
        body->AddComponent<Rigidbody>();
    }

    // The -1 keeps a destroyed screen from passing as a clear one, whose alpha is 0.
    float Alpha() const { return group ? group->alpha : -1.0f; }
    bool Loaded(const char* name) {
        Scene* s = w.scenes().GetSceneByName(name);
        return s && s->isLoaded();
    }

    engine::testing::HeadlessWorld w;
    // Declared after w, so it is built on a ready world and destroyed before it.
    PhysicsWorld physics{w.world()};
    std::string sceneToLoad = "Next";
    bool closeLevel = false, survives = false;
    int closes = 0;
    // These go empty when their object is destroyed, which is how a test sees whether the portal
    // outlived a load.
    Ref<PortalTeleport> portal;
    Ref<GameObject> screen;
    Ref<CanvasGroup> group;
    Ref<Text> text;
};

TEST_F(PortalTest, OnlyThePlayerStartsTheTransition) {
    const struct {
        const char* tag;
        bool starts;
    } cases[] = {{"Untagged", false}, {"Enemy", false}, {"Player", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(w.scenes().LoadScene(0), nullptr);
        w.Step();
        EXPECT_EQ(Alpha(), 0.0f) << "clear from the start";
        Drop(c.tag);
        // About 0.5 s of fall leaves 0.1 s of the 1 s fade, so alpha lies strictly between 0 and
        // 1.
        w.RunFor(0.6f); // fallen in, part of the fade
        EXPECT_EQ(portal->IsTeleporting(), c.starts);
        EXPECT_EQ(screen->activeSelf(), c.starts);
        if (c.starts) {
            EXPECT_GT(Alpha(), 0.0f);
            EXPECT_LT(Alpha(), 1.0f);
            EXPECT_EQ(text->text, "The armoury");
        } else {
            EXPECT_EQ(Alpha(), 0.0f);
        }
        w.RunFor(2.5f);
        EXPECT_EQ(Loaded("Next"), c.starts);
        EXPECT_EQ(Loaded("Level"), !c.starts) << "the load replaces the level";
        if (c.starts) {
            EXPECT_FALSE(portal) << "the routine ended with the portal's scene";
        }
        w.scenes().LoadScene(0);
        w.Step();
    }
}

TEST_F(PortalTest, PauseHoldsTheFadeUntilItEnds) {
    ASSERT_NE(w.scenes().LoadScene(0), nullptr);
    Drop("Player");
    w.RunFor(0.8f); // fallen in, part of the fade
    ASSERT_TRUE(portal->IsTeleporting());
    Time::SetTimeScale(0);
    w.Step();
    // Read after one step at zero scale; a fade on unscaled time would finish well within the next
    // 5 s.
    const float held = Alpha();
    w.RunFor(5);
    EXPECT_EQ(Alpha(), held) << "game time stands still";
    EXPECT_FALSE(Loaded("Next"));
    Time::SetTimeScale(1);
    // About 0.3 s of the fade was done before the pause, so the remaining 0.7 s fits easily.
    w.RunFor(3);
    EXPECT_TRUE(Loaded("Next"));
}

TEST_F(PortalTest, ASurvivingPortalFadesOutAndSwitchesItselfOff) {
    survives = true;
    ASSERT_NE(w.scenes().LoadScene(0), nullptr);
    Drop("Player");
    // The 0.5 s fall and 1 s fade-in end near 1.5 s, so 1.7 s lands early in the fade-out; 1.2 s
    // more carries it past its end near 2.5 s.
    w.RunFor(1.7f); // in, loaded
    ASSERT_TRUE(Loaded("Next"));
    ASSERT_TRUE(portal);
    EXPECT_LT(Alpha(), 1.0f) << "fading back out";
    w.RunFor(1.2f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(portal->gameObject()->activeSelf());
    EXPECT_FALSE(portal->IsTeleporting());
}

TEST_F(PortalTest, AnUnknownSceneIsRefusedAndTheLevelKept) {
    sceneToLoad = "Nowhere";
    LogCapture log;
    ASSERT_NE(w.scenes().LoadScene(0), nullptr);
    Drop("Player");
    w.RunFor(3.5f);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_TRUE(Loaded("Level"));
    ASSERT_TRUE(portal);
    EXPECT_TRUE(portal->gameObject()->activeSelf()) << "kept for a later try";
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(PortalTest, ClosingThroughTheFlowAsksForOneCloseAndWaitsForTheScene) {
    closeLevel = true;
    ASSERT_NE(w.scenes().LoadScene(0), nullptr);
    Drop("Player");
    w.RunFor(2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(portal->IsTeleporting()) << "no scene named Next yet";
    w.scenes().LoadSceneAsync("Next", LoadSceneMode::Additive); // what the flow opens
    // The additive load leaves the level and its portal in place, so the 1 s fade-out can run
    // without DontDestroyOnLoad.
    w.RunFor(1.5f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(portal->gameObject()->activeSelf());
    EXPECT_EQ(closes, 1);
}

// The end camera takes over in the spectator view and follows its target as it moves.
TEST(EndCameraTest, TakesOverAndKeepsLookingAtItsTarget) {
    game::ResetForNewRun();
    engine::testing::HeadlessWorld w;
    auto* hud = GameObject::Create("Hud")->AddComponent<GameModeUIChanger>();
    GameObject* camObject = GameObject::Create("EndCamera");
    camObject->SetActive(false);
    auto* camera = camObject->AddComponent<Camera>();
    GameObject* target = GameObject::Create("Target");
    GameObject* go = GameObject::Create("End");
    // Kept off until both fields are set, so the component first wakes with its camera and target
    // in place.
    go->SetActive(false);
    auto* end = go->AddComponent<EndCamera>();
    end->_endCamera = camera;
    end->_lookObj = target;
    go->SetActive(true);
    EXPECT_TRUE(camObject->activeSelf());
    EXPECT_EQ(hud->State(), GameModeUIChanger::UIViewType::spectator);
    for (Vector3 at : {Vector3{5, 0, 0}, Vector3{0, 3, 4}, Vector3{-2, -1, -6}}) {
        SCOPED_TRACE(std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
        target->transform()->SetPosition(at);
        w.Step();
        // The camera stays at the origin, so the target's position is also the direction to it,
        // and the angle ignores their different lengths.
        EXPECT_LT(Vector3::Angle(camera->transform()->forward(), at), 0.5f);
    }
    game::ResetForNewRun();
}

// Three crates of one mesh; the one with SRPInstancingOFf is drawn on its own.
TEST(SRPInstancingOFfTest, TakesItsRendererOutOfTheInstancedBatch) {
    game::ResetForNewRun();
    engine::testing::HeadlessWorld w;
    NullRenderBackend backend;
    Renderer renderer(w.world(), backend);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    // Crates left alone share one batch and each one taken out adds its own: with two out, 1 + 2 =
    // 3.
    const struct {
        const char* name;
        int unbatched;
        int batches;
    } cases[] = {{"all instanced", 0, 1}, {"one taken out", 1, 2}, {"two taken out", 2, 3}};
    std::vector<GameObject*> crates;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Crates of the last case must be gone before the count, or items would read 6 instead of
        // 3.
        for (GameObject* crate : crates) Destroy(crate);
        crates.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            crate->SetActive(false);
            crate->transform()->SetPosition({static_cast<float>(i * 2 - 2), 0, 0});
            crate->AddComponent<MeshFilter>()->primitive = PrimitiveType::Cube;
            crate->AddComponent<MeshRenderer>();
            if (i < c.unbatched) crate->AddComponent<SRPInstancingOFf>();
            crate->SetActive(true);
            crates.push_back(crate);
        }
        w.Step();
        EXPECT_EQ(renderer.stats().items, 3);
        EXPECT_EQ(renderer.stats().batches, c.batches);
        for (GameObject* crate : crates) {
            auto* r = crate->GetComponent<MeshRenderer>();
            // A property block that is set but empty marks the renderer as separate without
            // overriding a material value.
            EXPECT_EQ(r->HasPropertyBlock(), crate->GetComponent<SRPInstancingOFf>() != nullptr);
            EXPECT_TRUE(r->propertyBlock().isEmpty()) << "the material's own values";
        }
    }
}

} // namespace
